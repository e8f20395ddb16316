// "Blockeinfügepunkt": move a block's insertion point into its geometric centre.
#include "pages/cdxftools5.h"

#include <QCheckBox>

#include "widgets/control_ids.h"
#include "ui_cdxftools5.h"

CDXFTools5::CDXFTools5(QWidget* parent)
    : ToolPage(176, QStringLiteral("Blockeinfügepunkt"), parent), ui(std::make_unique<Ui::CDXFTools5>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(99);
    // Bit 0x01 is the one switch of the page. CopyTo and initControls test the same mask, so the
    // three places have to change together.
    onClicked("1298", [this] { toggleBit(m_nTGK99, 0x01, ui->c1298); });
}

CDXFTools5::~CDXFTools5() = default;

// The bool becomes 0 or 1, which puts the option exactly into the bit tested later.
void CDXFTools5::CopyFrom(const SConversionSettings& settings) { m_nTGK99 = settings.m_bTGK99 ? 1 : 0; }

void CDXFTools5::CopyTo(SConversionSettings& settings) const { settings.m_bTGK99 = (m_nTGK99 & 0x01) != 0; }

void CDXFTools5::initControls() { setChecked(ui->c1298, m_nTGK99 & 0x01); }
