// CZel53 "Externe Referenzen und Blocke": exploding non-uniformly scaled and mirrored blocks,
// binding external references.
#include "pages/czel53.h"

#include <QCheckBox>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel53.h"

// Keeps three independent switches in the low bits of one flag byte. A click flips 0x01, 0x02 or
// 0x04, initControls shows the three bits, and CopyFrom and CopyTo move the byte from and to the
// settings.
CZel53::CZel53(QWidget* parent)
    : ToolPage(163, QStringLiteral("Externe Referenzen und Blocke"), parent), ui(new Ui::CZel53)
{
    ui->setupUi(this);
    finishSetup(53);
    onClicked("1000", [this] { toggleBit(m_nTGK53, 0x01, button("1000")); });
    onClicked("1001", [this] { toggleBit(m_nTGK53, 0x02, button("1001")); });
    onClicked("1002", [this] { toggleBit(m_nTGK53, 0x04, button("1002")); });
}

CZel53::~CZel53() = default;

void CZel53::initControls()
{
    setChecked(button("1000"), m_nTGK53 & 0x01);
    setChecked(button("1001"), m_nTGK53 & 0x02);
    setChecked(button("1002"), m_nTGK53 & 0x04);
}

void CZel53::CopyFrom(const SConversionSettings& s)
{
    m_nTGK53 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page53));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel53::CopyTo(SConversionSettings& s) const
{
    // The last argument works out to 0xFFFFFFC7, that is, all bits but 0x08, 0x10 and 0x20. These
    // three have no control on this page, while its own switches 0x01 to 0x04 lie inside the mask.
    pages::SetFlagWord(s, pages::FlagWord::Page53, m_nTGK53, ~quint32(0x08 | 0x10 | 0x20));
}
