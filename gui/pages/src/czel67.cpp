// CZel67 "Blockattribute ": exploding blocks with attributes; the treatment of invisible attributes
// is on the page but hidden.
#include "pages/czel67.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "pages/choice_list.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel67.h"

// Edits a switch, a choice between two treatments and a layer name. The layer list can be used
// only when the switch is on and the choice is 2, so both the handlers and initControls work out
// its state from these two members. CopyFrom loads the three values and CopyTo stores them.
CZel67::CZel67(QWidget* parent) : ToolPage(342, QStringLiteral("Blockattribute "), parent), ui(new Ui::CZel67)
{
    ui->setupUi(this);
    finishSetup(67);
    onClicked("1054", [this] {
        const bool on = toggleBit(m_nTGK67, 0x01, button("1054"));
        setEnabled({button("1055"), button("1056")}, on);
        // Turning the switch on is not enough: with choice 1 the radio buttons become usable, but
        // the list stays disabled.
        combo("1060")->setEnabled(on && m_nRDK67_2 == 2);
    });
    onClicked("1055", [this] {
        m_nRDK67_2 = 1;
        combo("1060")->setEnabled(false);
    });
    // No test of the switch is needed, because the radio buttons are disabled while it is off and
    // cannot be clicked then.
    onClicked("1056", [this] {
        m_nRDK67_2 = 2;
        combo("1060")->setEnabled(true);
    });
    pages::MakeUpperCase(combo("1060"));
    copyOnFocusOut(combo("1060"), &m_strCL1K67_1);
}

CZel67::~CZel67() = default;

void CZel67::initControls()
{
    const bool on = m_nTGK67 & 0x01;
    setChecked(button("1054"), on);
    setEnabled({button("1055"), button("1056")}, on);
    // The same condition as in the handler of 1054; the two have to be changed together.
    combo("1060")->setEnabled(on && m_nRDK67_2 == 2);
    showRadio(m_nRDK67_2, {button("1055"), button("1056")});
    // Offers the frozen layers, and has to come before the stored name is placed.
    pages::FillChoiceList(combo("1060"), m_arrFrozenLayers, true);
    pages::PlaceChoice(combo("1060"), m_strCL1K67_1);
}

void CZel67::CopyFrom(const SConversionSettings& s)
{
    m_nTGK67 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page67));
    m_nRDK67_2 = s.m_nRDK67_2;
    m_strCL1K67_1 = s.m_strCL1K67_1;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel67::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page67, m_nTGK67);
    s.m_nRDK67_2 = m_nRDK67_2;
    s.m_strCL1K67_1 = m_strCL1K67_1;
}
