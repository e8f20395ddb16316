// "&Konturen schließen": close line contours within dX and dY.
#include "pages/cdxftools3.h"

#include <QCheckBox>
#include <QLineEdit>

#include "widgets/control_ids.h"
#include "ui_cdxftools3.h"

// The constructor connects the controls; the values arrive later through CopyFrom and are shown by
// initControls, so neither the switch nor the fields hold settings yet when it returns.
CDXFTools3::CDXFTools3(QWidget* parent)
    : ToolPage(174, QStringLiteral("&Konturen schließen"), parent), ui(std::make_unique<Ui::CDXFTools3>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(97);
    bindNumber(ui->c1290, &m_strEBK97_1);
    bindNumber(ui->c1291, &m_strEBK97_2);
    // The switch holds 0 or 1. A click flips it, and the box and both number fields follow the new
    // value at once.
    onClicked("1285", [this] {
        m_nTGK97 = m_nTGK97 == 1 ? 0 : 1;
        setChecked(ui->c1285, m_nTGK97 == 1);
        setEnabled({ui->c1290, ui->c1291}, m_nTGK97 == 1);
    });
}

CDXFTools3::~CDXFTools3() = default;

void CDXFTools3::CopyFrom(const SConversionSettings& settings)
{
    // The record holds a bool and the page a number; CopyTo turns a nonzero number back into true.
    m_nTGK97 = settings.m_bTGK97 ? 1 : 0;
    m_strEBK97_1 = settings.m_strEBK97_1;
    m_strEBK97_2 = settings.m_strEBK97_2;
}

void CDXFTools3::CopyTo(SConversionSettings& settings) const
{
    settings.m_bTGK97 = m_nTGK97 != 0;
    settings.m_strEBK97_1 = m_strEBK97_1;
    settings.m_strEBK97_2 = m_strEBK97_2;
}

void CDXFTools3::initControls()
{
    showLine(m_nTGK97 & 0x01, ui->c1285, {ui->c1290, ui->c1291});
}
