// "Spezialfunktionen" (built by "Tools 4", never shown): three customer options with their texts,
// read and written directly in the settings store.
#include "pages/zeldlgbruvik.h"

#include <QCheckBox>
#include <QLineEdit>

#include "widgets/control_ids.h"
#include "ui_zeldlgbruvik.h"

// Edits three switches and four texts directly in the program options. A click stores its switch
// and then refreshes the page, which first saves the texts and then sets check marks and enabled
// states from the options. initControls fills the fields before the first refresh, and onOK saves
// the texts once more.
ZelDlgBruvik::ZelDlgBruvik(QWidget* parent, settings::ProgramOptions& options)
    : ToolPage(498, QStringLiteral("Spezialfunktionen"), parent), m_options(options), ui(std::make_unique<Ui::ZelDlgBruvik>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    onClicked("1592", [this] { m_options.m_bRV_ZELSCALE = ui->c1592->isChecked(); RefreshSpecialControls(); });
    onClicked("1594", [this] { m_options.m_bRV_BVK_MASSSTAB = ui->c1594->isChecked(); RefreshSpecialControls(); });
    onClicked("1598", [this] { m_options.m_bRV_BVK_LAYOUT = ui->c1598->isChecked(); RefreshSpecialControls(); });
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
ZelDlgBruvik::~ZelDlgBruvik() = default;

void ZelDlgBruvik::initControls()
{
    ui->c1593->setText(m_options.m_strRV_ZELSCALE_TXT);
    ui->c1595->setText(m_options.m_strRV_BVK_MASSSTAB_TXT);
    ui->c1599->setText(m_options.m_strRV_BVK_LAYOUT_TXT);
    ui->c1601->setText(m_options.m_strRV_BVK_LAYOUTPRO_TXT);
    // This must stay last: the refresh reads the fields back, so unfilled fields would overwrite
    // the stored texts.
    RefreshSpecialControls();
}

void ZelDlgBruvik::takeTexts()
{
    m_options.m_strRV_ZELSCALE_TXT = ui->c1593->text();
    m_options.m_strRV_BVK_MASSSTAB_TXT = ui->c1595->text();
    m_options.m_strRV_BVK_LAYOUT_TXT = ui->c1599->text();
    m_options.m_strRV_BVK_LAYOUTPRO_TXT = ui->c1601->text();
}

void ZelDlgBruvik::RefreshSpecialControls()
{
    takeTexts();
    setChecked(ui->c1592, m_options.m_bRV_ZELSCALE);
    ui->c1593->setEnabled(m_options.m_bRV_ZELSCALE);
    setChecked(ui->c1594, m_options.m_bRV_BVK_MASSSTAB);
    ui->c1595->setEnabled(m_options.m_bRV_BVK_MASSSTAB);
    setChecked(ui->c1598, m_options.m_bRV_BVK_LAYOUT);
    ui->c1599->setEnabled(m_options.m_bRV_BVK_LAYOUT);
    ui->c1601->setEnabled(m_options.m_bRV_BVK_LAYOUT);
}

void ZelDlgBruvik::onOK()
{
    // Before initControls has run the fields do not hold the stored texts, and saving them would
    // lose those.
    if (isInitialized())
        takeTexts();
}
