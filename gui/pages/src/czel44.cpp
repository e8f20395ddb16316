// CZel44 " &Texte 1": text widths and heights, shifts, insertion points, over- and underlined
// texts, umlauts, and two program-wide text options.
#include "pages/czel44.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel44.h"

namespace {

// Edits one 16-bit flag word, four numbers and a unit choice for texts. CopyFrom loads them into
// members, initControls shows them, the click handlers change the members and CopyTo writes them
// back. The two tables tie a button to its bit, and both the constructor and initControls walk
// them, so each pairing is stated once. The options behind 1011 and 1018 leave this path: their
// handlers write straight to the program-wide options and show them again.
struct Line {
    const char* check;
    quint16 bit;
    const char* field;
};
constexpr Line kLines[] = {{"1015", 0x01, "1016"}, {"1008", 0x02, "1017"}, {"1314", 0x04, "1000"}, {"1315", 0x08, "1001"}};
struct Box {
    const char* check;
    quint16 bit;
};
constexpr Box kBoxes[] = {{"1007", 0x10}, {"1002", 0x20}, {"1006", 0x40}, {"1009", 0x80}, {"1010", 0x100}};

}  // namespace

CZel44::CZel44(QWidget* parent) : ToolPage(159, QStringLiteral(" &Texte 1"), parent), ui(new Ui::CZel44)
{
    ui->setupUi(this);
    finishSetup(44);
    // Ties each number field to the member that CopyTo stores. kLines names the same four ids next
    // to their switches, so a changed id has to be changed in both places.
    bindNumber(edit("1016"), &m_strEBK44_11);
    bindNumber(edit("1017"), &m_strEBK44_12);
    bindNumber(edit("1000"), &m_strEBK44_21);
    bindNumber(edit("1001"), &m_strEBK44_22);
    // Each handler keeps its own copy of the row, so it does not depend on the loop variable when
    // the click comes later.
    for (const Line& line : kLines)
        onClicked(line.check, [this, line] {
            toggleLine(m_wTGK44, line.bit, button(line.check), {edit(line.field)});
            // Only the two shift switches look at the unit again.
            if (line.bit == 0x04 || line.bit == 0x08)
                enableUnit();
        });
    for (const Box& box : kBoxes)
        onClicked(box.check, [this, box] { toggleBit(m_wTGK44, box.bit, button(box.check)); });
    onClicked("1316", [this] {
        m_nRDK44 = 1;
        showRadio(1, {button("1316"), button("1317")});
    });
    onClicked("1317", [this] {
        m_nRDK44 = 2;
        showRadio(2, {button("1316"), button("1317")});
    });
    // Program-wide, at once: a Cancel of the sheet does not undo them.
    onClicked("1011", [this] {
        settings::programOptions().m_b2008_KURSIVAUFNULL = button("1011")->isChecked();
        showProgramOptions();
    });
    onClicked("1018", [this] {
        settings::programOptions().m_b2008_TEXTBREITEAUFNULL = button("1018")->isChecked();
        showProgramOptions();
    });
}

CZel44::~CZel44() = default;

// The test is on the whole word, not on the two shift bits: a word of 0x10, set by box 1007 alone,
// also enables the pair when the page is shown.
void CZel44::enableUnit() { setEnabled({button("1316"), button("1317")}, m_wTGK44 != 0); }

void CZel44::showProgramOptions()
{
    setChecked(button("1011"), settings::programOptions().m_b2008_KURSIVAUFNULL);
    setChecked(button("1018"), settings::programOptions().m_b2008_TEXTBREITEAUFNULL);
}

void CZel44::initControls()
{
    for (const Line& line : kLines)
        showLine(m_wTGK44 & line.bit, button(line.check), {edit(line.field)});
    for (const Box& box : kBoxes)
        setChecked(button(box.check), m_wTGK44 & box.bit);
    // Any unit but 1 shows the drawing unit; the value stays until a button is clicked.
    showRadio(m_nRDK44 == 1 ? 1 : 2, {button("1316"), button("1317")});
    enableUnit();
    showProgramOptions();
}

void CZel44::CopyFrom(const SConversionSettings& s)
{
    // The highest bit in the tables is 0x100, so the word needs 16 bits; cut to eight, the state
    // of box 1010 would be lost.
    m_wTGK44 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page44));
    m_strEBK44_11 = s.m_strEBK44_11;
    m_strEBK44_12 = s.m_strEBK44_12;
    m_strEBK44_21 = s.m_strEBK44_21;
    m_strEBK44_22 = s.m_strEBK44_22;
    m_nRDK44 = s.m_nRDK44;
    // Read only: CopyTo does not write m_nRDK26_2 back.
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel44::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page44, m_wTGK44);
    s.m_strEBK44_11 = m_strEBK44_11;
    s.m_strEBK44_12 = m_strEBK44_12;
    s.m_strEBK44_21 = m_strEBK44_21;
    s.m_strEBK44_22 = m_strEBK44_22;
    s.m_nRDK44 = m_nRDK44;
}
