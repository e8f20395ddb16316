// CZel41 " Text&stile": all texts onto STANDARD or one chosen style, the fonts of all text styles
// replaced by one font file, big fonts replaced by one file or removed.
#include "pages/czel41.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "helpers/gui_helpers.h"
#include "pages/choice_list.h"
#include "pages/choosers.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel41.h"

// Three sets of data meet here: the page's own byte m_nTGK41 with its texts, bit 0x100 of the
// Page31 word with three more texts, and the program options for box 1312 and field 1313. The
// first two travel through CopyFrom and CopyTo. The options are changed directly, by the click on
// 1312 and by onOK.
CZel41::CZel41(QWidget* parent) : ToolPage(157, QStringLiteral(" Text&stile"), parent), ui(new Ui::CZel41)
{
    ui->setupUi(this);
    finishSetup(41);
    onClicked("1306", [this] {
        // Leaves the list alone, because 0x02 is already clear and the list disabled while 0x01 is
        // on.
        if (m_nTGK41 & 0x01) {
            m_nTGK41 &= ~0x01;
            setChecked(button("1306"), false);
            return;
        }
        m_nTGK41 = (m_nTGK41 | 0x01) & ~0x02;
        setChecked(button("1307"), false);
        setChecked(button("1306"), true);
        combo("101")->setEnabled(false);
    });
    onClicked("1307", [this] {
        if (m_nTGK41 & 0x02) {
            m_nTGK41 &= ~0x02;
            setChecked(button("1307"), false);
            combo("101")->setEnabled(false);
            return;
        }
        // Sets 0x02 and drops 0x01: 0x01 becomes 0x03 and then 0x02. The list is enabled before it
        // gets the focus, since a disabled widget cannot take it.
        m_nTGK41 = (m_nTGK41 | 0x02) & ~0x01;
        setChecked(button("1306"), false);
        setChecked(button("1307"), true);
        combo("101")->setEnabled(true);
        combo("101")->setFocus(Qt::OtherFocusReason);
    });
    onClicked("1308", [this] { toggleLine(m_nTGK41, 0x04, button("1308"), {edit("1310"), button("1005")}); });
    onClicked("1309", [this] {
        // Only switching 0x08 on clears its opposite 0x10; switching it off leaves both clear.
        if (toggleLine(m_nTGK41, 0x08, button("1309"), {edit("1311"), button("1006")})) {
            m_nTGK41 &= ~0x10;
            setChecked(button("1063"), false);
        }
    });
    onClicked("1063", [this] {
        if (m_nTGK41 & 0x10) {
            m_nTGK41 &= ~0x10;
            setChecked(button("1063"), false);
            return;
        }
        // From 0x08 this gives 0x18 and then 0x10. The file field and its button belong to 0x08,
        // so they are disabled along with it.
        m_nTGK41 = (m_nTGK41 | 0x10) & ~0x08;
        setChecked(button("1309"), false);
        setChecked(button("1063"), true);
        setEnabled({edit("1311"), button("1006")}, false);
    });
    QComboBox* styles = combo("101");
    connect(styles, &QComboBox::activated, this, [this, styles](int index) { m_strCL1K41_1 = styles->itemText(index); });
    // lineEdit() is null for a list that is not editable, so 101 has to be editable by now.
    // textEdited reports only typing by the user, so texts set by the program do not come through
    // here.
    connect(styles->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_strCL1K41_1 = text; });
    copyOnFocusOut(styles, &m_strCL1K41_1);
    copyOnFocusOut(edit("1310"), &m_strEBK41_2);
    copyOnFocusOut(edit("1311"), &m_strEBK41_3);
    onClicked("1005", [this] { chooseFont("1310", &m_strEBK41_2); });
    onClicked("1006", [this] { chooseFont("1311", &m_strEBK41_3); });
    // The hidden DIN group and the hidden text-to-geometry group.
    onClicked("1011", [this] {
        toggleLine(m_wTGK31, 0x100, button("1011"), {combo("1062"), edit("1069"), edit("1009")});
    });
    copyOnFocusOut(combo("1062"), &m_strCL1K31_9);
    copyNumberOnFocusOut(edit("1069"), &m_strCL1K31_10);
    copyOnFocusOut(edit("1009"), &m_strTGK31_10);
    onClicked("1312", [this] {
        // The state is taken from the box and written to the options at once, not held in a member
        // until CopyTo.
        const bool on = button("1312")->isChecked();
        settings::programOptions().m_b2008_EXPLODETEXTWITHFONT = on;
        setEnabled({edit("1313"), button("1007")}, on);
    });
    // There is no member for this field; onOK reads its text directly.
    onClicked("1007", [this] { chooseFont("1313", nullptr); });
}

