// The page of the font table: rows of old font, new font and scale, their row editor, *.fon files
// with their default row, and presets.
#include "tables/czel73.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "helpers/fonts.h"
#include "platform/messages.h"
#include "settings/settings_globals.h"
#include "widgets/control_ids.h"
#include "tables/czel93.h"
#include "tables/font_search.h"
#include "tables/manual_topics.h"
#include "tables/tab_stop_list.h"
#include "tables/table_file_messages.h"
#include "ui_czel73.h"

using namespace norvane::tables;

namespace {

// Text of the extra line that closes the row list. Its index equals m_rows.size(), so with 3 rows
// it is item 3 of 4. It can be selected but has no row behind it, which is why the row operations
// compare the selection with m_rows.size() and OnEditRow treats it as a request for a new row.
const QString kEndLine = QStringLiteral("<...End>");

}  // namespace

CZel73::CZel73(QWidget* parent)
    : PropertyPage(QStringLiteral("Umwandlung von &Schrift-Fonts"), parent), ui_(std::make_unique<Ui::CZel73>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_strProgramFolder = g_szProgramFolder;
    m_arrTrueTypeFolders = FontconfigFontFolders();
    // Both file dialogs run through this function object, for the load button and the save button
    // alike. An empty result means the user cancelled.
    m_fnChooseFile = [this](bool save, const QString& folder) {
        const QString filter = QStringLiteral("Dateiliste ( *.fon) (*.fon)");
        QString path = save ? QFileDialog::getSaveFileName(this, QStringLiteral("Tabelle speichern"), folder, filter)
                            : QFileDialog::getOpenFileName(this, QStringLiteral("Listen laden"), folder, filter);
        // A name typed without a suffix gets .fon, so "fonts" becomes "fonts.fon", while
        // "fonts.txt" is kept as typed.
        if (save && !path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".fon");
        return path;
    };
    connect(ui_->c1074, &QListWidget::itemSelectionChanged, this, &CZel73::OnSelChangeRows);
    connect(ui_->c1074, &QListWidget::itemDoubleClicked, this, &CZel73::OnEditRow);
    connect(ui_->c1359, &QPushButton::clicked, this, &CZel73::OnNew);
    connect(ui_->c1088, &QPushButton::clicked, this, &CZel73::OnInsert);
    connect(ui_->c1169, &QPushButton::clicked, this, &CZel73::OnEditRow);
    connect(ui_->c1086, &QPushButton::clicked, this, &CZel73::OnCopy);
    connect(ui_->c1087, &QPushButton::clicked, this, &CZel73::OnDelete);
    connect(ui_->c1581, &QPushButton::clicked, this, &CZel73::OnDeleteAll);
    connect(ui_->c1090, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(ui_->c1091, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(ui_->c1096, &QPushButton::clicked, this, [this] {
        const QString path = m_fnChooseFile(false, DialogFolder());
        if (!path.isEmpty())
            LoadTable(path);
    });
    connect(ui_->c1097, &QPushButton::clicked, this, [this] {
        const QString path = m_fnChooseFile(true, DialogFolder());
        if (!path.isEmpty())
            SaveTable(path);
    });
    connect(ui_->c1060, &QComboBox::activated, this, &CZel73::OnSelectPreset);
    // The hidden up-down control moves the selection to its position.
    connect(ui_->c1085, &QSpinBox::valueChanged, this, [this](int position) {
        if (m_rows.size() == 0 || selectedItem() < 0)
            return;
        // The count includes the end line. A position equal to the count names no item, and
        // select() ignores it.
        ui_->c1085->setRange(0, ui_->c1074->count());
        select(position);
        // select() blocks the list's signals, so the buttons have to be updated by hand here.
        OnSelChangeRows();
    });
    connect(ui_->c1361, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 80, false); });
    connect(ui_->c1362, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 80, true); });
    // clicked fires for the user's click and not for setChecked(), so initPage and LoadTable can
    // set the box without flipping the member. The toggle relies on box and member agreeing
    // beforehand.
    connect(ui_->c1172, &QCheckBox::clicked, this, [this] {
        m_bDefaultRow = !m_bDefaultRow;
        for (QWidget* w : {static_cast<QWidget*>(ui_->c1173), static_cast<QWidget*>(ui_->c1174), static_cast<QWidget*>(ui_->c1149)})
            w->setEnabled(m_bDefaultRow);
    });
    connect(ui_->c1149, &QPushButton::clicked, this, [this] {
        QString start = CadProgramFolder(m_strCadProgram);
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Fontdateien"),
                                                          start.isEmpty() ? m_strProgramFolder : start,
                                                          QStringLiteral("Dateiliste (*.shx ) (*.shx *.SHX)"));
        // Only the file name is kept, not its folder. A cancelled dialog returns an empty path,
        // and then the present font stays.
        m_strDefaultFont = QFileInfo(path.isEmpty() ? m_strDefaultFont : path).fileName();
        ui_->c1173->setText(m_strDefaultFont);
    });
}

