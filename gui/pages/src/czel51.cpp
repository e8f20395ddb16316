// CZel51 "&Texte 2": removing empty texts, texts of one style or one font, and MTEXT to TEXT.
#include "pages/czel51.h"

#include <QCheckBox>
#include <QComboBox>

#include "pages/choice_list.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel51.h"

// Edits four switches in one flag byte and two names picked from lists. Bits 0x01 and 0x08 stand
// alone, while 0x02 and 0x04 each govern a combo box, 1017 and 1018. CopyFrom loads the members,
// initControls fills the lists and shows the state, the handlers change the members, and CopyTo
// stores them.
CZel51::CZel51(QWidget* parent) : ToolPage(160, QStringLiteral("&Texte 2"), parent), ui(new Ui::CZel51)
{
    ui->setupUi(this);
    finishSetup(51);
    onClicked("1000", [this] { toggleBit(m_nTGK51, 0x01, button("1000")); });
    onClicked("1005", [this] { toggleBit(m_nTGK51, 0x08, button("1005")); });
    onClicked("1002", [this] { toggleLine(m_nTGK51, 0x02, button("1002"), {combo("1017")}); });
    onClicked("1003", [this] { toggleLine(m_nTGK51, 0x04, button("1003"), {combo("1018")}); });
    // Both combo boxes get the same wiring. The lambda below takes member through an init capture
    // because C++17 does not let a lambda capture a structured binding by its name.
    for (auto [id, member] : {std::pair{"1017", &m_strCL1K51_1}, std::pair{"1018", &m_strCL1K51_2}}) {
        QComboBox* box = combo(id);
        pages::MakeUpperCase(box);
        // Qt sends activated for a choice by the user only, so filling the list from code in
        // initControls does not overwrite the member here.
        connect(box, &QComboBox::activated, this, [box, member = member](int index) {
            *member = box->itemText(index);
            box->setEditText(*member);
        });
        copyOnFocusOut(box, member);
    }
}

CZel51::~CZel51() = default;

void CZel51::initControls()
{
    setChecked(button("1000"), m_nTGK51 & 0x01);
    setChecked(button("1005"), m_nTGK51 & 0x08);
    showLine(m_nTGK51 & 0x02, button("1002"), {combo("1017")});
    showLine(m_nTGK51 & 0x04, button("1003"), {combo("1018")});
    // The list is filled first, so that the stored name is placed among the new entries.
    pages::FillChoiceList(combo("1017"), m_arrStyles, true);
    pages::PlaceChoice(combo("1017"), m_strCL1K51_1);
    pages::FillChoiceList(combo("1018"), m_arrFonts, true);
    pages::PlaceChoice(combo("1018"), m_strCL1K51_2);
}

void CZel51::CopyFrom(const SConversionSettings& s)
{
    m_nTGK51 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page51));
    m_strCL1K51_1 = s.m_strCL1K51_1;
    m_strCL1K51_2 = s.m_strCL1K51_2;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel51::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page51, m_nTGK51);
    s.m_strCL1K51_1 = m_strCL1K51_1;
    s.m_strCL1K51_2 = m_strCL1K51_2;
}
