// The page of the element-property table: the rows (filter and new properties), their row editor,
// *.tab files and presets.
#include "tables/czel71.h"

#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include "helpers/common_dialogs.h"
#include "helpers/gui_helpers.h"
#include "platform/messages.h"
#include "settings/conversion_settings.h"
#include "settings/settings_globals.h"
#include "widgets/control_ids.h"
#include "tables/czel86.h"
#include "tables/manual_topics.h"
#include "tables/property_table_file.h"
#include "tables/tab_stop_list.h"
#include "ui_czel71.h"

namespace {

// Extra last line of the list with no row behind it: three rows give four items, and the marker
// has index 3. Editing it starts a new row.
const QString kEndMarker = QStringLiteral("<...End>");
constexpr int kTabStop = 180;  // dialog units
constexpr int kHelpTopic = 90;
// Skipped lines named in the message after loading, at most.
constexpr int kSkippedShown = 10;

}  // namespace

// Connects the page to two parallel arrays, m_arrOldRows and m_arrNewRows, where the same index
// means the same row. The row commands change both arrays, set m_iCurrentRow, rebuild the list
// with FillRowList and then refresh the buttons. Keep that order, because the list is only a
// picture of the arrays.
CZel71::CZel71(QWidget* parent)
    : PropertyPage(QStringLiteral("Umwandlung von &Eigenschaften der Elemente"), parent),
      ui_(std::make_unique<Ui::CZel71>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    QListWidget* list = ui_->c1150;
    connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelChangeRows(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnEditRow(); });
    connect(ui_->c1340, &QPushButton::clicked, this, &CZel71::OnEditRow);
    connect(ui_->c1343, &QPushButton::clicked, this, &CZel71::OnNewRow);
    connect(ui_->c1342, &QPushButton::clicked, this, &CZel71::OnInsertRow);
    connect(ui_->c1338, &QPushButton::clicked, this, &CZel71::OnCopyRow);
    connect(ui_->c1339, &QPushButton::clicked, this, &CZel71::OnDeleteRow);
    connect(ui_->c1580, &QPushButton::clicked, this, &CZel71::OnDeleteAll);
    connect(ui_->c1344, &QPushButton::clicked, this, &CZel71::OnRowUp);
    connect(ui_->c1345, &QPushButton::clicked, this, &CZel71::OnRowDown);
    connect(ui_->c1336, &QPushButton::clicked, this, &CZel71::OnLoadTable);
    connect(ui_->c1337, &QPushButton::clicked, this, &CZel71::OnSaveTable);
    connect(ui_->c1060, &QComboBox::textActivated, this, &CZel71::OnSelectPreset);
    connect(ui_->c1335, &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, kHelpTopic, false); });
    connect(ui_->c1346, &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, kHelpTopic, true); });
}

CZel71::~CZel71() = default;

// Pads the new texts with empty strings up to the number of old texts: three old and one new get
// two empty ones. The row commands index both arrays with the same number and rely on this.
void CZel71::CopyFrom(const SConversionSettings& settings)
{
    m_arrOldRows = settings.m_arrLBK71_Old;
    m_arrNewRows = settings.m_arrLBK71_New;
    while (m_arrNewRows.size() < m_arrOldRows.size())
        m_arrNewRows.append(QString());
    m_strTableFile = settings.m_strTXK71_PLIKNAME;
    m_strUserTablesFolder = settings.m_strEBK25_1;
}

// Rows with an empty old text are dropped, among them those left by a cancelled new or inserted
// row. Both lists skip the same index, so the pairs stay together. The user tables folder is only
// read by CopyFrom and is not written back.
void CZel71::CopyTo(SConversionSettings& settings) const
{
    settings.m_arrLBK71_Old.clear();
    settings.m_arrLBK71_New.clear();
    for (qsizetype i = 0; i < m_arrOldRows.size(); ++i) {
        if (m_arrOldRows[i].isEmpty())
            continue;
        settings.m_arrLBK71_Old.append(m_arrOldRows[i]);
        settings.m_arrLBK71_New.append(m_arrNewRows.value(i));
    }
    settings.m_strTXK71_PLIKNAME = m_strTableFile;
}

void CZel71::initPage()
{
    norvane::tables::SetListTabStops(ui_->c1150, {kTabStop});
    // A horizontal dialog unit is a quarter of the average character width. With a scale of 1 and
    // characters 6 pixels wide this gives 180 * 6 / 4 = 270 pixels, which matches the width to the
    // list's tab stop.
    ui_->c1447->setFixedWidth(int(int(kTabStop * DisplayScaleX) * ui_->c1150->fontMetrics().averageCharWidth() / 4.0));
    m_iCurrentRow = 0;
    FillRowList();
    // FillRowList blocks the list's signals, so the selection handler is called by hand.
    OnSelChangeRows();
    BuildPresetList();
    UpdateRowButtons();
}

