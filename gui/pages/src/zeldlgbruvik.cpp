#include "pages/zeldlgbruvik.h"

#include <QCheckBox>
#include <QLineEdit>

#include "pages/control_ids.h"
#include "ui_zeldlgbruvik.h"

ZelDlgBruvik::ZelDlgBruvik(QWidget* parent, settings::ProgramOptions& options)
    : ToolPage(498, QStringLiteral("Spezialfunktionen"), parent), m_options(options), ui(std::make_unique<Ui::ZelDlgBruvik>())
{
    ui->setupUi(this);
    pages::NameControlsByNumber(this);
    finishSetup();
    onClicked("1592", [this] { m_options.m_bRV_ZELSCALE = ui->_1592->isChecked(); RefreshSpecialControls(); });
    onClicked("1594", [this] { m_options.m_bRV_BVK_MASSSTAB = ui->_1594->isChecked(); RefreshSpecialControls(); });
    onClicked("1598", [this] { m_options.m_bRV_BVK_LAYOUT = ui->_1598->isChecked(); RefreshSpecialControls(); });
}

ZelDlgBruvik::~ZelDlgBruvik() = default;

void ZelDlgBruvik::initControls()
{
    ui->_1593->setText(m_options.m_strRV_ZELSCALE_TXT);
    ui->_1595->setText(m_options.m_strRV_BVK_MASSSTAB_TXT);
    ui->_1599->setText(m_options.m_strRV_BVK_LAYOUT_TXT);
    ui->_1601->setText(m_options.m_strRV_BVK_LAYOUTPRO_TXT);
    RefreshSpecialControls();
}

void ZelDlgBruvik::takeTexts()
{
    m_options.m_strRV_ZELSCALE_TXT = ui->_1593->text();
    m_options.m_strRV_BVK_MASSSTAB_TXT = ui->_1595->text();
    m_options.m_strRV_BVK_LAYOUT_TXT = ui->_1599->text();
    m_options.m_strRV_BVK_LAYOUTPRO_TXT = ui->_1601->text();
}

void ZelDlgBruvik::RefreshSpecialControls()
{
    takeTexts();
    setChecked(ui->_1592, m_options.m_bRV_ZELSCALE);
    ui->_1593->setEnabled(m_options.m_bRV_ZELSCALE);
    setChecked(ui->_1594, m_options.m_bRV_BVK_MASSSTAB);
    ui->_1595->setEnabled(m_options.m_bRV_BVK_MASSSTAB);
    setChecked(ui->_1598, m_options.m_bRV_BVK_LAYOUT);
    ui->_1599->setEnabled(m_options.m_bRV_BVK_LAYOUT);
    ui->_1601->setEnabled(m_options.m_bRV_BVK_LAYOUT);
}

void ZelDlgBruvik::onOK()
{
    if (isInitialized())
        takeTexts();
}
