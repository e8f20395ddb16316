// The translation settings: automatic translation, source and target language, an additional
// translation file and the user's own service account.
#include "pages/zelgoogletranslation.h"

#include <QUrl>

#include "pages/choosers.h"
#include "helpers/desktop_open.h"
#include "widgets/control_ids.h"
#include "pages/tool_page.h"
#include "pages/zelgoogletranslationextra.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/translation_key.h"
#include "ui_zelgoogletranslation.h"

namespace pages {

namespace {

// Edits the program options through working copies: the first show loads them into members, each
// tick or language selection changes a member and then calls RefreshControls, and OK writes the
// members back. RefreshControls settles conflicting flags and sets ticks, selections and enabled
// states, so a handler has to change its members first and call it last. Typed paths and a typed
// key stay in their fields until OK reads them. The key goes to a store of its own, not into the
// options.
constexpr int kHelpTopic = 9999222;
constexpr int kShownLimit = 2000000;
const QString kTextFileFilter = QStringLiteral("Textdatei(*.txt) (*.txt)");

}  // namespace

QString FixChosenTranslationPath(const QString& path)
{
    if (path.size() > 4 && path.mid(1, 3) == QStringLiteral(":\\\\"))
        return path.left(3) + path.mid(4);
    return path;
}

TranslationCounterTexts TranslationCounters(int count, int limit)
{
    TranslationCounterTexts texts;
    texts.count = platform::formatInt("%d", count);
    // Only a limit above one million is shortened, and the division truncates: 2000000 gives 2 and
    // 2500000 also gives 2, while exactly 1000000 is written out in full.
    texts.limit = limit > 1000000 ? platform::formatInt("%d  Mio.", limit / 1000000)
                                  : platform::formatInt("%d.", limit);
    // The double division keeps the fraction that an integer division would lose: 500000 of
    // 2000000 gives 25. The cast truncates, so 1999999 of 2000000 shows 99, and a limit of 0 gives
    // 0 instead of a division by zero.
    const int share = limit != 0 ? int(double(count) / double(limit) * 100.0) : 0;
    texts.share = platform::formatInt("%d", share) + u'%';
    return texts;
}

}  // namespace pages

