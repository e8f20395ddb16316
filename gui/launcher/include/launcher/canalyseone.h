#pragma once
// CAnalyseOne: the single-drawing analysis dialog (dialog 147 " Analyse"). It shows a DXF
// drawing, the folder of its result files and the estimated analysis time, lets the user choose
// another drawing and shows the drawing's result files (".inf" objects, ".blo" blocks, ".txt"
// texts) in the text viewer. Its "Start" button does nothing.
#include <QDialog>
#include <QStringList>

#include <array>
#include <memory>

namespace Ui {
class CAnalyseOne;
}

class CAnalyseOne : public QDialog {
    Q_OBJECT
public:
    explicit CAnalyseOne(QWidget* parent = nullptr);
    ~CAnalyseOne() override;

    QString m_strDrawing;          // the DXF drawing (field 1221)
    QString m_strResultFolder;     // shown in 1222 when not empty
    QString m_strDefaultFolder;    // where the result buttons look; the program folder when empty
    QString m_strObjectResult;
    QString m_strBlockResult;
    QString m_strTextResult;
    float m_fAnalysisSpeed = 0.0f;  // bytes a second; 0: the fixed rate
    QString m_strEstimatedTime;     // minutes as text (static 1223)
    qint32 m_iAnalysisDone = 0;     // set by the opener, read back after OK

    // Kept for the opener only; the dialog leaves them as they are.
    quint8 m_nHelpKind = 0;
    QString m_strTempFolder;
    QString m_strUserTablesFolder;
    QString m_strText;
    std::array<QStringList, 29> m_arrResultLists;
    QString m_strResultText;

    // The estimate of the current drawing into the member and the static.
    void UpdateEstimate();
    // A result button: 1 objects (".inf"), 2 blocks (".blo"), 3 texts (".txt").
    void ShowResult(int mode);
    // Field 1221 left: the drawing is taken and checked.
    void OnDrawingFieldLeft();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void OnChooseFile();

    std::unique_ptr<Ui::CAnalyseOne> ui_;
    bool initialised_ = false;
};
