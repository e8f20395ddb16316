// The page of the text and special-character table: the rows (old text, new text in the bracket
// notation), their row editor, *.asc files, presets and the scope switches.
#include "tables/czel72.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/messages.h"
#include "settings/settings_globals.h"
#include "tables/canwendung.h"
#include "tables/character_lists.h"
#include "widgets/control_ids.h"
#include "tables/czel72vorschlag.h"
#include "tables/czel91.h"
#include "tables/manual_topics.h"
#include "tables/tab_stop_list.h"
#include "tables/table_file_messages.h"
#include "tables/text_table_file.h"
#include "ui_czel72.h"

using namespace norvane::tables;

namespace {

// Shown below the last row; its list index equals the number of rows, which is how OnEdit
// recognises it.
const QString kEndLine = QStringLiteral("<...End>");

}  // namespace

// Connects the page to m_arrOldTexts and m_arrNewTexts, which belong together by index. Row
// commands change both, set m_iCurrentRow and call FillRowList, which rebuilds the list and
// selects that row.
CZel72::CZel72(QWidget* parent)
    : PropertyPage(QStringLiteral("Umwandlung von &Texten und Sonderzeichen "), parent), ui_(std::make_unique<Ui::CZel72>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_strProgramFolder = g_szProgramFolder;
    m_strTempFolder = g_strTempFolder;
    // Default file chooser, kept in a member so that it can be replaced. OnLoad and OnSave treat
    // an empty path as cancelled.
    m_fnChooseFile = [this](bool save) {
        const QString folder = m_strUserTablesFolder.isEmpty() ? m_strProgramFolder : m_strUserTablesFolder;
        const QString filter = QStringLiteral("Dateiliste ( *.asc) (*.asc)");
        QString path = save ? QFileDialog::getSaveFileName(this, QStringLiteral("Tabelle speichern"), folder, filter)
                            : QFileDialog::getOpenFileName(this, QStringLiteral("Datei laden"), folder, filter);
        // The extension is added only when none was typed: "umlaut" becomes "umlaut.asc", while
        // "umlaut.txt" stays.
        if (save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".asc");
        return path;
    };
    connect(ui_->c1164, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(ui_->c1164, &QListWidget::itemSelectionChanged, this, &CZel72::UpdateRowButtons);
    connect(ui_->c1349, &QPushButton::clicked, this, &CZel72::OnNew);
    connect(ui_->c1348, &QPushButton::clicked, this, &CZel72::OnInsert);
    connect(ui_->c1350, &QPushButton::clicked, this, &CZel72::OnEdit);
    connect(ui_->c1517, &QPushButton::clicked, this, &CZel72::OnCopy);
    connect(ui_->c1352, &QPushButton::clicked, this, &CZel72::OnDelete);
    connect(ui_->c1357, &QPushButton::clicked, this, &CZel72::OnDeleteAll);
    connect(ui_->c1346, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(ui_->c1347, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(ui_->c1354, &QPushButton::clicked, this, &CZel72::OnLoad);
    connect(ui_->c1353, &QPushButton::clicked, this, &CZel72::OnSave);
    connect(ui_->c1060, &QComboBox::activated, this, &CZel72::OnPreset);
    connect(ui_->c1061, &QPushButton::clicked, this, &CZel72::OnProposal);
    connect(ui_->c1073, &QPushButton::clicked, this, &CZel72::OnScope);
    connect(ui_->c1356, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 70, false); });
    connect(ui_->c1358, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 70, true); });
    // The check boxes 1228 to 1234 stand for bits 0 to 6. A click flips its bit: scope 5 becomes 7
    // after a click on bit 1. This is right only while the boxes show m_byScope, which initPage
    // sets up.
    for (int bit = 0; bit < 7; ++bit)
        connect(findChild<QCheckBox*>(QString::number(1228 + bit)), &QCheckBox::clicked, this,
                [this, bit] { m_byScope ^= quint8(1 << bit); });
}