ZelGoogleTranslation::ZelGoogleTranslation(QWidget* parent, settings::ProgramOptions& options)
    : QDialog(parent), m_options(options), ui(std::make_unique<Ui::ZelGoogleTranslation>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    ui->IDOK->setDefault(true);
    // Ties a box to its flag. Button, member pointer and follow-up are captured by value because
    // this helper ends with the constructor while the connections live on. The clicked signal is
    // not emitted by setChecked, so RefreshControls can set ticks without coming back here.
    const auto check = [this](QAbstractButton* box, bool* member, auto after) {
        connect(box, &QAbstractButton::clicked, this, [this, box, member, after] {
            *member = box->isChecked();
            after(*member);
            RefreshControls();
        });
    };
    check(ui->c1636, &m_bTranslationActive, [this](bool on) { if (on) m_bManual = false; });
    check(ui->c1640, &m_bExtraFile, [](bool) {});
    // Automatic has to be cleared before the refresh, because RefreshControls lets automatic win
    // when both flags are set and would undo this click. Switching one mode off does not switch
    // the other on.
    check(ui->c1638, &m_bManual, [this](bool on) { if (on) m_bTranslationActive = false; });
    // Reading and writing are opposites: clearing one sets the other, so exactly one is on after a
    // click.
    check(ui->c1641, &m_bManualWrite, [this](bool on) { m_bManualRead = !on; });
    check(ui->c1642, &m_bManualRead, [this](bool on) { m_bManualWrite = !on; });
    check(ui->c1637, &m_bGoogleKey, [](bool) {});
    // The activated signal comes from user selections only, so setCurrentIndex in RefreshControls
    // does not trigger these handlers.
    connect(ui->c1649, &QComboBox::activated, this, [this] { OnSelchangeLanguage(true); });
    connect(ui->c1062, &QComboBox::activated, this, [this] { OnSelchangeLanguage(false); });
    connect(ui->c1656, &QPushButton::clicked, this, [this] { OnChooseFile(false); });
    connect(ui->c1657, &QPushButton::clicked, this, [this] { OnChooseFile(true); });
    connect(ui->c1658, &QPushButton::clicked, this, [this] {
        // The nested dialog gets the same options and writes its own fields on its OK, so a later
        // Cancel here does not take them back. The two dialogs write different fields, so OK here
        // does not overwrite them either.
        ZelGoogleTranslationExtra extra(this, m_options);
        extra.exec();
    });
    connect(ui->c1327, &QPushButton::clicked, this, [this] { OpenPageManualTopic(this, pages::kHelpTopic, false); });
    connect(ui->c1660, &QPushButton::clicked, this,
            [] {
                OpenWithDesktop(QUrl(QString::fromLatin1(pages::kTranslationVideoPage)),
                                QString::fromUtf8("Das Video konnte nicht geöffnet werden:"));
            });
    connect(ui->IDOK, &QPushButton::clicked, this, [this] { OnClickedOk(); });
    connect(ui->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because destroying the unique_ptr needs the complete Ui class, which the generated
// header supplies.
ZelGoogleTranslation::~ZelGoogleTranslation() = default;

// Loads the options on the first show only; hiding and showing the dialog again keeps the edits
// made so far.
void ZelGoogleTranslation::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void ZelGoogleTranslation::OnInitDialog()
{
    // The table must be filled before RefreshControls, which uses table rows directly as combo box
    // indexes. The rows are therefore added in table order, with none skipped.
    m_languages = pages::BuildLanguageTable();
    for (QComboBox* box : {ui->c1649, ui->c1062}) {
        box->clear();
        for (const pages::LANGTRAN& row : m_languages)
            box->addItem(row.name);
        // Adding to an empty combo box selects its first row. Clearing that leaves the box blank
        // for a stored code that the table lacks, instead of showing an unrelated language.
        box->setCurrentIndex(-1);
    }
    m_bTranslationActive = m_options.g_bTranslationActive;
    // Empty codes become German to English, and OK stores these defaults.
    m_strSource = m_options.g_strTranlateSource.isEmpty() ? QStringLiteral("de") : m_options.g_strTranlateSource;
    m_strTarget = m_options.g_strTranlateTarget.isEmpty() ? QStringLiteral("en") : m_options.g_strTranlateTarget;
    m_bExtraFile = m_options.g_bTranslateExtraFile;
    m_strExtraFile = m_options.g_strTranslateExtraFile;
    m_bManual = m_options.g_bTranslateManuall;
    m_strManualFile = m_options.g_strTranslateManuallFile;
    m_bManualRead = m_options.g_bTranslateManuallRead;
    m_bManualWrite = m_options.g_bTranslateManuallWrite;
    m_bGoogleKey = m_options.g_bGoogleKey;
    RefreshControls();
    // The path fields are filled here and not in RefreshControls, so ticking a box does not wipe
    // text being typed.
    ui->c1650->setText(m_strExtraFile);
    ui->c1651->setText(m_strManualFile);
}

void ZelGoogleTranslation::RefreshControls()
{
    if (const int row = pages::FirstRowWithCode(m_languages, m_strSource); row >= 0)
        ui->c1649->setCurrentIndex(row);
    if (const int row = pages::FirstRowWithCode(m_languages, m_strTarget); row >= 0)
        ui->c1062->setCurrentIndex(row);

    // If the loaded options have both modes on, automatic wins.
    if (m_bTranslationActive)
        m_bManual = false;
    if (m_bManual)
        m_bTranslationActive = false;
    ui->c1636->setChecked(m_bTranslationActive);
    for (QWidget* w : {static_cast<QWidget*>(ui->c1649), static_cast<QWidget*>(ui->c1062),
                       static_cast<QWidget*>(ui->c1643), static_cast<QWidget*>(ui->c1644),
                       static_cast<QWidget*>(ui->c1640)})
        w->setEnabled(m_bTranslationActive);

    ui->c1640->setChecked(m_bExtraFile);
    // The tick for the extra file survives while automatic translation is off, so the path field
    // needs both flags.
    ui->c1650->setEnabled(m_bTranslationActive && m_bExtraFile);
    ui->c1656->setEnabled(m_bTranslationActive && m_bExtraFile);

    ui->c1638->setChecked(m_bManual);
    for (QWidget* w : {static_cast<QWidget*>(ui->c1651), static_cast<QWidget*>(ui->c1641),
                       static_cast<QWidget*>(ui->c1657), static_cast<QWidget*>(ui->c1642)})
        w->setEnabled(m_bManual);

    // Equal flags, both off or both on, name no direction; writing is then chosen.
    if (m_bManualRead == m_bManualWrite) {
        m_bManualRead = false;
        m_bManualWrite = true;
    }
    ui->c1641->setChecked(m_bManualWrite);
    ui->c1642->setChecked(m_bManualRead);

    m_iLimit = pages::kShownLimit;
    m_iCount = 0;
    const pages::TranslationCounterTexts counters = pages::TranslationCounters(m_iCount, m_iLimit);
    ui->c1653->setText(counters.count);
    ui->c1654->setText(counters.limit);
    ui->c1655->setText(counters.share);

    ui->c1637->setChecked(m_bGoogleKey);
    ui->c1647->setEnabled(m_bGoogleKey);
    ui->c1652->setEnabled(m_bGoogleKey);
    showKeyState();
}

// The placeholder is visible only while the field is empty, so it tells whether a key is stored
// without covering one being typed.
void ZelGoogleTranslation::showKeyState()
{
    // The stored key itself is never shown; a key typed and not yet confirmed stays in the field.
    ui->c1652->setPlaceholderText(settings::TranslationServiceKey().isEmpty()
                                      ? QStringLiteral("kein Schlüssel gespeichert")
                                      : QStringLiteral("Schlüssel gespeichert (zum Ersetzen neu eingeben)"));
}

// Turns the selected name into a code, with de or en as fallback for source or target.
// RefreshControls then selects the row again from that code.
void ZelGoogleTranslation::OnSelchangeLanguage(bool source)
{
    QComboBox* box = source ? ui->c1649 : ui->c1062;
    const QString name = box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
    const QString fallback = source ? QStringLiteral("de") : QStringLiteral("en");
    (source ? m_strSource : m_strTarget) = pages::LanguageCodeForName(m_languages, name, fallback);
    RefreshControls();
}

// A cancelled chooser leaves the member as it was, and the field is set from the member in either
// case.
void ZelGoogleTranslation::OnChooseFile(bool manual)
{
    QString& member = manual ? m_strManualFile : m_strExtraFile;
    if (const auto chosen = pages::ChooseOpenFile(this, QString(), pages::kTextFileFilter))
        member = pages::FixChosenTranslationPath(*chosen);
    (manual ? ui->c1651 : ui->c1650)->setText(member);
    RefreshControls();
}

void ZelGoogleTranslation::OnClickedOk()
{
    // A path field is read only while its box is ticked; otherwise the loaded or chosen path is
    // kept.
    if (m_bExtraFile)
        m_strExtraFile = ui->c1650->text();
    if (m_bManual)
        m_strManualFile = ui->c1651->text();
    // An empty field means that the stored key stays. If storing a new one fails, the user is
    // warned, but the other settings are still saved and the dialog closes.
    if (m_bGoogleKey && !ui->c1652->text().isEmpty()) {
        if (!settings::SetTranslationServiceKey(ui->c1652->text()))
            platform::showMessage(QStringLiteral("Der Schlüssel konnte nicht im Schlüsselspeicher abgelegt werden."),
                                  windowTitle(), platform::MessageIcon::Warning);
        ui->c1652->clear();
    }
    m_options.g_bTranslationActive = m_bTranslationActive;
    m_options.g_strTranlateSource = m_strSource;
    m_options.g_strTranlateTarget = m_strTarget;
    m_options.g_bTranslateExtraFile = m_bExtraFile;
    m_options.g_strTranslateExtraFile = m_strExtraFile;
    m_options.g_bTranslateManuall = m_bManual;
    m_options.g_strTranslateManuallFile = m_strManualFile;
    m_options.g_bTranslateManuallRead = m_bManualRead;
    m_options.g_bTranslateManuallWrite = m_bManualWrite;
    m_options.g_bGoogleKey = m_bGoogleKey;
    accept();
}
