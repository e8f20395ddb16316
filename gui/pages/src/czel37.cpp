// CZel37 "Skalierungen": new polyline widths and object heights, or all of them set to 0.0.
#include "pages/czel37.h"

#include <QCheckBox>
#include <QLineEdit>

#include "pages/czel52lista.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel37.h"

// Two groups of the same build: the value bits 0x01 and 0x02 stand against the zero bit 0x10, and
// 0x04 and 0x08 against 0x20. switchValue and switchZero keep each group free of contradictions by
// clearing the opposite side, and a click in one group never reaches the other.
CZel37::CZel37(QWidget* parent) : ToolPage(156, QStringLiteral("Skalierungen"), parent), ui(new Ui::CZel37)
{
    ui->setupUi(this);
    finishSetup(37);
    bindNumber(edit("1005"), &m_strEBK37_11);
    bindNumber(edit("1010"), &m_strEBK37_12);
    bindNumber(edit("1006"), &m_strEBK37_21);
    bindNumber(edit("1011"), &m_strEBK37_22);
    onClicked("1000", [this] { switchValue(0x01, "1000", "1005", 0x10, "1008"); });
    onClicked("1004", [this] { switchValue(0x02, "1004", "1010", 0x10, "1008"); });
    onClicked("1001", [this] { switchValue(0x04, "1001", "1006", 0x20, "1009"); });
    onClicked("1007", [this] { switchValue(0x08, "1007", "1011", 0x20, "1009"); });
    onClicked("1008", [this] { switchZero(0x10, "1008", 0x01 | 0x02, "1000", "1004", "1005", "1010"); });
    onClicked("1009", [this] { switchZero(0x20, "1009", 0x04 | 0x08, "1001", "1007", "1006", "1011"); });
    onClicked("1208", [this] { CZel52Lista::ShowList(this, m_arrWidths, 4); });
    onClicked("1209", [this] { CZel52Lista::ShowList(this, m_arrHeights, 5); });
}

CZel37::~CZel37() = default;

// Only switching on clears the zero bit: from 0x10, a click on 1000 gives 0x11 and then 0x01.
// Switching the value off again does not bring the zero bit back.
void CZel37::switchValue(quint8 bit, const char* box, const char* field, quint8 zeroBit, const char* zeroBox)
{
    if (toggleLine(m_nTGK37, bit, button(box), {edit(field)})) {
        m_nTGK37 &= ~zeroBit;
        setChecked(button(zeroBox), false);
    }
}

// From 0x07, a click on 1008 gives 0x17 and then 0x14: both width bits go and the height bit 0x04
// stays. The fields are disabled but keep their texts. Switching the zero bit off enables no
// field, as each one waits for its own box.
void CZel37::switchZero(quint8 bit, const char* box, quint8 valueBits, const char* first,
                        const char* second, const char* firstField, const char* secondField)
{
    if (toggleBit(m_nTGK37, bit, button(box))) {
        m_nTGK37 &= ~valueBits;
        setChecked(button(first), false);
        setChecked(button(second), false);
        setEnabled({edit(firstField), edit(secondField)}, false);
    }
}

void CZel37::initControls()
{
    showLine(m_nTGK37 & 0x01, button("1000"), {edit("1005")});
    showLine(m_nTGK37 & 0x02, button("1004"), {edit("1010")});
    showLine(m_nTGK37 & 0x04, button("1001"), {edit("1006")});
    showLine(m_nTGK37 & 0x08, button("1007"), {edit("1011")});
    setChecked(button("1008"), m_nTGK37 & 0x10);
    // Has to follow the showLine calls, which set the fields by their own bits; the zero bit then
    // overrules them.
    if (m_nTGK37 & 0x10)
        setEnabled({edit("1005"), edit("1010")}, false);
    setChecked(button("1009"), m_nTGK37 & 0x20);
    if (m_nTGK37 & 0x20)
        setEnabled({edit("1006"), edit("1011")}, false);
}

void CZel37::CopyFrom(const SConversionSettings& s)
{
    m_nTGK37 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page37));
    m_strEBK37_11 = s.m_strEBK37_11;
    m_strEBK37_12 = s.m_strEBK37_12;
    m_strEBK37_21 = s.m_strEBK37_21;
    m_strEBK37_22 = s.m_strEBK37_22;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel37::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page37, m_nTGK37);
    // The texts are stored whether or not their bits are set, so a number is kept while its line
    // is off.
    s.m_strEBK37_11 = m_strEBK37_11;
    s.m_strEBK37_12 = m_strEBK37_12;
    s.m_strEBK37_21 = m_strEBK37_21;
    s.m_strEBK37_22 = m_strEBK37_22;
}
