#pragma once
// The page of the element-property table: the rows (filter and new properties), their row
// editor, *.tab files and presets.
#include <QStringList>

#include <functional>

#include "tables/property_lists.h"
#include "tables/table_presets.h"
#include "widgets/property_sheet.h"

struct SConversionSettings;

namespace Ui {
class CZel71;
}
class CZel86;

class CZel71 : public PropertyPage {
    Q_OBJECT
public:
    using DAT = norvane::tables::DAT;

    explicit CZel71(QWidget* parent = nullptr);
    ~CZel71() override;

    // Filled by the sheet before the page opens; the rows and the file name go back after OK.
    QStringList m_arrOldRows, m_arrNewRows;  // [IDC_LBK71_LISTA]
    QString m_strTableFile = QStringLiteral("no name");  // [IDC_TXK71_PLIKNAME]
    QString m_strUserTablesFolder;            // [IDC_EBK25_1]
    // The user tables folder as the configuration file gave it at start-up (file dialogs and
    // presets); the sheet's folder when empty.
    QString m_strStartupTablesFolder;
    int m_iCurrentRow = 0;
    PropertyAnalysisLists m_lists;
    PrototypeLists m_prototypes;
    QList<DAT> m_arrPresets;
    QString m_strPreset;
    // The program folder (presets below it); GetProgramFolder() when empty.
    QString m_strProgramFolder;

    // The file chooser of "Laden" and "Speichern": a path or empty (tests put their own here).
    std::function<QString(bool save)> m_fnChooseFile;

    // The sheet's copies: the rows, the table file name and the user tables folder in; after
    // OK the rows whose old text is not empty and the table file name back.
    void CopyFrom(const SConversionSettings& settings);
    void CopyTo(SConversionSettings& settings) const;

    void initPage() override;
    bool exchange(bool toMembers) override;

    void FillRowList();
    void UpdateRowButtons();
    void OnSelChangeRows();
    void OnRowUp();
    void OnRowDown();
    void OnCopyRow();
    void OnDeleteRow();
    void OnDeleteAll();
    void OnInsertRow();
    void OnNewRow();
    void OnEditRow();
    void OnLoadTable();
    void OnSaveTable();
    // Appends the rows of a table file; lines that are no rows are named in a message.
    void LoadTable(const QString& path);
    // Writes the table; false (after telling the user) when the file cannot be written.
    bool SaveTable(const QString& path);
    void BuildPresetList();
    void OnSelectPreset(const QString& title);
    // The folder the file dialogs start in.
    QString TableStartFolder() const;
    // The line of a row as the list shows it.
    static QString RowLine(const QString& oldText, const QString& newText);

signals:
    // The row editor is about to run modally (tests answer it).
    void editorOpening(CZel86* editor);

private:
    int selectedItem() const;
    void select(int item);
    QString programFolder() const;
    QString chooseFile(bool save);

    std::unique_ptr<Ui::CZel71> ui_;
};
