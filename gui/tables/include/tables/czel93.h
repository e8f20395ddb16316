#pragma once
// The row editor of the font table: old font, new font and the scale of the replaced texts
// (two factors or two absolute sizes), with the SHX fonts found, the system's TrueType fonts,
// the analysed fonts and a file choice.
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class CZel93;
}
class CZel86List;

class CZel93 : public QDialog {
    Q_OBJECT
public:
    explicit CZel93(QWidget* parent = nullptr);
    ~CZel93() override;

    // Copies of the page's rows, changed in place.
    QStringList m_arrOldFonts, m_arrNewFonts, m_arrScales;
    int m_iCurrentRow = 0;
    int m_iRowNumber = 1;
    QString m_strOldFont, m_strNewFont;
    QString m_strWidth;  // the whole scale text between rows
    QString m_strHeight;
    bool m_bAbsolute = false;
    int m_iLastFontField = 1;
    QStringList m_arrFonts;      // the analysed fonts
    QString m_strCadProgram;     // [IDC_EBK27_1]
    quint8 m_byScriptFlags = 0, m_byCadKind = 0;
    QStringList m_arrTrueTypeFiles, m_arrTrueTypeFamilies;
    QStringList m_arrAcadLocations;     // the CAD installation folders searched
    QStringList m_arrListedTrueType;    // file of each Windows font entry
    // Further places of the SHX search: the drawings' folders and the program folder.
    QStringList m_arrDrawingFolders;
    QString m_strProgramFolder;

    // "Finde": the chosen *.shx file or empty (tests put their own here).
    std::function<QString(const QString& startFolder)> m_fnChooseShx;

    // Controls to members (true) or members to controls (false), with the scale text split
    // into width, height and kind, and composed again.
    void exchange(bool toMembers);
    void GotoRow(int index);
    QStringList FindAcadFonts();

signals:
    void listOpening(CZel86List* list);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void updateRowButtons();
    void OnClickedOk();
    void OnAnalysedFonts();
    void OnFind();

    std::unique_ptr<Ui::CZel93> ui_;
    bool initialised_ = false;
};
