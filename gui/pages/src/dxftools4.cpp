// "&Linien ausrichten" (never shown): align slightly inclined lines below an angle.
#include "pages/dxftools4.h"

#include <QCheckBox>
#include <QLineEdit>

#include "widgets/control_ids.h"
#include "ui_dxftools4.h"

DXFTools4::DXFTools4(QWidget* parent)
    : ToolPage(175, QStringLiteral("&Linien ausrichten"), parent), ui(std::make_unique<Ui::DXFTools4>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(98);
    bindNumber(ui->c1295, &m_strEBK98_1);
    onClicked("1294", [this] {
        m_nTGK98 = m_nTGK98 == 1 ? 0 : 1;
        setChecked(ui->c1294, m_nTGK98 == 1);
        ui->c1295->setEnabled(m_nTGK98 == 1);
    });
}

DXFTools4::~DXFTools4() = default;

void DXFTools4::CopyFrom(const SConversionSettings& settings)
{
    m_nTGK98 = settings.m_bTGK98 ? 1 : 0;
    m_strEBK98_1 = settings.m_strEBK98_1;
}

void DXFTools4::CopyTo(SConversionSettings& settings) const
{
    settings.m_bTGK98 = m_nTGK98 != 0;
    settings.m_strEBK98_1 = m_strEBK98_1;
}

void DXFTools4::initControls()
{
    showLine(m_nTGK98 & 0x01, ui->c1294, {ui->c1295});
}
