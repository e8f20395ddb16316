// CZel61 " &Headervariable  ": which header variables a conversion changes and to which value
// (LTSCALE, EXTMIN/EXTMAX, TILEMODE, PDMODE, FILLMODE, QTEXTMODE).
#include "pages/czel61.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "helpers/gui_helpers.h"
#include "pages/choice_list.h"
#include "pages/choosers.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel61.h"

namespace {

// A header switch, its pair of radio buttons and its choice.
struct Header {
    const char* check;
    quint8 bit;
    // The handler of off stores 1 in the choice and the handler of on stores 2; refreshControls
    // passes the buttons in the same order.
    const char* off;
    const char* on;
    // A pointer to member lets one loop serve four separate fields: this->*h.choice picks the
    // field of the page at hand.
    quint8 CZel61::*choice;
};
// The rows do not follow the member numbers: 1055 goes with m_nRDK61_3 and 1063 with m_nRDK61_2.
constexpr Header kHeaders[] = {{"1058", 0x04, "1008", "1009", &CZel61::m_nRDK61_1},
                               {"1055", 0x08, "1015", "1016", &CZel61::m_nRDK61_3},
                               {"1063", 0x10, "1010", "1011", &CZel61::m_nRDK61_2},
                               {"1060", 0x20, "1017", "1018", &CZel61::m_nRDK61_4}};

}  // namespace

// Wires the switches, the radio pairs and two buttons, 1013 for fixed values and 1006 for the menu
// file. The handlers change members and control states only; the settings change when CopyTo runs.
CZel61::CZel61(QWidget* parent)
    : ToolPage(166, QStringLiteral(" &Headervariable  "), parent), ui(new Ui::CZel61)
{
    ui->setupUi(this);
    finishSetup(61);
    pages::MakeUpperCase(edit("1005"));
    bindNumber(edit("1005"), &m_strEBK61_1);
    onClicked("1054", [this] { toggleLine(m_nTGK61, 0x01, button("1054"), {edit("1005")}); });
    onClicked("1057", [this] { toggleBit(m_nTGK61, 0x02, button("1057")); });
    for (const Header& h : kHeaders) {
        onClicked(h.check, [this, h] {
            const bool on = toggleBit(m_nTGK61, h.bit, button(h.check));
            // The pair can be used only while its switch is on; the choice itself is kept when the
            // switch goes off.
            setEnabled({button(h.off), button(h.on)}, on);
        });
        onClicked(h.off, [this, h] { this->*h.choice = 1; });
        onClicked(h.on, [this, h] { this->*h.choice = 2; });
    }
    // Sets fixed values and shows them, which marks 1009, 1011, 1016 and 1017. The switch bits in
    // m_nTGK61 are not touched, so the same variables stay selected.
    onClicked("1013", [this] {
        m_nRDK61_1 = 2;
        m_nRDK61_2 = 2;
        m_nRDK61_3 = 2;
        m_nRDK61_4 = 1;
        m_strEBK61_1 = QStringLiteral("1");
        m_strTXK61_1 = QStringLiteral("ACAD");
        refreshControls();
    });
    onClicked("1006", [this] { chooseMenu(); });
}

CZel61::~CZel61() = default;

// Gives the folder of the script program, or programFolder unchanged if no script program is set.
QString CZel61::MenuStartFolder(const QString& scriptProgram, const QString& programFolder)
{
    if (scriptProgram.isEmpty())
        return programFolder;
    // Anything after the first space counts as arguments: "/opt/cad/run -b" is cut to
    // "/opt/cad/run". The program path itself must therefore contain no space.
    const qsizetype space = scriptProgram.indexOf(u' ');
    QString folder = GetDriveAndFolder(space < 0 ? scriptProgram : scriptProgram.left(space));
    // The root keeps its separator; any other folder loses it.
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void CZel61::chooseMenu()
{
    QString programFolder = GetProgramFolder();
    // Trimmed here as well, because MenuStartFolder hands this folder back untouched when the
    // script program is empty.
    if (programFolder.size() > 1 && programFolder.endsWith(u'/'))
        programFolder.chop(1);
    const QString start = MenuStartFolder(m_strEBK27_1, programFolder);
    SetCurrentFolder(start);
    const auto chosen = pages::ChooseOpenFile(this, QStringLiteral("Auswahlmenü"),
                                              QStringLiteral("Menu ( *.mnu) (*.mnu)"), QStringLiteral("mnu"), start);
    // A cancelled dialog yields no value, and the old menu name stays.
    if (chosen)
        m_strTXK61_1 = *chosen;
    refreshControls();
}

// Shows values only and leaves the enabled states alone, so the handler of 1013 and chooseMenu can
// call it at any switch setting.
void CZel61::refreshControls()
{
    for (const Header& h : kHeaders)
        showRadio(this->*h.choice, {button(h.off), button(h.on)});
    edit("1005")->setText(m_strEBK61_1);
    control<QLabel>("1007")->setText(m_strTXK61_1);
}

void CZel61::initControls()
{
    showLine(m_nTGK61 & 0x01, button("1054"), {edit("1005")});
    setChecked(button("1057"), m_nTGK61 & 0x02);
    // Handles the switches and their pairs; which button of a pair is marked follows in
    // refreshControls.
    for (const Header& h : kHeaders)
        showLine(m_nTGK61 & h.bit, button(h.check), {button(h.off), button(h.on)});
    refreshControls();
}

void CZel61::CopyFrom(const SConversionSettings& s)
{
    m_nTGK61 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page61));
    m_nRDK61_1 = s.m_nRDK61_1;
    m_nRDK61_2 = s.m_nRDK61_2;
    m_nRDK61_3 = s.m_nRDK61_3;
    m_nRDK61_4 = s.m_nRDK61_4;
    m_strEBK61_1 = s.m_strEBK61_1;
    m_strTXK61_1 = s.m_strTXK61_1;
    // Needed only as the source of the start folder in chooseMenu; CopyTo does not write it back.
    m_strEBK27_1 = s.m_strEBK27_1;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel61::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page61, m_nTGK61);
    s.m_nRDK61_1 = m_nRDK61_1;
    s.m_nRDK61_2 = m_nRDK61_2;
    s.m_nRDK61_3 = m_nRDK61_3;
    s.m_nRDK61_4 = m_nRDK61_4;
    s.m_strEBK61_1 = m_strEBK61_1;
    s.m_strTXK61_1 = m_strTXK61_1;
}
