// CZel32 "Blöcke, Gruppen": dimensions into DIMENSION blocks, exploding groups and blocks.
#include "pages/czel32.h"

#include <QCheckBox>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel32.h"

// Bit 0x100 (box 1009) is the main switch of the page: it decides whether the restriction boxes
// can be used. CopyFrom loads two flag words, the click handlers change single bits in them, and
// CopyTo hands back the bits of this page.
CZel32::CZel32(QWidget* parent) : ToolPage(151, QStringLiteral("Blöcke, Gruppen"), parent), ui(new Ui::CZel32)
{
    ui->setupUi(this);
    finishSetup(0);
    onClicked("1009", [this] {
        // Switching 0x100 on drops 0x80: 0x80 becomes 0x180 and then 0x100. Switching it off again
        // does not bring 0x80 back.
        m_wTGK32 ^= 0x100;
        if (m_wTGK32 & 0x100)
            m_wTGK32 &= ~0x80;
        setChecked(button("1009"), (m_wTGK32 & 0x100) != 0);
        enableRestrictions();
    });
    onClicked("1007", [this] { toggleBit(m_wTGK32, 0x40, button("1007")); });
    onClicked("1030", [this] { toggleBit(m_wTGK56, 0x400, button("1030")); });
    // The two restrictions take their state from the control.
    onClicked("1015", [this] { setBit(m_wTGK32, 0x02, button("1015")->isChecked()); });
    onClicked("1003", [this] { setBit(m_wTGK32, 0x04, button("1003")->isChecked()); });
}

CZel32::~CZel32() = default;

void CZel32::initControls()
{
    setChecked(button("1015"), m_wTGK32 & 0x02);
    setChecked(button("1003"), m_wTGK32 & 0x04);
    setChecked(button("1002"), m_wTGK32 & 0x08);
    setChecked(button("1005"), m_wTGK32 & 0x10);
    setChecked(button("1007"), m_wTGK32 & 0x40);
    setChecked(button("1030"), m_wTGK56 & 0x400);
    setChecked(button("1009"), m_wTGK32 & 0x100);
    setChecked(button("1542"), settings::programOptions().m_b2008_EXPLODEDIMENSIONS);
    enableRestrictions();
}

// Only the controls are disabled here. The bits 0x02 and 0x04 stay in the word, so a restriction
// shows its former state when 0x100 is set again.
void CZel32::enableRestrictions()
{
    const bool on = (m_wTGK32 & 0x100) != 0;
    // 1002 stays disabled as its template has it; the hidden boxes follow the rule unseen.
    setEnabled({button("1015"), button("1003"), button("1005"), button("1540")}, on);
}

void CZel32::CopyFrom(const SConversionSettings& s)
{
    m_wTGK32 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page32));
    m_wTGK56 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page56));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel32::CopyTo(SConversionSettings& s) const
{
    // The mask leaves out 0x01 and 0x20, which CZel34 edits in this same word and writes with
    // exactly those two bits as its mask.
    pages::SetFlagWord(s, pages::FlagWord::Page32, m_wTGK32, ~quint32(0x01 | 0x20));
    pages::SetFlagWord(s, pages::FlagWord::Page56, m_wTGK56, 0x400);
}
