#pragma once
// The page of the text and special-character table: the rows (old text, new text in the bracket
// notation), their row editor, *.asc files, presets and the scope switches.
#include <QStringList>

#include <functional>
#include <memory>

#include "tables/table_presets.h"
#include "widgets/property_sheet.h"

namespace Ui {
class CZel72;
}
class CZel91;
class CZel72Vorschlag;
class CAnwendung;

class CZel72 : public PropertyPage {
    Q_OBJECT
public:
    explicit CZel72(QWidget* parent = nullptr);
    ~CZel72() override;

    // Filled by the sheet before the page opens.
    QStringList m_arrOldTexts, m_arrNewTexts;  // [IDC_LBK72_LISTA]
    QString m_strTableFile;                    // [IDC_TXK72_PLIKNAME]
    quint8 m_byScope = 0;                      // [IDC_TGK92_1] .. [IDC_TGK92_7], bits 0..6
    int m_iCurrentRow = 0;
    QStringList m_arrSpecialChars;             // "($228)" ... of the last text analysis
    QStringList m_arrFonts;                    // the analysed fonts
    quint8 m_byExampleKind = 0;
    QString m_strUserTablesFolder;             // [IDC_EBK25_1]
    quint8 m_byConfigSwitches = 0;             // [IDC_TGK25_1..3] bits 0..2
    quint8 m_byUmlautSwitches = 0;             // [IDC_TGK20_SOURCE] bit 0, [IDC_TGK20_DESTIN] bit 1
    quint8 m_bySourceCodeSet = 1, m_byTargetCodeSet = 1;
    QList<norvane::tables::DAT> m_arrPresets;
    QString m_strPreset;
    // Where the presets and character lists lie (the program folder) and the work files.
    QString m_strProgramFolder;
    QString m_strTempFolder;

    // The file chooser of "Laden" and "Speichern": a path or empty (tests put their own here).
    std::function<QString(bool save)> m_fnChooseFile;

    void initPage() override;
    bool exchange(bool toMembers) override;

    void LoadTable(const QString& path);
    // Writes the table; false (after telling the user) when the file cannot be written.
    bool SaveTable(const QString& path);
    void FillRowList();
    void UpdateRowButtons();
    // The line of a row as the list shows it.
    static QString RowLine(const QString& oldText, const QString& newText);
    // The rows the proposal appends from one code set to another (names "Dos", "Windows",
    // "Apple", "Unix"; any case).
    static QList<QPair<QString, QString>> ProposalRows(const QString& source, const QString& target);

signals:
    // The row editor or a small dialog is about to be shown (tests answer it).
    void editorOpening(CZel91* editor);
    void proposalOpening(CZel72Vorschlag* dialog);
    void scopeOpening(CAnwendung* dialog);

private:
    int selectedRow() const;
    void select(int line);
    void OnNew();
    void OnInsert();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnDeleteAll();
    void OnMove(int step);
    void OnLoad();
    void OnSave();
    void OnPreset();
    void OnProposal();
    void OnScope();
    void BuildPresetList();

    std::unique_ptr<Ui::CZel72> ui_;
};
