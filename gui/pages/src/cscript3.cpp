// "CAD Anwender-Scripts": the user's own script files run when a drawing is opened and at the
// end, and a prototype drawing (page 30): six pairs of a switch and a path.
#include "pages/cscript3.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

#include "helpers/gui_helpers.h"
#include "pages/choosers.h"
#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "ui_cscript3.h"

namespace {

// One line of the page: the numbers of its switch, path field and button, followed by the texts
// for the file chooser.
struct ScriptPair {
    int box;
    int field;
    int button;
    const char* title;
    const char* filter;
    const char* extension;
    bool startFolder;  // the member's folder (or [IDC_EBK27_2]) is made current first
};
// The position of a row is its key: row n goes with bit 1 << n, m_strEBK30[n] and kTexts[n]. The
// control numbers don't rise in step: row 4 is box 1007 with bit 0x10 and m_strEBK30_22, row 5 is
// box 1005. Moving a row would attach its controls to another setting.
constexpr ScriptPair kPairs[6] = {
    {1000, 1006, 1015, "Script laden", "Scriptdatei  ( *.scr ) (*.scr)", "scr", true},
    {1001, 1008, 1016, "Script laden", "Scriptdatei  ( *.scr ) (*.scr)", "scr", true},
    {1002, 1009, 1017, "AutoCAD-Anwendung für die Pelvor-Einstellungen laden", "", "", false},
    {1003, 1010, 1018, "DWG-, DWT-Prototypdatei laden",
     "DWG- und DXF-Zeichnungen (*.dwg *.dxf);;DWG-Zeichnungen (*.dwg);;DXF-Zeichnungen (*.dxf)", "", false},
    {1007, 1012, 1020, "Script laden", "Scriptdatei  ( *.scr ) (*.scr)", "scr", true},
    {1005, 1011, 1019, "Script laden", "Pelvor Einstellugen  ( *.t14 ) (*.t14)", "t14", true},
};

using S = SConversionSettings;
// Same order as kPairs and as the bits of page 30, so that a switch and its path stay together.
constexpr QString S::*kTexts[6] = {&S::m_strEBK30_11, &S::m_strEBK30_12, &S::m_strEBK30_13,
                                   &S::m_strEBK30_21, &S::m_strEBK30_22, &S::m_strEBK30_23};

}  // namespace

CScript3::CScript3(QWidget* parent)
    : ToolPage(179, QStringLiteral("CAD Anwender-Scripts"), parent), ui(std::make_unique<Ui::CScript3>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    // The fields of the three groups start at one edge: each box takes the widest box's width.
    const std::array<QCheckBox*, 5> boxes{ui->c1000, ui->c1003, ui->c1007, ui->c1002, ui->c1005};
    // Measured after setupUi, once the boxes have their texts. A minimum width is set, so the
    // layout may still make them wider.
    int widest = 0;
    for (const QCheckBox* box : boxes)
        widest = std::max(widest, box->sizeHint().width());
    for (QCheckBox* box : boxes)
        box->setMinimumWidth(widest);
    finishSetup();
    for (int pair = 0; pair < 6; ++pair) {
        // The handlers below capture the pair number and the widgets, not this reference;
        // OnChooseFile looks the row up again.
        const ScriptPair& p = kPairs[pair];
        QAbstractButton* box = button(QByteArray::number(p.box).constData());
        QWidget* field = edit(QByteArray::number(p.field).constData());
        QWidget* choose = button(QByteArray::number(p.button).constData());
        bindText(edit(QByteArray::number(p.field).constData()), &m_strEBK30[std::size_t(pair)]);
        // The number text is a temporary that lasts until the end of the statement, so its pointer
        // is good for the call itself only.
        onClicked(QByteArray::number(p.box).constData(),
                  [this, pair, box, field, choose] { toggleLine(m_nTGK30, 1u << pair, box, {field, choose}); });
        onClicked(QByteArray::number(p.button).constData(), [this, pair] { OnChooseFile(pair); });
    }
}

CScript3::~CScript3() = default;

void CScript3::CopyFrom(const SConversionSettings& settings)
{
    // The page has six switches, so its word fits into eight bits.
    m_nTGK30 = quint8(pages::GetConfigWord(settings, pages::ConfigWord::Page30));
    for (int i = 0; i < 6; ++i)
        m_strEBK30[std::size_t(i)] = settings.*kTexts[i];
    // Read only as a fallback start folder for the choosers; CopyTo doesn't write it back.
    m_strEBK27_2 = settings.m_strEBK27_2;
}

void CScript3::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page30, m_nTGK30);
    for (int i = 0; i < 6; ++i)
        settings.*kTexts[i] = m_strEBK30[std::size_t(i)];
}

void CScript3::initControls()
{
    for (int pair = 0; pair < 6; ++pair) {
        const ScriptPair& p = kPairs[pair];
        // The bit decides the state of the whole line: the box, its path field and its button.
        showLine(m_nTGK30 & (1u << pair), button(QByteArray::number(p.box).constData()),
                 {edit(QByteArray::number(p.field).constData()), button(QByteArray::number(p.button).constData())});
    }
}

void CScript3::OnChooseFile(int pair)
{
    const ScriptPair& p = kPairs[pair];
    // A reference, so a chosen path lands directly in the member that CopyTo stores.
    QString& member = m_strEBK30[std::size_t(pair)];
    // No start folder is handed to the chooser below, so the dialog starts from the current one.
    // It is set to the member's path or, if that is empty, to m_strEBK27_2. Rows without the flag
    // leave the current folder alone.
    if (p.startFolder)
        SetCurrentFolder(member.isEmpty() ? m_strEBK27_2 : member);
    // The titles hold umlauts and are read as UTF-8. A cancelled dialog gives no value, and the
    // old path stays.
    if (const auto chosen = pages::ChooseOpenFile(this, QString::fromUtf8(p.title), QString::fromUtf8(p.filter),
                                                  QString::fromLatin1(p.extension)))
        member = *chosen;
    // Chosen or not, every field shows its member again.
    ToolPage::exchange(false);
}
