// "Doppelte Elemente": the removal of equal elements lying on top of each other.
#include "pages/cdxftools_dup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>

#include "widgets/control_ids.h"
#include "platform/messages.h"
#include "ui_cdxftools_dup.h"

namespace {

using settings::ProgramOptions;

// The element boxes and their options.
constexpr std::pair<int, bool ProgramOptions::*> kKinds[] = {
    {1054, &ProgramOptions::m_bRV_DOUBLE_LINE},   {1060, &ProgramOptions::m_bRV_DOUBLE_POLYLINE},
    {1059, &ProgramOptions::m_bRV_DOUBLE_CIRCLE}, {1056, &ProgramOptions::m_bRV_DOUBLE_SOLID},
    {1058, &ProgramOptions::m_bRV_DOUBLE_ARC},    {1055, &ProgramOptions::m_bRV_DOUBLE_BLOCKREFERENCE},
    {1057, &ProgramOptions::m_bRV_DOUBLE_TEXT},   {1061, &ProgramOptions::m_bRV_DOUBLE_MTEXT},
};

// The number of an edit field as the class library's data exchange reads it: the whole text,
// blanks around it allowed.
std::optional<double> ParseNumber(const QString& text)
{
    // The C locale reads the point as the decimal sign whatever the user's system uses: " 0.5 "
    // gives 0.5, while an empty text or "abc" gives no value.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

CDXFTools_Dup::CDXFTools_Dup(QWidget* parent)
    : ToolPage(440, QStringLiteral("Doppelte Elemente"), parent), ui(std::make_unique<Ui::CDXFTools_Dup>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    // Both controls share one handler, since it reads the state of c1542 and not which of the two
    // was clicked.
    for (const char* id : {"1542", "1543"})
        onClicked(id, [this] {
            m_options.m_bRV_DOUBLE = ui->c1542->isChecked();
            RefreshDuplicateControls();
        });
    for (const auto& [control, option] : kKinds) {
        const QByteArray id = QByteArray::number(control);
        // Each handler is tied to one row of kKinds: the member pointer is copied into the lambda,
        // and the box is looked up once here instead of at each click.
        onClicked(id.constData(), [this, option = option, box = button(id.constData())] {
            m_options.*option = box->isChecked();
            RefreshDuplicateControls();
        });
    }
    onClicked("1062", [this] {
        m_options.m_bRV_DOUBLE_ONLAYER = ui->c1062->isChecked();
        RefreshDuplicateControls();
    });
}

CDXFTools_Dup::~CDXFTools_Dup() = default;

void CDXFTools_Dup::CopyFrom(const SConversionSettings& settings)
{
    // These three values belong to the settings record. The kinds, the layer name and the
    // tolerance text live in m_options, which neither CopyFrom nor CopyTo touches.
    m_iTGK100_1 = settings.m_iTGK100_1;
    m_iTGK100_2 = settings.m_iTGK100_2;
    m_dEBK100_1 = settings.m_dEBK100_1;
}

void CDXFTools_Dup::CopyTo(SConversionSettings& settings) const
{
    // The click handlers write to m_options only, so these members carry the user's input after
    // exchange(true) has succeeded; before that they are still the values from CopyFrom.
    settings.m_iTGK100_1 = m_iTGK100_1;
    settings.m_iTGK100_2 = m_iTGK100_2;
    settings.m_dEBK100_1 = m_dEBK100_1;
}

void CDXFTools_Dup::initControls()
{
    // 1. The settings-record values into their controls.
    setChecked(ui->c1542, m_iTGK100_1 != 0);
    setChecked(ui->c1543, m_iTGK100_2 != 0);
    ui->c1544->setText(QString::number(m_dEBK100_1, 'g', 15));
    // 3. Empty option texts get their defaults, stored program-wide at once; the tolerance
    // field shows the option's text.
    if (m_options.m_strRV_DOUBLE_TOL.isEmpty())
        m_options.m_strRV_DOUBLE_TOL = QStringLiteral("0.000001");
    if (m_options.m_strRV_DOUBLE_STRLAYER.isEmpty())
        m_options.m_strRV_DOUBLE_STRLAYER = QStringLiteral("RV-Deleted");
    // Both fields must be filled before RefreshDuplicateControls, which begins by reading them
    // back into the options; an empty layer field would wipe out the default just set.
    ui->c1544->setText(m_options.m_strRV_DOUBLE_TOL);
    ui->c1545->setText(m_options.m_strRV_DOUBLE_STRLAYER);
    // 4.
    RefreshDuplicateControls();
}

void CDXFTools_Dup::RefreshDuplicateControls()
{
    // Text typed since the last refresh is taken over first, so the setText calls at the end put
    // the same text back and a click on a box doesn't lose an edit.
    m_options.m_strRV_DOUBLE_TOL = ui->c1544->text();
    m_options.m_strRV_DOUBLE_STRLAYER = ui->c1545->text();
    const bool on = m_options.m_bRV_DOUBLE;
    setChecked(ui->c1542, on);
    ui->c1544->setEnabled(on);
    for (const auto& [control, option] : kKinds) {
        QAbstractButton* box = button(QByteArray::number(control).constData());
        // Only the enabled state depends on the main switch. A kind keeps its tick while it is
        // disabled, so turning the removal off and on again brings the earlier choice back.
        box->setEnabled(on);
        setChecked(box, m_options.*option);
    }
    ui->c1062->setEnabled(on);
    ui->c1544->setText(m_options.m_strRV_DOUBLE_TOL);
    setChecked(ui->c1062, m_options.m_bRV_DOUBLE_ONLAYER);
    ui->c1545->setEnabled(m_options.m_bRV_DOUBLE_ONLAYER);
    ui->c1545->setText(m_options.m_strRV_DOUBLE_STRLAYER);
}

bool CDXFTools_Dup::exchange(bool toMembers)
{
    // Opening fills the controls itself (the option texts replace the record's number).
    if (!toMembers)
        return true;
    const std::optional<double> tolerance = ParseNumber(ui->c1544->text());
    // The tolerance is checked before a member is assigned: on a text that is no number the user
    // is sent back to the field, and all three members keep their old values.
    if (!tolerance) {
        platform::showMessage(QStringLiteral("Bitte geben Sie eine Zahl ein."), QString(),
                              platform::MessageIcon::Warning);
        focusAndSelect(ui->c1544);
        return false;
    }
    m_iTGK100_1 = ui->c1542->isChecked() ? 1 : 0;
    m_iTGK100_2 = ui->c1543->isChecked() ? 1 : 0;
    m_dEBK100_1 = *tolerance;
    return true;
}

void CDXFTools_Dup::onOK()
{
    // The option keeps the tolerance as typed, whereas exchange stores its number: " 0.001 " stays
    // a text with blanks here and becomes 0.001 in m_dEBK100_1.
    m_options.m_strRV_DOUBLE_TOL = ui->c1544->text();
    m_options.m_strRV_DOUBLE_STRLAYER = ui->c1545->text();
}
