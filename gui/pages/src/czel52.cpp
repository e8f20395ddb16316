// CZel52 "Layer 2": removing the objects of frozen, non-plotting and switched-off layers, and
// purging unused layers; two buttons show the frozen and switched-off layers.
#include "pages/czel52.h"

#include <QCheckBox>
#include <QComboBox>

#include "pages/choice_list.h"
#include "pages/czel52lista.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel52.h"

namespace {

struct Box {
    const char* check;
    quint8 bit;
};
constexpr Box kBoxes[] = {{"1000", 0x01}, {"1001", 0x02}, {"1002", 0x04}, {"1003", 0x08}};

}  // namespace

CZel52::CZel52(QWidget* parent) : ToolPage(162, QStringLiteral("Layer 2"), parent), ui(new Ui::CZel52)
{
    ui->setupUi(this);
    finishSetup(52);
    for (const Box& box : kBoxes)
        onClicked(box.check, [this, box] { toggleBit(m_nTGK52, box.bit, button(box.check)); });
    onClicked("1006", [this] { CZel52Lista::ShowList(this, m_arrFrozenLayers, 1); });
    onClicked("1008", [this] { CZel52Lista::ShowList(this, m_arrOffLayers, 3); });
    onClicked("1007", [this] { CZel52Lista::ShowList(this, m_arrLockedLayers, 2); });
    pages::MakeUpperCase(combo("1188"));
    copyOnFocusOut(combo("1188"), &m_strCL1K52_1);
}

CZel52::~CZel52() = default;

void CZel52::initControls()
{
    for (const Box& box : kBoxes)
        setChecked(button(box.check), m_nTGK52 & box.bit);
    // Unsorted: an empty choice becomes the first defined layer in list order.
    pages::FillChoiceList(combo("1188"), m_arrDefinedLayers, false);
    pages::PlaceChoice(combo("1188"), m_strCL1K52_1);
}

void CZel52::CopyFrom(const SConversionSettings& s)
{
    m_nTGK52 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page52));
    m_strCL1K52_1 = s.m_strCL1K52_1;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel52::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page52, m_nTGK52);
    s.m_strCL1K52_1 = m_strCL1K52_1;
}
