// CZel38 "3D-Kreise": removes the tilt of circles and arcs to the X,Y plane.
#include "pages/czel38.h"

#include <QCheckBox>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel38.h"

// The page owns a single bit, 0x20 of the Page53 word. CopyFrom loads the word, a click flips the
// bit and CopyTo writes it back.
CZel38::CZel38(QWidget* parent) : ToolPage(1544, QStringLiteral("3D-Kreise"), parent), ui(new Ui::CZel38)
{
    ui->setupUi(this);
    finishSetup(0);
    onClicked("1005", [this] { toggleBit(m_nTGK53, 0x20, button("1005")); });
}

CZel38::~CZel38() = default;

void CZel38::initControls() { setChecked(button("1005"), m_nTGK53 & 0x20); }

void CZel38::CopyFrom(const SConversionSettings& s)
{
    m_nTGK53 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page53));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel38::CopyTo(SConversionSettings& s) const
{
    // The mask holds back the other bits loaded with the word, among them 0x08 and 0x10, which
    // CZel34 edits.
    pages::SetFlagWord(s, pages::FlagWord::Page53, m_nTGK53, 0x20);
}
