// "   Security   " (built by "Tools 3", never shown): the digital signature options, stored on OK,
// and the protection options, changed in the settings store at each click.
#include "pages/zeldlgdwgfirewall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "platform/numbers.h"
#include "ui_zeldlgdwgfirewall.h"

namespace {

using settings::ProgramOptions;

const QString kSignLabel = QStringLiteral("Ihre Digitale Unterschrift (mindestens 12 Zeichen):");
const QString kSearchLabel =
    QStringLiteral("Geben Sie mindestens die drei ersten Buchstaben der gesuchten Unterschrift ein:");

// The protection boxes and their options.
constexpr std::pair<int, bool ProgramOptions::*> kProtection[] = {
    {1598, &ProgramOptions::m_bRV_SECURE_ACTIVE},      {1599, &ProgramOptions::m_bRV_SECURE_FEHLER_ACTIVE},
    {1604, &ProgramOptions::m_bRV_SECURE_LINETOSOLID}, {1603, &ProgramOptions::m_bRV_SECURE_WARNUNG},
    {1602, &ProgramOptions::m_bRV_SECURE_XY},          {1606, &ProgramOptions::m_bRV_SECURE_XY_TEXT},
    {1607, &ProgramOptions::m_bRV_SECURE_XY_BOGEN},    {1608, &ProgramOptions::m_bRV_SECURE_XY_LTYPE},
    {1609, &ProgramOptions::m_bRV_SECURE_XY_LAYER},
};

// The hidden presets: XY, XY-TEXT, XY-BOGEN, XY-LTYPE, XY-LAYER, LINETOSOLID, FEHLER-ACTIVE.
struct SecurityPreset {
    int button;
    // Position i belongs to kPresetOptions[i], so both tables must keep the same order. Button
    // 1011, for example, turns on the first four options and the sixth, and turns off the fifth
    // and seventh.
    bool values[7];
};
constexpr SecurityPreset kPresets[] = {
    {1010, {true, false, false, false, false, false, false}},
    {1011, {true, true, true, true, false, true, false}},
    {1012, {false, false, false, false, false, true, true}},
    {1013, {true, true, true, true, false, true, true}},
};
// The master switch and the warning option are not listed here, so a preset leaves both as they
// are.
constexpr bool ProgramOptions::*kPresetOptions[7] = {
    &ProgramOptions::m_bRV_SECURE_XY,          &ProgramOptions::m_bRV_SECURE_XY_TEXT,
    &ProgramOptions::m_bRV_SECURE_XY_BOGEN,    &ProgramOptions::m_bRV_SECURE_XY_LTYPE,
    &ProgramOptions::m_bRV_SECURE_XY_LAYER,    &ProgramOptions::m_bRV_SECURE_LINETOSOLID,
    &ProgramOptions::m_bRV_SECURE_FEHLER_ACTIVE,
};

// Returns the text of the selected list entry. Text that differs from the selected entry, or has
// no entry at all, is returned only with typedToo; otherwise the result is empty, which
// CalculateInaccuracyText treats as nothing to compute.
QString SelectedOrTyped(QComboBox* box, bool typedToo)
{
    if (box->currentIndex() >= 0 && box->currentText() == box->itemText(box->currentIndex()))
        return box->currentText();
    return typedToo ? box->currentText() : QString();
}

}  // namespace

namespace pages {

// Turns a scale such as "1:100" into a text with six decimals in the given unit. For "1:100" and
// "[m]" it computes 0.0125 * 100 = 1.25, divides by 1000 and returns "0.001250"; for "2:1" and
// "[cm]" it computes 0.0125 / 2 = 0.00625, divides by 10 and returns "0.000625".
std::optional<QString> CalculateInaccuracyText(const QString& scale, const QString& unit)
{
    if (scale.isEmpty() || unit.isEmpty())
        return std::nullopt;
    QString a;
    QString b;
    // The search starts at index 1, so a leading colon does not split the scale. Without a split
    // both parts stay empty and the zero divisor below ends the calculation.
    const qsizetype colon = scale.indexOf(u':', 1);
    if (colon > 0 && scale.size() > 2) {
        a = scale.left(colon);
        b = scale.mid(colon + 1);
    }
    // The factor is the length of the unit in millimetres; a unit not listed here keeps 1.
    double factor = 1.0;
    if (unit == QStringLiteral("[m]"))
        factor = 1000.0;
    else if (unit == QStringLiteral("[cm]"))
        factor = 10.0;
    else if (unit == QStringLiteral("[inch]"))
        factor = 25.4;
    double value = 0.0;
    // The comparison is on the text, so exactly "1" selects the multiplication by the right part;
    // any other left part is used as a divisor.
    if (a != QStringLiteral("1")) {
        const double divisor = platform::textToDouble(a);
        // A scale without ":" (or "0:...") gives no divisor: nothing is computed.
        if (divisor == 0.0)
            return std::nullopt;
        value = 0.0125 / divisor;
    } else {
        value = 0.0125 * platform::textToDouble(b);
    }
    return platform::formatDouble("%.6f", value / factor);
}

}  // namespace pages

