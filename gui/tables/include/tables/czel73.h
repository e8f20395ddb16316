#pragma once
// The page of the font table: rows of old font, new font and scale, their row editor, *.fon
// files with their default row, and presets.
#include <QStringList>

#include <functional>
#include <memory>

#include "tables/font_table_file.h"
#include "tables/table_presets.h"
#include "widgets/property_sheet.h"

namespace Ui {
class CZel73;
}
class CZel93;

class CZel73 : public PropertyPage {
    Q_OBJECT
public:
    explicit CZel73(QWidget* parent = nullptr);
    ~CZel73() override;

    // Filled by the sheet before the page opens.
    norvane::tables::FontRows m_rows;  // [IDC_LBK73_LISTA]
    QString m_strTableFile;            // [IDC_TXK73_PLIKNAME]
    bool m_bDefaultRow = false;        // [IDC_TGK73_DIFFERENT]
    QString m_strDefaultFont;          // [IDC_EBK73_DIFFONT]
    QString m_strDefaultScale = QStringLiteral("1");  // [IDC_EBK73_DIFSCALA]
    int m_iCurrentRow = -1;
    QStringList m_arrFonts;            // the analysed fonts
    QString m_strUserTablesFolder;     // [IDC_EBK25_1]
    quint8 m_byExampleKind = 0;
    QString m_strCadProgram;           // [IDC_EBK27_1]
    quint8 m_byScriptFlags = 0, m_byCadKind = 0;
    QList<norvane::tables::DAT> m_arrPresets;
    QStringList m_arrTrueTypeFiles, m_arrTrueTypeFamilies;
    // The folders of the TrueType search (the system's font folders), the drawings' folders for
    // the SHX search and the program folder.
    QStringList m_arrTrueTypeFolders;
    QStringList m_arrDrawingFolders;
    QString m_strProgramFolder;

    std::function<QString(bool save, const QString& folder)> m_fnChooseFile;

    void initPage() override;
    bool exchange(bool toMembers) override;

    void FillRowList();
    void UpdateRowButtons();
    void OnSelChangeRows();
    void OnEditRow();
    void LoadTable(const QString& path);
    bool SaveTable(const QString& path);
    void BuildPresetList();
    void OnSelectPreset();
    // The folder the file dialogs start in.
    QString DialogFolder() const;
    static QString RowLine(const QString& oldFont, const QString& newFont, const QString& scale);

signals:
    void editorOpening(CZel93* editor);

private:
    int selectedItem() const;
    void select(int item);
    void afterRowOperation();
    void OnNew();
    void OnInsert();
    void OnCopy();
    void OnDelete();
    void OnDeleteAll();
    void OnMove(int step);

    std::unique_ptr<Ui::CZel73> ui_;
};
