#include "pages/dxf_tools_pages.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/choosers.h"
#include "pages/ckatalog.h"
#include "pages/config_flag_words.h"
#include "pages/control_ids.h"
#include "platform/numbers.h"
#include "ui_cdxftools.h"
#include "ui_cdxftools2.h"
#include "ui_cdxftools3.h"
#include "ui_cdxftools5.h"
#include "ui_dxftools4.h"

namespace pages {

QString NormaliseTolerance(const QString& text)
{
    return platform::formatDouble("%.5f", platform::textToDouble(text));
}

}  // namespace pages

// --- CDXFTools

namespace {
constexpr int kToolBoxes[6] = {1270, 1271, 1272, 1273, 1274, 1275};
}

CDXFTools::CDXFTools(QWidget* parent) : ToolPage(172, QStringLiteral("Polylinien"), parent), ui(std::make_unique<Ui::CDXFTools>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup(95);
    for (int bit = 0; bit < 6; ++bit) {
        const QByteArray id = QByteArray::number(kToolBoxes[bit]);
        onClicked(id.constData(), [this, bit, box = button(id.constData())] { toggleBit(m_nTGK95, 1u << bit, box); });
    }
    onFocusOut(ui->_1286, [this] {
        m_strEBK96_1 = pages::NormaliseTolerance(ui->_1286->text());
        ui->_1286->setText(m_strEBK96_1);
    });
}

CDXFTools::~CDXFTools() = default;

void CDXFTools::CopyFrom(const SConversionSettings& settings)
{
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
    m_strEBK96_1 = pages::NormaliseTolerance(m_strEBK96_1);
    ui->_1286->setText(m_strEBK96_1);
    for (int bit = 0; bit < 6; ++bit)
        setChecked(button(QByteArray::number(kToolBoxes[bit]).constData()), m_nTGK95 & (1u << bit));
}

// --- CDXFTools2

CDXFTools2::CDXFTools2(QWidget* parent)
    : ToolPage(173, QStringLiteral("&HPGL in DXF    "), parent), ui(std::make_unique<Ui::CDXFTools2>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup();
    onClicked("1278", [this] { m_nRDK96 = 1; });
    onClicked("1279", [this] { m_nRDK96 = 2; });
    onClicked("1282", [this] { OnChooseSource(); });
    onClicked("1283", [this] { OnChooseTarget(); });
    bindText(ui->_1534, &m_strSourceName);
    bindText(ui->_1287, &m_strEBK96_2);
}

CDXFTools2::~CDXFTools2() = default;

void CDXFTools2::CopyFrom(const SConversionSettings& settings)
{
    m_nRDK96 = settings.m_nRDK96;
    m_strEBK96_2 = settings.m_strEBK96_2;
}

void CDXFTools2::CopyTo(SConversionSettings& settings) const
{
    settings.m_nRDK96 = m_nRDK96;
    settings.m_strEBK96_2 = m_strEBK96_2;
}

void CDXFTools2::initControls()
{
    showRadio(m_nRDK96, {ui->_1278, ui->_1279});
}

void CDXFTools2::OnChooseSource()
{
    const QString previous = QDir::currentPath();
    if (const auto chosen = pages::ChooseOpenFile(this, QStringLiteral("Laden der HPGL-Datei"),
                                                  QStringLiteral("HPGL-Datei ( *.plt) (*.plt)")))
        m_strSourceName = *chosen;
    ToolPage::exchange(false);
    QDir::setCurrent(previous);
}

void CDXFTools2::OnChooseTarget()
{
    const QString previous = QDir::currentPath();
    Ckatalog folders(this);
    folders.m_strSelectedFolder = ui->_1287->text();
    if (folders.exec() == QDialog::Accepted) {
        m_strEBK96_2 = folders.m_strSelectedFolder;
        ui->_1287->setText(m_strEBK96_2);
    }
    ToolPage::exchange(false);
    QDir::setCurrent(previous);
}

// --- CDXFTools3

CDXFTools3::CDXFTools3(QWidget* parent)
    : ToolPage(174, QStringLiteral("&Konturen schließen"), parent), ui(std::make_unique<Ui::CDXFTools3>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup(97);
    bindText(ui->_1290, &m_strEBK97_1);
    bindText(ui->_1291, &m_strEBK97_2);
    onClicked("1285", [this] {
        m_nTGK97 = m_nTGK97 == 1 ? 0 : 1;
        setChecked(ui->_1285, m_nTGK97 == 1);
        setEnabled({ui->_1290, ui->_1291}, m_nTGK97 == 1);
    });
}

CDXFTools3::~CDXFTools3() = default;

void CDXFTools3::CopyFrom(const SConversionSettings& settings)
{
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
    showLine(m_nTGK97 & 0x01, ui->_1285, {ui->_1290, ui->_1291});
}

// --- DXFTools4

DXFTools4::DXFTools4(QWidget* parent)
    : ToolPage(175, QStringLiteral("&Linien ausrichten"), parent), ui(std::make_unique<Ui::DXFTools4>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup(98);
    bindText(ui->_1295, &m_strEBK98_1);
    onClicked("1294", [this] {
        m_nTGK98 = m_nTGK98 == 1 ? 0 : 1;
        setChecked(ui->_1294, m_nTGK98 == 1);
        ui->_1295->setEnabled(m_nTGK98 == 1);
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
    showLine(m_nTGK98 & 0x01, ui->_1294, {ui->_1295});
}

// --- CDXFTools5

CDXFTools5::CDXFTools5(QWidget* parent)
    : ToolPage(176, QStringLiteral("Blockeinfügepunkt"), parent), ui(std::make_unique<Ui::CDXFTools5>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup(99);
    onClicked("1298", [this] { toggleBit(m_nTGK99, 0x01, ui->_1298); });
}

CDXFTools5::~CDXFTools5() = default;

void CDXFTools5::CopyFrom(const SConversionSettings& settings) { m_nTGK99 = settings.m_bTGK99 ? 1 : 0; }

void CDXFTools5::CopyTo(SConversionSettings& settings) const { settings.m_bTGK99 = (m_nTGK99 & 0x01) != 0; }

void CDXFTools5::initControls() { setChecked(ui->_1298, m_nTGK99 & 0x01); }