ZelDlgDwgFirewall::ZelDlgDwgFirewall(QWidget* parent, settings::ProgramOptions& options)
    : ToolPage(497, QStringLiteral("   Security   "), parent), m_options(options), ui(std::make_unique<Ui::ZelDlgDwgFirewall>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    // The signature settings are edited in these copies and reach the options only in onOK, while
    // the protection options below are changed at once.
    m_bSignSet = m_options.g_bDigitalSignSet;
    m_bSignFind = m_options.g_bDigitalSignFind;
    m_strSign = m_options.g_strDigitalSign;
    m_strSearchPrefix = m_options.g_strSuchPrefix;
    m_bSignBlock = m_options.g_bDigitalSignBlock;
    m_bSignModel = m_options.g_bDigitalSignModel;
    m_bSignLayout = m_options.g_bDigitalSignLayout;
    for (const auto& [control, option] : kProtection) {
        const QByteArray id = QByteArray::number(control);
        // Structured bindings are copied into named captures because C++17 lambdas cannot capture
        // them directly. If the button does not exist, box is null, but then onClicked connects
        // nothing and the handler never runs.
        onClicked(id.constData(), [this, control = control, option = option, box = button(id.constData())] {
            m_options.*option = box->isChecked();
            // Each click on the master box, on or off, also switches the warning option on.
            if (control == 1598)
                m_options.m_bRV_SECURE_WARNUNG = true;
            RefreshSecurityControls();
        });
    }
    for (const SecurityPreset& preset : kPresets)
        onClicked(QByteArray::number(preset.button).constData(), [this, id = preset.button] { ApplyPreset(id); });
    onClicked("1616", [this] {
        m_bSignSet = ui->c1616->isChecked();
        if (m_bSignSet)
            m_bSignFind = false;
        // The three placement boxes follow the main signature box at its click and can be changed
        // one by one afterwards.
        m_bSignBlock = m_bSignModel = m_bSignLayout = m_bSignSet;
        RefreshSecurityControls();
    });
    onClicked("1617", [this] {
        m_bSignFind = ui->c1617->isChecked();
        if (m_bSignFind)
            m_bSignSet = false;
        RefreshSecurityControls();
    });
    onClicked("1618", [this] { m_bSignBlock = ui->c1618->isChecked(); RefreshSecurityControls(); });
    onClicked("1619", [this] { m_bSignModel = ui->c1619->isChecked(); RefreshSecurityControls(); });
    onClicked("1620", [this] { m_bSignLayout = ui->c1620->isChecked(); RefreshSecurityControls(); });
    onClicked("1015", [this] { CalculateInaccuracy(); });
    // activated is emitted only when the user picks an entry, so resetting the index in
    // initControls does not start a calculation.
    connect(ui->c1060, &QComboBox::activated, this, [this] { CalculateInaccuracy(); });
    connect(ui->c1061, &QComboBox::activated, this, [this] { CalculateInaccuracy(); });
}

ZelDlgDwgFirewall::~ZelDlgDwgFirewall() = default;

// Empty options receive their default texts before the fields are filled. The fields must be
// filled before the refresh, which copies them back into the options.
void ZelDlgDwgFirewall::initControls()
{
    if (m_options.m_strRV_SECURE_FEHLER.isEmpty())
        m_options.m_strRV_SECURE_FEHLER = QStringLiteral("0");
    if (m_options.m_strLO_DCFVYU_SXXG.isEmpty())
        m_options.m_strLO_DCFVYU_SXXG = QStringLiteral("Varnishold-");
    if (m_options.m_strRV_SECURE_TXT_WARNUNG.isEmpty())
        m_options.m_strRV_SECURE_TXT_WARNUNG = QStringLiteral("Nur zum Plotten und Viewen geeignet!");
    ui->c1600->setText(m_options.m_strRV_SECURE_FEHLER);
    ui->c1601->setText(m_options.m_strLO_DCFVYU_SXXG);
    ui->c1614->setText(m_options.m_strRV_SECURE_TXT_WARNUNG);
    ui->c1028->setText(m_strSign);
    // With nothing selected, no inaccuracy is computed until both a scale and a unit are given.
    ui->c1060->setCurrentIndex(-1);
    ui->c1061->setCurrentIndex(-1);
    RefreshSecurityControls();
}