CZel72::~CZel72() = default;

void CZel72::initPage()
{
    SetListTabStops(ui_->c1164, {180});
    m_iCurrentRow = 0;
    FillRowList();
    UpdateRowButtons();
    // Bit 0x04 of the configuration switches turns the proposal button off.
    ui_->c1061->setEnabled(!(m_byConfigSwitches & 0x04));
    // setChecked does not emit clicked, so showing the bits here does not flip them in m_byScope.
    for (int bit = 0; bit < 7; ++bit)
        findChild<QCheckBox*>(QString::number(1228 + bit))->setChecked(m_byScope & (1 << bit));
    BuildPresetList();
}

// The file name only travels to the display; m_strTableFile is set by loading and saving.
bool CZel72::exchange(bool toMembers)
{
    if (!toMembers)
        ui_->c1165->setText(m_strTableFile);
    return true;
}

QString CZel72::RowLine(const QString& oldText, const QString& newText)
{
    // Texts of 44 characters or more are cut to 41 and three dots, 44 in all; 43 characters are
    // shown whole. The stored text is not touched.
    const QString shown = oldText.size() >= 44 ? oldText.left(41) + QStringLiteral("...") : oldText;
    return shown + u'\t' + newText;
}

// Signals are not blocked, so the selection at the end runs UpdateRowButtons. Both arrays must
// therefore have their new contents before this is called.
void CZel72::FillRowList()
{
    QListWidget* list = ui_->c1164;
    list->clear();
    for (qsizetype i = 0; i < m_arrOldTexts.size(); ++i)
        list->addItem(RowLine(m_arrOldTexts[i], m_arrNewTexts.value(i)));
    list->addItem(kEndLine);
    // Comes after the end line is added, so that in an empty table index 0 selects that line.
    select(m_iCurrentRow);
}

void CZel72::select(int line)
{
    QListWidget* list = ui_->c1164;
    // An index outside the list is ignored and leaves the selection as it is.
    if (line < 0 || line >= list->count())
        return;
    list->setCurrentRow(line);
    // selectedRow reads the selection and not the current item, so the line is also marked as
    // selected explicitly.
    list->item(line)->setSelected(true);
}

// Gives -1 without a selection and the number of rows for the end line, so callers must check
// before using it as an array index.
int CZel72::selectedRow() const
{
    const QList<QListWidgetItem*> selected = ui_->c1164->selectedItems();
    return selected.isEmpty() ? -1 : ui_->c1164->row(selected.first());
}

void CZel72::UpdateRowButtons()
{
    const bool rows = !m_arrOldTexts.isEmpty();
    for (QPushButton* button : {ui_->c1517, ui_->c1352, ui_->c1357, ui_->c1350})
        button->setEnabled(rows);
    // This select emits the selection signal and so enters this method again; the inner call finds
    // a selection and goes no deeper.
    if (selectedRow() < 0)
        select(0);
    const int line = selectedRow();
    ui_->c1347->setEnabled(rows && line < m_arrOldTexts.size() - 1);
    ui_->c1346->setEnabled(rows && line > 0);
}

// FillRowList selects the appended row, which is how OnEdit knows what to edit. If the editor is
// cancelled, the empty row stays.
void CZel72::OnNew()
{
    m_arrOldTexts << QString();
    m_arrNewTexts << QString();
    m_iCurrentRow = int(m_arrOldTexts.size()) - 1;
    FillRowList();
    OnEdit();
}

void CZel72::OnInsert()
{
    int at = selectedRow();
    // Without rows or a selection the new row goes to the top. On the end line the index equals
    // the number of rows, so inserting there appends.
    if (m_arrOldTexts.isEmpty() || at < 0)
        at = 0;
    m_arrOldTexts.insert(at, QString());
    m_arrNewTexts.insert(at, QString());
    m_iCurrentRow = at;
    FillRowList();
    OnEdit();
}

