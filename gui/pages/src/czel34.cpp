// CZel34 "Blockeigenschaften": blocks at the origin, Z factor equal to X, running numbers for block
// and layer names, single inserts instead of multiple inserts.
#include "pages/czel34.h"

#include <QCheckBox>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel34.h"

// Five independent switches spread over three flag words. A click flips one bit and touches no
// other box. The words are shared with CZel32 and CZel38, so CopyFrom loads them whole and CopyTo
// writes each one with a mask.
CZel34::CZel34(QWidget* parent)
    : ToolPage(1543, QStringLiteral("Blockeigenschaften"), parent), ui(new Ui::CZel34)
{
    ui->setupUi(this);
    finishSetup(0);
    onClicked("1006", [this] { toggleBit(m_wTGK32, 0x20, button("1006")); });
    onClicked("1001", [this] { toggleBit(m_wTGK32, 0x01, button("1001")); });
    // The box numbers do not follow the order of the bits: 1004 is 0x08 and 1003 is 0x10. The
    // pairs here and in initControls have to match.
    onClicked("1004", [this] { toggleBit(m_nTGK53, 0x08, button("1004")); });
    onClicked("1003", [this] { toggleBit(m_nTGK53, 0x10, button("1003")); });
    onClicked("1027", [this] { toggleBit(m_wTGK56, 0x200, button("1027")); });
}

CZel34::~CZel34() = default;

void CZel34::initControls()
{
    setChecked(button("1006"), m_wTGK32 & 0x20);
    setChecked(button("1001"), m_wTGK32 & 0x01);
    setChecked(button("1004"), m_nTGK53 & 0x08);
    setChecked(button("1003"), m_nTGK53 & 0x10);
    setChecked(button("1027"), m_wTGK56 & 0x200);
}

void CZel34::CopyFrom(const SConversionSettings& s)
{
    m_nTGK53 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page53));
    m_wTGK56 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page56));
    m_wTGK32 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page32));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel34::CopyTo(SConversionSettings& s) const
{
    // The exact complement of the mask CZel32 uses for this word, so the two pages divide its bits
    // without overlap.
    pages::SetFlagWord(s, pages::FlagWord::Page32, m_wTGK32, 0x01 | 0x20);
    // CZel32 keeps 0x400 in this word and writes it with its own mask.
    pages::SetFlagWord(s, pages::FlagWord::Page56, m_wTGK56, 0x200);
    pages::SetFlagWord(s, pages::FlagWord::Page53, m_nTGK53, 0x08 | 0x10 | 0x20);
}