// Defined here because unique_ptr needs the complete Ui::CZel73 to delete it, and ui_czel73.h is
// included in this file.
CZel73::~CZel73() = default;

void CZel73::initPage()
{
    SetListTabStops(ui_->c1074, {145});
    {
        // Without the blocker, setValue(0) could run the position handler and move the selection
        // while the page is still being set up.
        const QSignalBlocker block(ui_->c1085);
        // The list is not filled yet, so the range is worked out from the rows: their number plus
        // one for the end line, the same value list->count() gives later.
        ui_->c1085->setRange(0, int(m_rows.size()) + 1);
        ui_->c1085->setValue(0);
    }
    FillRowList();
    OnSelChangeRows();
    ui_->c1172->setChecked(m_bDefaultRow);
    for (QWidget* w : {static_cast<QWidget*>(ui_->c1173), static_cast<QWidget*>(ui_->c1174), static_cast<QWidget*>(ui_->c1149)})
        w->setEnabled(m_bDefaultRow);
    BuildPresetList();
    // The files and families found here are handed to the row editor by OnEditRow.
    ListTrueTypeFontFiles(m_arrTrueTypeFolders, m_arrTrueTypeFiles, m_arrTrueTypeFamilies);
}

// Moves the default row's font and scale in either direction. The table file name goes to the
// control only, and the state of the default row box is not handled here, since its click handler
// keeps m_bDefaultRow current.
bool CZel73::exchange(bool toMembers)
{
    if (toMembers) {
        m_strDefaultFont = ui_->c1173->text();
        m_strDefaultScale = ui_->c1174->text();
    } else {
        ui_->c1092->setText(m_strTableFile);
        ui_->c1173->setText(m_strDefaultFont);
        ui_->c1174->setText(m_strDefaultScale);
    }
    return true;
}

// Builds the display text with tabs between the columns. An old font of up to 25 characters is
// shown whole; one of 30 is cut to its first 23 plus "...". The shortening affects the list alone,
// and m_rows keeps the full name.
QString CZel73::RowLine(const QString& oldFont, const QString& newFont, const QString& scale)
{
    const QString shown = oldFont.size() > 25 ? oldFont.left(23) + QStringLiteral("...") : oldFont;
    return shown + u'\t' + newFont + u'\t' + scale;
}

// Rebuilds the list from m_rows and selects m_iCurrentRow, so callers set that index first.
// Signals are blocked meanwhile, so OnSelChangeRows does not run by itself and callers follow up
// with it, directly or through afterRowOperation. With m_iCurrentRow at -1 nothing ends up
// selected.
void CZel73::FillRowList()
{
    QListWidget* list = ui_->c1074;
    const QSignalBlocker block(list);
    list->clear();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        list->addItem(RowLine(m_rows.oldFonts[i], m_rows.newFonts[i], m_rows.scales[i]));
    list->addItem(kEndLine);
    list->clearSelection();
    list->setCurrentRow(-1);
    select(m_iCurrentRow);
}

// Gives the index of the selected list line or -1 for none. The result can be the end line, so it
// must be checked against m_rows.size() before it is used as a row index.
int CZel73::selectedItem() const
{
    const QList<QListWidgetItem*> selected = ui_->c1074->selectedItems();
    return selected.isEmpty() ? -1 : ui_->c1074->row(selected.first());
}

// Ignores an index outside the list, and reports nothing to OnSelChangeRows because the signals
// are blocked.
void CZel73::select(int item)
{
    QListWidget* list = ui_->c1074;
    if (item < 0 || item >= list->count())
        return;
    const QSignalBlocker block(list);
    list->setCurrentRow(item);
    list->item(item)->setSelected(true);
}

