#include "pages/czelanalyse02.h"

#include "pages/config_flag_words.h"
#include "pages/control_ids.h"
#include "ui_czelanalyse02.h"

CZelAnalyse02::CZelAnalyse02(QWidget* parent)
    : ToolPage(142, QStringLiteral("Netzwerk"), parent), ui(std::make_unique<Ui::CZelAnalyse02>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup();
    copyOnFocusOut(ui->_1246, &m_strEBK26_1);
    copyOnFocusOut(ui->_1254, &m_strEBK26_2);
    copyOnFocusOut(ui->_1247, &m_strEBK26_3);
    copyOnFocusOut(ui->_1248, &m_strEBK26_4);
    copyOnFocusOut(ui->_1249, &m_strEBK26_5);
    onClicked("1250", [this] { m_nRDK26_1 = 1; });
    onClicked("1251", [this] { m_nRDK26_1 = 2; });
    onClicked("1057", [this] { m_nRDK26_2 = 1; });
    onClicked("1058", [this] { m_nRDK26_2 = 2; });
    onClicked("1252", [this] { toggleBit(m_nTGK26, 0x01, ui->_1252); });
    onClicked("1253", [this] { toggleBit(m_nTGK26, 0x02, ui->_1253); });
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
    ui->_1246->setText(m_strEBK26_1);
    ui->_1254->setText(m_strEBK26_2);
    ui->_1247->setText(m_strEBK26_3);
    ui->_1248->setText(m_strEBK26_4);
    ui->_1249->setText(m_strEBK26_5);
    setChecked(ui->_1252, m_nTGK26 & 0x01);
    setChecked(ui->_1253, m_nTGK26 & 0x02);
    showRadio(m_nRDK26_1, {ui->_1250, ui->_1251});
    showRadio(m_nRDK26_2, {ui->_1057, ui->_1058});
}
