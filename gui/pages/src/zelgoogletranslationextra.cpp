// The extended translation settings: which layers and which kinds of elements take part.
#include "pages/zelgoogletranslationextra.h"

#include <QUrl>

#include "helpers/desktop_open.h"
#include "widgets/control_ids.h"
#include "pages/tool_page.h"
#include "pages/zelgoogletranslation.h"
#include "ui_zelgoogletranslationextra.h"

// Edits a further group of translation options on working copies, loaded at the first show and
// written back by OK, while Cancel leaves the options alone. A click on a box copies its state
// into the paired flag, and RefreshChecks then sets the boxes from the flags. The three text
// fields are outside that cycle: they are filled once at loading and read again only on OK. The
// keywords and the synonym area have no control here and pass through unchanged.
ZelGoogleTranslationExtra::ZelGoogleTranslationExtra(QWidget* parent, settings::ProgramOptions& options)
    : QDialog(parent), m_options(options), ui(std::make_unique<Ui::ZelGoogleTranslationExtra>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    ui->IDOK->setDefault(true);
    // Pairs each box with the flag it edits. A new option needs an entry here as well as lines in
    // OnInitDialog, RefreshChecks and OnClickedOk, or its state is not loaded, shown or saved.
    const std::pair<QAbstractButton*, bool*> checks[] = {
        {ui->c1637, &m_bLayerSource}, {ui->c1638, &m_bLayerTarget}, {ui->c1059, &m_bHideOld},
        {ui->c1639, &m_bTexte},       {ui->c1063, &m_bMTexte},      {ui->c1064, &m_bAttributes},
        {ui->c1065, &m_bLayername},   {ui->c1067, &m_bUnicodeACAD},
    };
    // The array ends with the constructor, but each connection holds its own copies of the two
    // pointers, which refer to the dialog's widget and member.
    for (const auto& [box, member] : checks)
        connect(box, &QAbstractButton::clicked, this, [this, box, member] {
            *member = box->isChecked();
            RefreshChecks();
        });
    connect(ui->c1327, &QPushButton::clicked, this, [this] { OpenPageManualTopic(this, 9999223, false); });
    connect(ui->c1661, &QPushButton::clicked, this,
            [] {
                OpenWithDesktop(QUrl(QString::fromLatin1(pages::kTranslationVideoPage)),
                                QString::fromUtf8("Das Video konnte nicht geöffnet werden:"));
            });
    connect(ui->IDOK, &QPushButton::clicked, this, [this] { OnClickedOk(); });
    connect(ui->IDCANCEL, &QPushButton::clicked, this, &QDialog::reject);
}

// The complete Ui class is needed at this point to destroy the unique_ptr.
ZelGoogleTranslationExtra::~ZelGoogleTranslationExtra() = default;

void ZelGoogleTranslationExtra::showEvent(QShowEvent* event)
{
    // Guards the loading, so a second show does not replace edits with the stored values.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void ZelGoogleTranslationExtra::OnInitDialog()
{
    m_bLayerSource = m_options.g_bTranslateLayerSource;
    m_strLayerSource = m_options.g_strTranslateLayerSource;
    m_bLayerTarget = m_options.g_bTranslateLayerTarget;
    m_strLayerTarget = m_options.g_strTranslateLayerTarget;
    m_bHideOld = m_options.g_bTranslateHideOld;
    m_strHideOld = m_options.g_strTranslateHideOld;
    m_bTexte = m_options.g_bTranslateTexte;
    m_bMTexte = m_options.g_bTranslateMTexte;
    m_bAttributes = m_options.g_bTranslateAttributes;
    m_bLayername = m_options.g_bTranslateLayername;
    m_bUnicodeACAD = m_options.g_bTranslateUnicodeACAD;
    m_strKeywords = m_options.g_strTranlateKeywords;
    m_strSynonymArea = m_options.g_strTranlateSynonymArea;
    // Set once here; RefreshChecks leaves the texts alone, so typing survives a click on a box.
    ui->c1028->setText(m_strLayerSource);
    ui->c1029->setText(m_strLayerTarget);
    ui->c1030->setText(m_strHideOld);
    RefreshChecks();
}

// Flags are the source and boxes follow. The eight flags are independent, and setChecked emits no
// clicked signal, so this does not re-enter the handlers.
void ZelGoogleTranslationExtra::RefreshChecks()
{
    ui->c1637->setChecked(m_bLayerSource);
    ui->c1638->setChecked(m_bLayerTarget);
    ui->c1059->setChecked(m_bHideOld);
    ui->c1639->setChecked(m_bTexte);
    ui->c1063->setChecked(m_bMTexte);
    ui->c1064->setChecked(m_bAttributes);
    ui->c1065->setChecked(m_bLayername);
    ui->c1067->setChecked(m_bUnicodeACAD);
}

void ZelGoogleTranslationExtra::OnClickedOk()
{
    // Text counts only with its box ticked. With the box off, anything typed is ignored and the
    // loaded text is written back, so it is still there when the option is switched on again.
    if (m_bLayerSource)
        m_strLayerSource = ui->c1028->text();
    if (m_bLayerTarget)
        m_strLayerTarget = ui->c1029->text();
    if (m_bHideOld)
        m_strHideOld = ui->c1030->text();
    m_options.g_bTranslateLayerSource = m_bLayerSource;
    m_options.g_strTranslateLayerSource = m_strLayerSource;
    m_options.g_bTranslateLayerTarget = m_bLayerTarget;
    m_options.g_strTranslateLayerTarget = m_strLayerTarget;
    m_options.g_bTranslateHideOld = m_bHideOld;
    m_options.g_strTranslateHideOld = m_strHideOld;
    m_options.g_bTranslateTexte = m_bTexte;
    m_options.g_bTranslateMTexte = m_bMTexte;
    m_options.g_bTranslateAttributes = m_bAttributes;
    m_options.g_bTranslateLayername = m_bLayername;
    m_options.g_bTranslateUnicodeACAD = m_bUnicodeACAD;
    m_options.g_strTranlateKeywords = m_strKeywords;
    m_options.g_strTranlateSynonymArea = m_strSynonymArea;
    accept();
}