CZel41::~CZel41() = default;

// Puts the chosen file's name into the field and, if member is not null, into the member too.
// Cancelling the dialog leaves both as they were, but the current folder has already been changed
// by then.
void CZel41::chooseFont(const char* field, QString* member)
{
    // The dialog starts in the program folder, which stays the current folder afterwards.
    SetCurrentFolder(GetProgramFolder());
    const auto chosen = pages::ChooseOpenFile(
        this, QStringLiteral("Wähle Font"),
        QStringLiteral("Fontdatei ( *.shx ) (*.shx);;Fontdatei (*.pfb) (*.pfb);;Fontdatei (*.ttf) (*.ttf)"));
    if (!chosen)
        return;
    const QString name = GetFileNameWithExtension(*chosen);
    edit(field)->setText(name);
    // The member is set here because the copying on focus loss is tied to the user leaving the
    // field, which need not happen after a choice in the dialog.
    if (member)
        *member = name;
}

void CZel41::initControls()
{
    setChecked(button("1306"), m_nTGK41 & 0x01);
    if (m_nTGK41 & 0x01)
        combo("101")->setEnabled(false);
    // Run after the check of 0x01, so bit 0x02 has the last word on whether the list can be used.
    showLine(m_nTGK41 & 0x02, button("1307"), {combo("101")});
    showLine(m_nTGK41 & 0x04, button("1308"), {edit("1310"), button("1005")});
    showLine(m_nTGK41 & 0x08, button("1309"), {edit("1311"), button("1006")});
    if (m_nTGK41 & 0x10) {
        setChecked(button("1063"), true);
        edit("1311")->setEnabled(false);
    }
    edit("1310")->setText(m_strEBK41_2);
    edit("1311")->setText(m_strEBK41_3);
    pages::FillChoiceList(combo("101"), m_arrStyles, true);
    pages::PlaceChoice(combo("101"), m_strCL1K41_1);

    QComboBox* unit = combo("1062");
    pages::FillChoiceList(unit, {QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m")}, false);
    // An empty unit becomes "mm" in the member as well as in the list, so a later CopyTo stores
    // "mm" even if the user changes nothing.
    if (m_strCL1K31_9.isEmpty())
        m_strCL1K31_9 = QStringLiteral("mm");
    pages::PlaceChoice(unit, m_strCL1K31_9);
    edit("1069")->setText(m_strCL1K31_10);
    edit("1009")->setText(m_strTGK31_10);
    showLine(m_wTGK31 & 0x100, button("1011"), {unit, edit("1069"), edit("1009")});

    const settings::ProgramOptions& o = settings::programOptions();
    // Filled even when the option is off, because onOK writes the field back in either case; an
    // empty field would erase the stored font name.
    edit("1313")->setText(o.m_str2008_STR_EXPLODETEXTWITHFONT);
    showLine(o.m_b2008_EXPLODETEXTWITHFONT, button("1312"), {edit("1313"), button("1007")});
}

void CZel41::onOK()
{
    // The field was filled from the option, so the option keeps its value unless changed.
    settings::programOptions().m_str2008_STR_EXPLODETEXTWITHFONT = edit("1313")->text();
}

void CZel41::CopyFrom(const SConversionSettings& s)
{
    m_nTGK41 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page41));
    m_strEBK41_2 = s.m_strEBK41_2;
    m_strEBK41_3 = s.m_strEBK41_3;
    m_strCL1K41_1 = s.m_strCL1K41_1;
    // The whole word is loaded, with the eight line bits of CZel31 in it, though this page changes
    // only 0x100.
    m_wTGK31 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page31));
    m_strCL1K31_9 = s.m_strCL1K31_9;
    m_strCL1K31_10 = s.m_strCL1K31_10;
    m_strTGK31_10 = s.m_strTGK31_10;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel41::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page41, m_nTGK41);
    s.m_strEBK41_2 = m_strEBK41_2;
    s.m_strEBK41_3 = m_strEBK41_3;
    s.m_strCL1K41_1 = m_strCL1K41_1;
    // The mask limits the write to 0x100. The low eight bits are left to CZel31, whose own mask is
    // 0xFF, so neither page puts back an older copy of the other's bits.
    pages::SetFlagWord(s, pages::FlagWord::Page31, m_wTGK31, 0x100);
    s.m_strCL1K31_9 = m_strCL1K31_9;
    s.m_strCL1K31_10 = m_strCL1K31_10;
    s.m_strTGK31_10 = m_strTGK31_10;
}