// Moves only the file name; the rows live in the arrays and need no transfer. It has no failing
// case.
bool CZel71::exchange(bool toMembers)
{
    if (toMembers)
        m_strTableFile = ui_->c1159->text();
    else
        ui_->c1159->setText(m_strTableFile);
    return true;
}

QString CZel71::RowLine(const QString& oldText, const QString& newText)
{
    // Up to 43 characters are shown whole. From 44 on, 41 characters and three dots are shown, so
    // the first column never exceeds 44. Only the list line is cut, not the stored row.
    const QString shown = oldText.size() > 43 ? oldText.left(41) + QStringLiteral("...") : oldText;
    return shown + u'\t' + newText;
}

int CZel71::selectedItem() const { return ui_->c1150->currentRow(); }

// Moves the selection without running OnSelChangeRows, so callers refresh the buttons themselves.
void CZel71::select(int item)
{
    QSignalBlocker block(ui_->c1150);
    ui_->c1150->setCurrentRow(item);
}

void CZel71::FillRowList()
{
    QListWidget* list = ui_->c1150;
    {
        // Clearing and refilling would otherwise report selection changes while the list is only
        // half built.
        QSignalBlocker block(list);
        list->clear();
        for (qsizetype i = 0; i < m_arrOldRows.size(); ++i)
            list->addItem(RowLine(m_arrOldRows[i], m_arrNewRows.value(i)));
        // Set before the end marker is added; an index past the last row, as in an empty table,
        // selects nothing. UpdateRowButtons then moves the selection to item 0.
        list->setCurrentRow(m_iCurrentRow < m_arrOldRows.size() ? m_iCurrentRow : -1);
        list->addItem(kEndMarker);
    }
    ui_->c1159->setText(m_strTableFile);
    UpdateRowButtons();
}

// The item count includes the end marker, so more than one item means at least one row.
void CZel71::UpdateRowButtons()
{
    QListWidget* list = ui_->c1150;
    const int n = list->count();
    const bool rows = n > 1;
    for (QPushButton* b : {ui_->c1338, ui_->c1339, ui_->c1580, ui_->c1340})
        b->setEnabled(rows);
    if (!rows) {
        ui_->c1344->setEnabled(false);
        ui_->c1345->setEnabled(false);
    }
    // Without a selection the first item is taken; in an empty table that is the end marker.
    if (selectedItem() < 0)
        select(0);
    const int s = selectedItem();
    // The last row has index n - 2 and cannot move down: with three rows n is 4, so row 1 may move
    // and row 2 may not.
    ui_->c1345->setEnabled(rows && s < n - 2);
    ui_->c1344->setEnabled(rows && s > 0);
}

void CZel71::OnSelChangeRows()
{
    const int s = selectedItem(), n = ui_->c1150->count();
    ui_->c1345->setEnabled(s >= 0 && s < n - 2);
    ui_->c1344->setEnabled(s > 0);
    UpdateRowButtons();
}

void CZel71::OnRowUp()
{
    const int s = selectedItem(), n = ui_->c1150->count();
    // Excludes the first row, which has no upper neighbour, and the end marker at n - 1, which has
    // no entry in the arrays.
    if (s > 0 && s < n - 1) {
        m_arrOldRows.swapItemsAt(s - 1, s);
        m_arrNewRows.swapItemsAt(s - 1, s);
        m_iCurrentRow = s - 1;
        FillRowList();
        select(s - 1);
    }
    UpdateRowButtons();
}

void CZel71::OnRowDown()
{
    const int s = selectedItem(), n = ui_->c1150->count();
    // Stops before the last row at n - 2, so s + 1 is still a row and not the end marker.
    if (s >= 0 && s < n - 2) {
        m_arrOldRows.swapItemsAt(s, s + 1);
        m_arrNewRows.swapItemsAt(s, s + 1);
        m_iCurrentRow = s + 1;
        FillRowList();
        select(s + 1);
    }
    UpdateRowButtons();
}

// The copy goes directly below its original and becomes the selected row. The end marker cannot be
// copied.
void CZel71::OnCopyRow()
{
    const int s = selectedItem(), n = ui_->c1150->count();
    if (n > 1 && s >= 0 && s < n - 1) {
        m_arrOldRows.insert(s + 1, m_arrOldRows[s]);
        m_arrNewRows.insert(s + 1, m_arrNewRows[s]);
        m_iCurrentRow = s + 1;
        FillRowList();
        select(s + 1);
    }
    UpdateRowButtons();
}

