// The polyline page and the join tolerance as the page keeps it.
#include "pages/cdxftools.h"

#include <QCheckBox>
#include <QLineEdit>

#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "platform/numbers.h"
#include "ui_cdxftools.h"

namespace pages {

// Edits six switch bits and a join tolerance on the page's own members, between CopyFrom and
// CopyTo. Opening the page shows the members; a click then flips one bit, and leaving the
// tolerance field stores its text in normalised form and shows it again. CopyTo hands back
// whatever the members hold.
QString NormaliseTolerance(const QString& text)
{
    // A decimal comma means a point: "0,25" is 0.25, not 0.
    QString number = text;
    number.replace(u',', u'.');
    return platform::formatDouble("%.5f", platform::textToDouble(number));
}

}  // namespace pages

namespace {
// The position in the array is the bit number: 1270 is 0x01 and 1275 is 0x20.
constexpr int kToolBoxes[6] = {1270, 1271, 1272, 1273, 1274, 1275};
}

CDXFTools::CDXFTools(QWidget* parent) : ToolPage(172, QStringLiteral("Polylinien"), parent), ui(std::make_unique<Ui::CDXFTools>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(95);
    for (int bit = 0; bit < 6; ++bit) {
        const QByteArray id = QByteArray::number(kToolBoxes[bit]);
        onClicked(id.constData(), [this, bit, box = button(id.constData())] { toggleBit(m_nTGK95, 1u << bit, box); });
    }
    onFocusOut(ui->c1286, [this] {
        m_strEBK96_1 = pages::NormaliseTolerance(ui->c1286->text());
        ui->c1286->setText(m_strEBK96_1);
    });
}

CDXFTools::~CDXFTools() = default;

void CDXFTools::CopyFrom(const SConversionSettings& settings)
{
    // Bits 6 and 7 stay as the member had them: member 0xC1 with settings word 0x02 gives 0xC2.
    m_nTGK95 = quint8((m_nTGK95 & 0xC0) | pages::GetConfigWord(settings, pages::ConfigWord::Page95));
    m_strEBK96_1 = settings.m_strEBK96_1;
}

void CDXFTools::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page95, m_nTGK95);
    settings.m_strEBK96_1 = m_strEBK96_1;
}

void CDXFTools::initControls()
{
    // Showing the page rewrites the member even without an edit: "0,25" becomes "0.25000".
    m_strEBK96_1 = pages::NormaliseTolerance(m_strEBK96_1);
    ui->c1286->setText(m_strEBK96_1);
    for (int bit = 0; bit < 6; ++bit)
        setChecked(button(QByteArray::number(kToolBoxes[bit]).constData()), m_nTGK95 & (1u << bit));
}