void CZel72::OnEdit()
{
    int row = selectedRow();
    // No rows, or the end line selected: OnNew appends a row and calls back with it selected, so
    // the second pass goes on to the editor.
    if (m_arrOldTexts.isEmpty() || row == m_arrOldTexts.size()) {
        OnNew();
        return;
    }
    if (row < 0) {
        row = 0;
        select(0);
    }
    CZel91 editor(this);
    // These are working copies; the page's own arrays change only on acceptance.
    editor.m_arrOldTexts = m_arrOldTexts;
    editor.m_arrNewTexts = m_arrNewTexts;
    editor.m_iCurrentRow = row;
    editor.m_strOldText = m_arrOldTexts[row];
    editor.m_strNewText = m_arrNewTexts[row];
    editor.m_arrSpecialChars = m_arrSpecialChars;
    editor.m_arrFonts = m_arrFonts;
    editor.m_byConfigSwitches = m_byConfigSwitches;
    editor.m_byUmlautSwitches = m_byUmlautSwitches;
    editor.m_bySourceCodeSet = m_bySourceCodeSet;
    editor.m_byTargetCodeSet = m_byTargetCodeSet;
    editor.m_strProgramFolder = m_strProgramFolder;
    editor.m_strTempFolder = m_strTempFolder;
    // Gives connected slots a chance to reach the filled editor before exec blocks.
    emit editorOpening(&editor);
    if (editor.exec() == QDialog::Accepted) {
        // The editor may have moved to another row, so its two texts are stored at its own index,
        // in its own arrays, before these replace the page's arrays.
        editor.m_arrOldTexts[editor.m_iCurrentRow] = editor.m_strOldText;
        editor.m_arrNewTexts[editor.m_iCurrentRow] = editor.m_strNewText;
        m_arrOldTexts = editor.m_arrOldTexts;
        m_arrNewTexts = editor.m_arrNewTexts;
        m_iCurrentRow = editor.m_iCurrentRow;
    } else {
        m_iCurrentRow = row;
    }
    FillRowList();
    UpdateRowButtons();
}

void CZel72::OnCopy()
{
    const int row = selectedRow();
    // Also turns away the end line, whose index is one past the last row.
    if (row < 0 || row >= m_arrOldTexts.size())
        return;
    m_arrOldTexts.insert(row + 1, m_arrOldTexts[row]);
    m_arrNewTexts.insert(row + 1, m_arrNewTexts[row]);
    m_iCurrentRow = row + 1;
    FillRowList();
    UpdateRowButtons();
}

void CZel72::OnDelete()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_arrOldTexts.size())
        return;
    m_arrOldTexts.removeAt(row);
    m_arrNewTexts.removeAt(row);
    // Keeps the selection in place, or takes the new last row: of three rows, deleting index 2
    // gives min(2, 1) = 1. An empty table uses 0, the end line.
    m_iCurrentRow = m_arrOldTexts.isEmpty() ? 0 : std::min(row, int(m_arrOldTexts.size()) - 1);
    FillRowList();
    UpdateRowButtons();
}

