// "Netzwerk" (built by the configuration sheet, never shown): the company address, the example
// kind, the program language and two extra outputs of a DXF conversion (page 26).
#include "pages/czelanalyse02.h"

#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "ui_czelanalyse02.h"

CZelAnalyse02::CZelAnalyse02(QWidget* parent)
    : ToolPage(142, QStringLiteral("Netzwerk"), parent), ui(std::make_unique<Ui::CZelAnalyse02>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    copyOnFocusOut(ui->c1246, &m_strEBK26_1);
    copyOnFocusOut(ui->c1254, &m_strEBK26_2);
    copyOnFocusOut(ui->c1247, &m_strEBK26_3);
    copyOnFocusOut(ui->c1248, &m_strEBK26_4);
    copyOnFocusOut(ui->c1249, &m_strEBK26_5);
    onClicked("1250", [this] { m_nRDK26_1 = 1; });
    onClicked("1251", [this] { m_nRDK26_1 = 2; });
    onClicked("1057", [this] { m_nRDK26_2 = 1; });
    onClicked("1058", [this] { m_nRDK26_2 = 2; });
    onClicked("1252", [this] { toggleBit(m_nTGK26, 0x01, ui->c1252); });
    onClicked("1253", [this] { toggleBit(m_nTGK26, 0x02, ui->c1253); });
}

CZelAnalyse02::~CZelAnalyse02() = default;

void CZelAnalyse02::CopyFrom(const SConversionSettings& settings)
{
    m_nTGK26 = quint8(pages::GetConfigWord(settings, pages::ConfigWord::Page26));
    m_nRDK26_1 = settings.m_nRDK26_1;
    m_nRDK26_2 = settings.m_nRDK26_2;
    m_strEBK26_1 = settings.m_strEBK26_1;
    m_strEBK26_2 = settings.m_strEBK26_2;
    m_strEBK26_3 = settings.m_strEBK26_3;
    m_strEBK26_4 = settings.m_strEBK26_4;
    m_strEBK26_5 = settings.m_strEBK26_5;
}

void CZelAnalyse02::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page26, m_nTGK26);
    settings.m_nRDK26_1 = m_nRDK26_1;
    settings.m_nRDK26_2 = m_nRDK26_2;
    settings.m_strEBK26_1 = m_strEBK26_1;
    settings.m_strEBK26_2 = m_strEBK26_2;
    settings.m_strEBK26_3 = m_strEBK26_3;
    settings.m_strEBK26_4 = m_strEBK26_4;
    settings.m_strEBK26_5 = m_strEBK26_5;
}

void CZelAnalyse02::initControls()
{
    ui->c1246->setText(m_strEBK26_1);
    ui->c1254->setText(m_strEBK26_2);
    ui->c1247->setText(m_strEBK26_3);
    ui->c1248->setText(m_strEBK26_4);
    ui->c1249->setText(m_strEBK26_5);
    setChecked(ui->c1252, m_nTGK26 & 0x01);
    setChecked(ui->c1253, m_nTGK26 & 0x02);
    showRadio(m_nRDK26_1, {ui->c1250, ui->c1251});
    showRadio(m_nRDK26_2, {ui->c1057, ui->c1058});
}
