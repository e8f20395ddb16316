// CZel31 "Layer 1": moves all objects of eight kinds onto a named layer, one layer per kind.
#include "pages/czel31.h"

#include <QCheckBox>
#include <QComboBox>

#include "pages/choice_list.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel31.h"

namespace {

// Each line: its check box, its bit and its choice list.
struct Line {
    const char* check;
    quint16 bit;
    const char* list;
};
// Entry i belongs with m_strCL1K31[i] and kLayerTexts[i]. Index 2, for example, ties box 1002 and
// bit 0x04 to list 1064 and the stored text m_strCL1K31_3, so the entries may only be moved in
// both tables together.
constexpr Line kLines[8] = {{"1000", 0x01, "1134"}, {"1001", 0x02, "1135"}, {"1002", 0x04, "1064"},
                            {"1003", 0x08, "1066"}, {"1005", 0x10, "1068"}, {"1006", 0x20, "1065"},
                            {"1007", 0x40, "1063"}, {"1008", 0x80, "1067"}};

using S = SConversionSettings;
// Pointers to members let CopyFrom and CopyTo loop over eight separately named settings fields.
constexpr QString S::*kLayerTexts[8] = {&S::m_strCL1K31_1, &S::m_strCL1K31_2, &S::m_strCL1K31_3,
                                        &S::m_strCL1K31_4, &S::m_strCL1K31_5, &S::m_strCL1K31_6,
                                        &S::m_strCL1K31_7, &S::m_strCL1K31_8};

}  // namespace

CZel31::CZel31(QWidget* parent) : ToolPage(139, QStringLiteral("Layer 1"), parent), ui(new Ui::CZel31)
{
    ui->setupUi(this);
    finishSetup(31);
    for (int i = 0; i < 8; ++i) {
        const Line& line = kLines[i];
        // The lambda holds its own copy of the line, so it does not depend on the loop variable
        // when a click comes later.
        onClicked(line.check, [this, line] {
            toggleLine(m_wTGK31, line.bit, button(line.check), {combo(line.list)});
        });
        copyOnFocusOut(combo(line.list), &m_strCL1K31[i]);
    }
}

CZel31::~CZel31() = default;

void CZel31::initControls()
{
    // The merged names are the same for all eight lists, so they are built once before the loop.
    const QStringList names = pages::MergeNamesIgnoringCase(m_arrLayers, m_arrPrototypeLayers);
    for (int i = 0; i < 8; ++i) {
        const Line& line = kLines[i];
        showLine((m_wTGK31 & line.bit) != 0, button(line.check), {combo(line.list)});
        pages::FillChoiceList(combo(line.list), names, true);
        pages::PlaceChoice(combo(line.list), m_strCL1K31[i]);
    }
}

void CZel31::CopyFrom(const SConversionSettings& s)
{
    m_wTGK31 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page31));
    for (int i = 0; i < 8; ++i)
        m_strCL1K31[i] = s.*kLayerTexts[i];
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel31::CopyTo(SConversionSettings& s) const
{
    // The mask covers the eight line bits 0x01 to 0x80. Bit 0x100 of the same word is edited by
    // CZel41, which writes it with a mask of its own.
    pages::SetFlagWord(s, pages::FlagWord::Page31, m_wTGK31, 0xFF);
    for (int i = 0; i < 8; ++i)
        s.*kLayerTexts[i] = m_strCL1K31[i];
}