// Saves the three protection texts first, then derives every state from the options and the
// signature copies. Call it after each change; a text option changed without its field would be
// overwritten here.
void ZelDlgDwgFirewall::RefreshSecurityControls()
{
    m_options.m_strRV_SECURE_FEHLER = ui->c1600->text();
    m_options.m_strLO_DCFVYU_SXXG = ui->c1601->text();
    m_options.m_strRV_SECURE_TXT_WARNUNG = ui->c1614->text();
    const bool active = m_options.m_bRV_SECURE_ACTIVE;
    setChecked(ui->c1598, active);
    setEnabled({ui->c1599, ui->c1603, ui->c1604, ui->c1010, ui->c1011, ui->c1012, ui->c1013}, active);
    // A dependent group needs its own switch and the master switch. If the master is off, the
    // group is disabled but its options keep their values, so they reappear when the master is
    // switched on again.
    const bool inaccuracy = m_options.m_bRV_SECURE_FEHLER_ACTIVE && active;
    setEnabled({ui->c1610, ui->c1612, ui->c1600, ui->c1060, ui->c1061, ui->c1015}, inaccuracy);
    const bool simplify = m_options.m_bRV_SECURE_XY && active;
    setEnabled({ui->c1613, ui->c1606, ui->c1607, ui->c1608, ui->c1609}, simplify);
    const bool marking = m_options.m_bRV_SECURE_WARNUNG && active;
    setChecked(ui->c1603, m_options.m_bRV_SECURE_WARNUNG);
    setEnabled({ui->c1611, ui->c1615, ui->c1601, ui->c1614}, marking);
    setChecked(ui->c1599, m_options.m_bRV_SECURE_FEHLER_ACTIVE);
    setChecked(ui->c1606, m_options.m_bRV_SECURE_XY_TEXT);
    setChecked(ui->c1607, m_options.m_bRV_SECURE_XY_BOGEN);
    setChecked(ui->c1608, m_options.m_bRV_SECURE_XY_LTYPE);
    setChecked(ui->c1609, m_options.m_bRV_SECURE_XY_LAYER);
    setChecked(ui->c1604, m_options.m_bRV_SECURE_LINETOSOLID);
    setChecked(ui->c1602, m_options.m_bRV_SECURE_XY);
    // Set and find exclude each other. If both are on, for instance from stored options, set wins,
    // because this test comes first and clears find before the second test.
    if (m_bSignSet)
        m_bSignFind = false;
    if (m_bSignFind)
        m_bSignSet = false;
    setEnabled({ui->c1618, ui->c1619, ui->c1620}, m_bSignSet);
    setEnabled({ui->c1635, ui->c1028}, m_bSignSet || m_bSignFind);
    // The same field holds the signature or the search text, so its label follows the mode.
    ui->c1635->setText(m_bSignFind ? kSearchLabel : kSignLabel);
    setChecked(ui->c1616, m_bSignSet);
    setChecked(ui->c1617, m_bSignFind);
    setChecked(ui->c1618, m_bSignBlock);
    setChecked(ui->c1619, m_bSignModel);
    setChecked(ui->c1620, m_bSignLayout);
}

void ZelDlgDwgFirewall::ApplyPreset(int button)
{
    for (const SecurityPreset& preset : kPresets) {
        if (preset.button != button)
            continue;
        m_options.m_strRV_SECURE_FEHLER = QStringLiteral("0");
        // The field must change together with the option, because the refresh below copies the
        // field back and would restore the old number.
        ui->c1600->setText(m_options.m_strRV_SECURE_FEHLER);
        for (int i = 0; i < 7; ++i)
            m_options.*kPresetOptions[i] = preset.values[i];
    }
    RefreshSecurityControls();
}

// Only the field is changed here; the option follows at the next refresh or on OK. If no result
// can be computed, the field keeps its text.
void ZelDlgDwgFirewall::CalculateInaccuracy()
{
    const QString scale = SelectedOrTyped(ui->c1060, true);
    const QString unit = SelectedOrTyped(ui->c1061, false);
    if (const auto text = pages::CalculateInaccuracyText(scale, unit))
        ui->c1600->setText(*text);
}

// Stores the protection texts first, then the signature settings if their text is long enough. A
// page that was never initialised stores nothing, since its fields do not hold the options yet.
void ZelDlgDwgFirewall::onOK()
{
    if (!isInitialized())
        return;
    m_options.m_strRV_SECURE_FEHLER = ui->c1600->text();
    m_options.m_strLO_DCFVYU_SXXG = ui->c1601->text();
    m_options.m_strRV_SECURE_TXT_WARNUNG = ui->c1614->text();
    m_strSign = ui->c1028->text();
    // Setting needs at least 12 characters and finding at least 3, so 11 are too few to sign but
    // enough to search. A text that is too short is cleared and none of the signature options is
    // written, which leaves their earlier values in place. With both modes off the length is not
    // checked.
    if ((m_bSignSet && m_strSign.size() < 12) || (m_bSignFind && m_strSign.size() < 3)) {
        m_strSign.clear();
        ui->c1028->clear();
        return;
    }
    m_options.g_bDigitalSignSet = m_bSignSet;
    m_options.g_bDigitalSignFind = m_bSignFind;
    m_options.g_strDigitalSign = m_strSign;
    m_options.g_strSuchPrefix = m_strSearchPrefix;
    m_options.g_bDigitalSignBlock = m_bSignBlock;
    m_options.g_bDigitalSignModel = m_bSignModel;
    m_options.g_bDigitalSignLayout = m_bSignLayout;
}