// Sets the copy, delete, down and up buttons from the selection. With 3 rows n is 4: row 2 can be
// copied, deleted and moved up, but not down, because 2 < n - 2 fails. On the end line, item 3,
// all four are off.
void CZel73::OnSelChangeRows()
{
    const int s = selectedItem();
    const int n = ui_->c1074->count();
    ui_->c1086->setEnabled(s != -1 && s < n - 1);
    ui_->c1087->setEnabled(s != -1 && s < n - 1);
    ui_->c1091->setEnabled(s != -1 && s < n - 2);
    ui_->c1090->setEnabled(s != -1 && s < n - 1 && s > 0);
}

void CZel73::UpdateRowButtons()
{
    if (m_rows.size() == 0)
        for (QPushButton* b : {ui_->c1086, ui_->c1087, ui_->c1581, ui_->c1169, ui_->c1090, ui_->c1091})
            b->setEnabled(false);
    // With no rows left, item 0 is the end line, so there is still a selected line to start from.
    if (selectedItem() < 0)
        select(0);
}

// Follows each change of the rows. The up-down range takes the new count with signals blocked,
// because a value clamped by a smaller range would otherwise move the selection just made.
void CZel73::afterRowOperation()
{
    const QSignalBlocker block(ui_->c1085);
    ui_->c1085->setRange(0, ui_->c1074->count());
    OnSelChangeRows();
}

// The empty row is stored and selected before the editor opens, since OnEditRow takes its row from
// the selection. Cancelling the editor leaves that empty row in the table.
void CZel73::OnNew()
{
    m_rows.append(QString(), QString(), QString());
    m_iCurrentRow = int(m_rows.size()) - 1;
    FillRowList();
    afterRowOperation();
    OnEditRow();
}

// Inserts above the selected row. With the end line selected, the index equals the row count and
// the new row goes to the end; with nothing selected it goes to the top.
void CZel73::OnInsert()
{
    int at = selectedItem();
    if (m_rows.size() == 0 || at < 0)
        at = 0;
    m_rows.insert(at, QString(), QString(), QString());
    m_iCurrentRow = at;
    FillRowList();
    afterRowOperation();
    OnEditRow();
}

void CZel73::OnEditRow()
{
    int row = selectedItem();
    // On the end line or in an empty table the work passes to OnNew, which adds and selects a row
    // and then calls back here. That second call finds a real row, so the recursion stops.
    if (m_rows.size() == 0 || row == m_rows.size()) {
        OnNew();
        return;
    }
    if (row < 0) {
        row = 0;
        select(0);
    }
    CZel93 editor(this);
    // The editor works on copies of the three columns, so a cancelled edit leaves m_rows
    // untouched.
    editor.m_arrOldFonts = m_rows.oldFonts;
    editor.m_arrNewFonts = m_rows.newFonts;
    editor.m_arrScales = m_rows.scales;
    editor.m_iCurrentRow = row;
    editor.m_iRowNumber = row + 1;
    editor.m_strOldFont = m_rows.oldFonts[row];
    editor.m_strNewFont = m_rows.newFonts[row];
    editor.m_strWidth = m_rows.scales[row];
    editor.m_arrFonts = m_arrFonts;
    editor.m_arrTrueTypeFiles = m_arrTrueTypeFiles;
    editor.m_arrTrueTypeFamilies = m_arrTrueTypeFamilies;
    editor.m_strCadProgram = m_strCadProgram;
    editor.m_byScriptFlags = m_byScriptFlags;
    editor.m_byCadKind = m_byCadKind;
    editor.m_arrDrawingFolders = m_arrDrawingFolders;
    editor.m_strProgramFolder = m_strProgramFolder;
    // Lets a receiver reach the editor before it is shown. The editor lives on the stack of this
    // method, so the pointer must not be kept.
    emit editorOpening(&editor);
    if (editor.exec() == QDialog::Accepted) {
        // The editor can end on another row than the one it was opened with, so its own index
        // counts. The texts of the row on display are put into the arrays first, and then the
        // whole columns are taken back.
        m_iCurrentRow = editor.m_iCurrentRow;
        editor.m_arrOldFonts[m_iCurrentRow] = editor.m_strOldFont;
        editor.m_arrNewFonts[m_iCurrentRow] = editor.m_strNewFont;
        editor.m_arrScales[m_iCurrentRow] = editor.m_strWidth;
        m_rows.oldFonts = editor.m_arrOldFonts;
        m_rows.newFonts = editor.m_arrNewFonts;
        m_rows.scales = editor.m_arrScales;
    } else {
        m_iCurrentRow = row;
    }
    FillRowList();
    afterRowOperation();
}

