// CZel36 "Linienarten": the layer's linetype for linetype by layer, or one selected linetype for
// all linetypes or all but CONTINUOUS.
#include "pages/czel36.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "pages/choice_list.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel36.h"

// Bits 0x01 and 0x02 exclude each other, and the linetype list with its three radio buttons
// belongs to 0x02 alone. Each handler therefore updates the bits, both boxes and the state of
// these controls in one go.
CZel36::CZel36(QWidget* parent) : ToolPage(154, QStringLiteral("Linienarten"), parent), ui(new Ui::CZel36)
{
    ui->setupUi(this);
    finishSetup(36);
    pages::MakeUpperCase(combo("1011"));
    onClicked("1203", [this] {
        // Switching 0x01 off needs no enableChoice: 0x02 is already clear while 0x01 is on, so the
        // choice is disabled anyway.
        if (m_nTGK36 & 0x01) {
            m_nTGK36 &= ~0x01;
            setChecked(button("1203"), false);
            return;
        }
        // Sets one bit and clears the other in one step: 0x02 becomes 0x03 and then 0x01.
        m_nTGK36 = (m_nTGK36 | 0x01) & ~0x02;
        setChecked(button("1203"), true);
        setChecked(button("1204"), false);
        enableChoice(false);
    });
    onClicked("1204", [this] {
        if (m_nTGK36 & 0x02) {
            m_nTGK36 &= ~0x02;
            setChecked(button("1204"), false);
            enableChoice(false);
            return;
        }
        m_nTGK36 = (m_nTGK36 | 0x02) & ~0x01;
        setChecked(button("1204"), true);
        setChecked(button("1203"), false);
        enableChoice(true);
    });
    // The values 1 to 3 follow the order of the buttons given to showRadio in initControls.
    onClicked("1205", [this] { m_nRDK36 = 1; });
    onClicked("1206", [this] { m_nRDK36 = 2; });
    onClicked("1207", [this] { m_nRDK36 = 3; });
    // The signal activated comes only from a choice by the user, so filling the list in
    // initControls does not overwrite the member.
    connect(combo("1011"), &QComboBox::activated, this, [this](int index) {
        m_strCL1K36_1 = combo("1011")->itemText(index);
        combo("1011")->setEditText(m_strCL1K36_1);
    });
    // Catches a text that was typed instead of picked from the list.
    copyOnFocusOut(combo("1011"), &m_strCL1K36_1);
}

CZel36::~CZel36() = default;

void CZel36::enableChoice(bool on)
{
    setEnabled({combo("1011"), button("1205"), button("1206"), button("1207")}, on);
}

void CZel36::initControls()
{
    setChecked(button("1203"), m_nTGK36 & 0x01);
    if (m_nTGK36 & 0x01)
        enableChoice(false);
    setChecked(button("1204"), m_nTGK36 & 0x02);
    // The last call decides: the choice can be used exactly when 0x02 is set.
    enableChoice(m_nTGK36 & 0x02);
    showRadio(m_nRDK36, {button("1205"), button("1206"), button("1207")});
    pages::FillChoiceList(combo("1011"), m_arrLinetypes, true);
    pages::PlaceChoice(combo("1011"), m_strCL1K36_1);
}

void CZel36::CopyFrom(const SConversionSettings& s)
{
    m_nTGK36 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page36));
    m_nRDK36 = s.m_nRDK36;
    m_strCL1K36_1 = s.m_strCL1K36_1;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel36::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page36, m_nTGK36);
    // Number and name are saved even with 0x02 off, so the last choice survives being switched
    // off.
    s.m_nRDK36 = m_nRDK36;
    s.m_strCL1K36_1 = m_strCL1K36_1;
}