void CZel72::OnDeleteAll()
{
    if (platform::showMessage(QStringLiteral("Soll wirklich die ganze Tabelle gelöscht werden?"), QString(),
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    m_arrOldTexts.clear();
    m_arrNewTexts.clear();
    m_iCurrentRow = 0;
    FillRowList();
    UpdateRowButtons();
}

// step is -1 for up and 1 for down. Both the row and its neighbour must be real rows: row 0 with
// -1 gives -1 and is ignored, and the last row cannot change places with the end line.
void CZel72::OnMove(int step)
{
    const int row = selectedRow();
    const int other = row + step;
    if (row < 0 || row >= m_arrOldTexts.size() || other < 0 || other >= m_arrOldTexts.size())
        return;
    m_arrOldTexts.swapItemsAt(row, other);
    m_arrNewTexts.swapItemsAt(row, other);
    m_iCurrentRow = other;
    FillRowList();
    UpdateRowButtons();
}

void CZel72::LoadTable(const QString& path)
{
    m_strTableFile = path;
    ui_->c1165->setText(path);
    // The reader works directly on the page's arrays, so the list is rebuilt afterwards; the
    // report on the result comes before that.
    ReportTableRead(ReadTextTableFile(path, m_arrOldTexts, m_arrNewTexts), path);
    FillRowList();
    UpdateRowButtons();
}

bool CZel72::SaveTable(const QString& path)
{
    if (!WriteTextTableFile(path, m_arrOldTexts, m_arrNewTexts)) {
        // The table stays unsaved: the user must know, and the page keeps the name it had.
        ReportTableNotSaved(path);
        return false;
    }
    // The new name is taken over only once the file has been written.
    m_strTableFile = path;
    ui_->c1165->setText(path);
    return true;
}

void CZel72::OnLoad()
{
    const QString path = m_fnChooseFile(false);
    if (!path.isEmpty())
        LoadTable(path);
}

void CZel72::OnSave()
{
    const QString path = m_fnChooseFile(true);
    if (!path.isEmpty())
        SaveTable(path);
}

void CZel72::BuildPresetList()
{
    m_arrPresets = ListPresets(PresetFolders(m_strProgramFolder, m_strUserTablesFolder), QStringLiteral("ASC"),
                               QStringLiteral("TRANSLATE_"));
    ui_->c1060->clear();
    // The prompt is added apart from the titles and stays first, so index 0 can select it below.
    ui_->c1060->addItem(QString::fromUtf16(kPresetPrompt));
    ui_->c1060->addItems(PresetTitles(m_arrPresets));
    // Changing the index from code does not emit activated, so no preset is loaded here.
    ui_->c1060->setCurrentIndex(0);
}

void CZel72::OnPreset()
{
    m_strPreset = ui_->c1060->currentText();
    // The prompt matches no preset, so choosing it leaves the table alone.
    if (const DAT* preset = FindPreset(m_arrPresets, m_strPreset))
        LoadTable(preset->path);
}

// Pairs the codes of both sets by position and writes each as "($n)": codes 132 and 228 give
// "($132)" and "($228)". Positions with equal codes need no conversion and are left out, so equal
// sets give no rows. An empty code list gives empty texts on its side; a list that is not empty
// must hold at least seven codes.
QList<QPair<QString, QString>> CZel72::ProposalRows(const QString& source, const QString& target)
{
    const QList<int> from = UmlautCodes(CodeSetOfName(source));
    const QList<int> to = UmlautCodes(CodeSetOfName(target));
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 7; ++i) {
        const QString a = from.isEmpty() ? QString() : QStringLiteral("($%1)").arg(from[i]);
        const QString b = to.isEmpty() ? QString() : QStringLiteral("($%1)").arg(to[i]);
        if (a != b)
            rows.append({a, b});
    }
    return rows;
}

void CZel72::OnProposal()
{
    CZel72Vorschlag dialog(this);
    emit proposalOpening(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The proposed rows go below the existing ones. m_iCurrentRow is not changed, so the list
    // returns to that row and not to the new ones.
    for (const auto& [oldText, newText] : ProposalRows(dialog.m_strSource, dialog.m_strTarget)) {
        m_arrOldTexts << oldText;
        m_arrNewTexts << newText;
    }
    FillRowList();
    UpdateRowButtons();
}

void CZel72::OnScope()
{
    CAnwendung dialog(m_byScope, this);
    emit scopeOpening(&dialog);
    // The dialog receives the scope by its constructor, and its value is taken over only on
    // acceptance.
    if (dialog.exec() == QDialog::Accepted)
        m_byScope = dialog.m_byScope;
    UpdateRowButtons();
}