void CZel73::OnCopy()
{
    const int s = selectedItem();
    if (s < 0 || s >= m_rows.size())
        return;
    // The copy goes directly below its source and becomes the selected row.
    m_rows.insert(s + 1, m_rows.oldFonts[s], m_rows.newFonts[s], m_rows.scales[s]);
    m_iCurrentRow = s + 1;
    FillRowList();
    afterRowOperation();
}

void CZel73::OnDelete()
{
    const int s = selectedItem();
    if (s < 0 || s >= m_rows.size())
        return;
    m_rows.removeAt(s);
    // The selection stays at the same index, which is now the following row. Deleting row 2 of 3
    // leaves two rows, and min(2, 1) selects row 1. After the last row is gone, -1 selects
    // nothing.
    m_iCurrentRow = m_rows.size() == 0 ? -1 : std::min(s, int(m_rows.size()) - 1);
    FillRowList();
    afterRowOperation();
}

void CZel73::OnDeleteAll()
{
    if (platform::showMessage(QStringLiteral("Soll wirklich die ganze Tabelle gelöscht werden?"), QString(),
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    m_rows.clear();
    // With the rows cleared, index 0 is the end line, and FillRowList selects it.
    m_iCurrentRow = 0;
    FillRowList();
    UpdateRowButtons();
    exchange(false);
}

// Swaps the selected row with its neighbour, step being -1 for up and 1 for down. The bounds use
// m_rows, so neither the end line nor a place beyond the rows takes part.
void CZel73::OnMove(int step)
{
    const int s = selectedItem();
    const int other = s + step;
    if (s < 0 || s >= m_rows.size() || other < 0 || other >= m_rows.size())
        return;
    m_rows.swap(s, other);
    m_iCurrentRow = other;
    FillRowList();
    afterRowOperation();
}

// Appends the rows of the file to those already in the table; it does not replace them. The read
// goes into a local set first, so a failed read adds no rows and leaves the default row as it was.
void CZel73::LoadTable(const QString& path)
{
    m_strTableFile = path;
    ui_->c1092->setText(path);
    FontRows read;
    if (!ReportTableRead(ReadFontTableFile(path, read), path))
        return;
    // A successful load turns the default row off and resets it to an empty font and scale 1.
    m_bDefaultRow = false;
    m_strDefaultFont.clear();
    m_strDefaultScale = QStringLiteral("1");
    for (qsizetype i = 0; i < read.size(); ++i)
        m_rows.append(read.oldFonts[i], read.newFonts[i], read.scales[i]);
    ui_->c1172->setChecked(m_bDefaultRow);
    exchange(false);
    FillRowList();
    afterRowOperation();
}

bool CZel73::SaveTable(const QString& path)
{
    if (!WriteFontTableFile(path, m_rows, m_bDefaultRow, m_strDefaultFont, m_strDefaultScale)) {
        // The table stays unsaved: the user must know, and the page keeps the name it had.
        ReportTableNotSaved(path);
        return false;
    }
    // The name is taken over after a successful write, and DialogFolder then starts from this
    // file's folder.
    m_strTableFile = path;
    ui_->c1092->setText(path);
    return true;
}

// Picks the start folder of the file dialogs: the folder of the current table, else the user's
// table folder, else the program folder. A table name containing "no name" is not taken as a path.
QString CZel73::DialogFolder() const
{
    if (!m_strTableFile.isEmpty() && !m_strTableFile.contains(QStringLiteral("no name")))
        return QFileInfo(m_strTableFile).absolutePath();
    if (!m_strUserTablesFolder.isEmpty())
        return m_strUserTablesFolder;
    return m_strProgramFolder;
}

void CZel73::BuildPresetList()
{
    m_arrPresets = ListPresets(PresetFolders(m_strProgramFolder, m_strUserTablesFolder), QStringLiteral("FON"));
    ui_->c1060->clear();
    // The prompt takes index 0, which OnSelectPreset ignores. Filling the box needs no signal
    // blocker, because activated is sent for the user's choice alone.
    ui_->c1060->addItem(QString::fromUtf16(kPresetPrompt));
    ui_->c1060->addItems(PresetTitles(m_arrPresets));
    ui_->c1060->setCurrentIndex(0);
}

// Looks the preset up by its displayed title and loads it like a file, so its rows are added to
// the present ones. A title that is not found changes nothing.
void CZel73::OnSelectPreset()
{
    if (ui_->c1060->currentIndex() <= 0)
        return;
    if (const DAT* preset = FindPreset(m_arrPresets, ui_->c1060->currentText()))
        LoadTable(preset->path);
}