void CZel71::OnDeleteRow()
{
    const int s = selectedItem(), n = ui_->c1150->count();
    if (n > 1 && s >= 0 && s < n - 1) {
        m_arrOldRows.removeAt(s);
        m_arrNewRows.removeAt(s);
        const int rows = int(m_arrOldRows.size());
        // The next row moves up into the selection; after the last row is deleted, the one before
        // it is taken. Of three rows, deleting index 2 selects index 1. Deleting the only row
        // gives -1, so the select below takes item 0, the end marker.
        m_iCurrentRow = s < rows ? s : rows - 1;
        FillRowList();
        select(rows == 0 ? 0 : m_iCurrentRow);
    }
    UpdateRowButtons();
}

void CZel71::OnDeleteAll()
{
    const platform::MessageAnswer answer =
        platform::showMessage(QStringLiteral("Soll wirklich die ganze Tabelle gelöscht werden?"), QString(),
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    // Only an explicit Yes clears the table; closing the question changes nothing.
    if (answer == platform::MessageAnswer::Yes) {
        m_arrOldRows.clear();
        m_arrNewRows.clear();
        m_iCurrentRow = 0;
        FillRowList();
        select(0);
    }
    UpdateRowButtons();
}

void CZel71::OnInsertRow()
{
    const int s = selectedItem();
    // The new row goes above the selected one. On the end marker the index equals the number of
    // rows, so the insertion becomes an append: with three rows, 3 is a valid position.
    const int at = ui_->c1150->count() < 2 || s < 0 ? 0 : s;
    m_arrOldRows.insert(at, QString());
    m_arrNewRows.insert(at, QString());
    m_iCurrentRow = at;
    FillRowList();
    select(at);
    OnEditRow();
}

// The row is appended and selected before the editor opens, so OnEditRow finds a real row and does
// not come back here. Cancelling the editor leaves the empty row in the list.
void CZel71::OnNewRow()
{
    m_arrOldRows.append(QString());
    m_arrNewRows.append(QString());
    m_iCurrentRow = int(m_arrOldRows.size()) - 1;
    FillRowList();
    select(m_iCurrentRow);
    OnEditRow();
}

void CZel71::OnEditRow()
{
    const int n = ui_->c1150->count();
    // An empty table or the end marker has no row to edit. OnNewRow adds one and calls this method
    // again with that row selected.
    if (n <= 1 || selectedItem() == n - 1) {
        OnNewRow();
        return;
    }
    if (selectedItem() < 0)
        select(0);
    m_iCurrentRow = selectedItem();

    CZel86 editor(this);
    editor.m_lists = m_lists;
    editor.m_prototypes = m_prototypes;
    // The editor works on copies of both arrays, so cancelling discards whatever it did to them.
    editor.m_arrOldRows = m_arrOldRows;
    editor.m_arrNewRows = m_arrNewRows;
    editor.m_iCurrentRow = m_iCurrentRow;
    editor.m_uRowNumber = unsigned(m_iCurrentRow + 1);
    editor.m_fields = DecomposePropertyRow(m_arrOldRows[m_iCurrentRow], m_arrNewRows[m_iCurrentRow]);
    // Emitted after the editor is filled and before exec blocks, so a directly connected slot can
    // still reach the dialog.
    emit editorOpening(&editor);
    if (editor.exec() == QDialog::Accepted) {
        // The editor may end on another row than the one it started with. Its fields belong to its
        // own current row, so they are composed into its arrays at that index before the arrays
        // are taken over.
        m_iCurrentRow = editor.m_iCurrentRow;
        // Fetches the file name from the edit field first, because FillRowList writes
        // m_strTableFile back into it and would undo a typed name.
        exchange(true);
        const PropertyRowTexts row = ComposePropertyRow(editor.m_fields);
        editor.m_arrOldRows[m_iCurrentRow] = row.oldText;
        editor.m_arrNewRows[m_iCurrentRow] = row.newText;
        m_arrOldRows = editor.m_arrOldRows;
        m_arrNewRows = editor.m_arrNewRows;
    }
    FillRowList();
    UpdateRowButtons();
}

QString CZel71::programFolder() const
{
    return m_strProgramFolder.isEmpty() ? GetProgramFolder() : m_strProgramFolder;
}

// Tries the folder of the current table file, then the user tables folder, then the program
// folder. A file name containing "no name" does not count as a real file.
QString CZel71::TableStartFolder() const
{
    if (!m_strTableFile.isEmpty() && !m_strTableFile.contains(u"no name")) {
        QString folder = GetDriveAndFolder(m_strTableFile);
        // The trailing slash is removed, but a folder that is only "/" stays as it is.
        if (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        if (!folder.isEmpty())
            return folder;
    }
    if (!m_strUserTablesFolder.isEmpty())
        return m_strUserTablesFolder;
    return programFolder();
}

QString CZel71::chooseFile(bool save)
{
    SetCurrentFolder(TableStartFolder());
    // A function set here replaces the file dialog; as with the dialog, an empty result means that
    // no file was chosen.
    if (m_fnChooseFile)
        return m_fnChooseFile(save);
    CLSList dialog(!save, QStringLiteral("tab"), QString(), save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY,
                   QStringLiteral("Dateiliste ( *.tab)|*.tab||"));
    dialog.SetTitle(save ? QStringLiteral("Tabelle speichern") : QStringLiteral("Listen laden"));
    // The startup folder takes precedence over the user tables folder, as it does in
    // BuildPresetList.
    const QString start = m_strStartupTablesFolder.isEmpty() ? m_strUserTablesFolder : m_strStartupTablesFolder;
    if (!start.isEmpty())
        dialog.dialog()->setDirectory(start);
    if (!save)
        dialog.dialog()->setFileMode(QFileDialog::ExistingFile);
    return dialog.DoModal() == 1 ? dialog.GetPathName() : QString();
}

void CZel71::OnLoadTable()
{
    const QString path = chooseFile(false);
    if (!path.isEmpty())
        LoadTable(path);
    UpdateRowButtons();
}

void CZel71::OnSaveTable()
{
    const QString path = chooseFile(true);
    if (!path.isEmpty())
        SaveTable(path);
    UpdateRowButtons();
}

void CZel71::LoadTable(const QString& path)
{
    m_strTableFile = path;
    ui_->c1159->setText(path);
    const PropertyTableRead read = ReadPropertyTable(path);
    // The rows read are added below the existing ones; nothing is replaced, so loading the same
    // file twice doubles its rows.
    m_arrOldRows += read.oldRows;
    m_arrNewRows += read.newRows;
    FillRowList();
    UpdateRowButtons();
    if (!read.skipped.isEmpty()) {
        QString text = QStringLiteral("Diese Zeilen von %1 sind keine Tabellenzeilen und wurden übersprungen:\n")
                           .arg(GetFileNameWithExtension(path));
        // Shows at most ten lines of up to 80 characters each. With twelve skipped lines, ten are
        // listed and the dots below stand for the other two.
        for (qsizetype i = 0; i < read.skipped.size() && i < kSkippedShown; ++i)
            text += u'\n' + read.skipped[i].left(80);
        if (read.skipped.size() > kSkippedShown)
            text += QStringLiteral("\n...");
        platform::showMessage(text, QString(), platform::MessageIcon::Warning);
    }
}

bool CZel71::SaveTable(const QString& path)
{
    if (!WritePropertyTable(path, m_arrOldRows, m_arrNewRows)) {
        // The table is not saved: the user is told, and the page keeps the file it had.
        platform::showMessage(QStringLiteral("Die Tabelle konnte nicht gespeichert werden:\n") + path, QString(),
                              platform::MessageIcon::Error);
        return false;
    }
    // The name changes only after a successful write.
    m_strTableFile = path;
    ui_->c1159->setText(path);
    return true;
}

void CZel71::BuildPresetList()
{
    const QString start = m_strStartupTablesFolder.isEmpty() ? m_strUserTablesFolder : m_strStartupTablesFolder;
    m_arrPresets = norvane::tables::ListPresets(norvane::tables::PresetFolders(programFolder(), start),
                                                QStringLiteral("TAB"));
    QStringList titles;
    titles << QString::fromUtf16(norvane::tables::kPresetPrompt);
    for (const DAT& preset : std::as_const(m_arrPresets))
        titles << preset.title;
    // The combo box sorts its entries.
    std::sort(titles.begin(), titles.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Keeps the refill from being reported as a choice by the user.
    QSignalBlocker block(ui_->c1060);
    ui_->c1060->clear();
    ui_->c1060->addItems(titles);
    // The prompt was sorted in among the titles and need not be first, so it is selected by its
    // text and not by index 0.
    ui_->c1060->setCurrentText(QString::fromUtf16(norvane::tables::kPresetPrompt));
}

void CZel71::OnSelectPreset(const QString& title)
{
    m_strPreset = title;
    // A title without a preset, such as the prompt, loads nothing. A preset goes through LoadTable
    // and so adds to the rows already there.
    if (const DAT* preset = norvane::tables::FindPreset(m_arrPresets, title))
        LoadTable(preset->path);
}
