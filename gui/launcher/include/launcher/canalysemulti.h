#pragma once
// CAnalyseMulti: the comparison analysis dialog (dialog 148) for a sample DXF drawing of the
// source program and one of the target program. It shows both, the save folder and the
// estimated analysis time; everything but the estimate and " Schließen " stays disabled.
#include <QDialog>
#include <QStringList>

#include <memory>

#include "launcher/analysis_lists.h"

namespace Ui {
class CAnalyseMulti;
}

class CAnalyseMulti : public QDialog {
    Q_OBJECT
public:
    explicit CAnalyseMulti(QWidget* parent = nullptr);
    ~CAnalyseMulti() override;

    QString m_strSourceSample;   // field 1210
    QString m_strTargetSample;   // field 1211
    QString m_strSaveFolder;     // field 1212
    QString m_strEstimatedTime;  // static 1406; empty after construction

    // Kept for the opener only; the dialog leaves them as they are.
    quint8 m_nHelpKind = 0;
    QString m_strResultText;
    QString m_strTempFolder;
    QString m_strUserTablesFolder;
    QStringList m_arrTable71Old, m_arrTable71New, m_arrTable72Old, m_arrTable72New;
    QStringList m_arrTable73OldFont, m_arrTable73NewFont, m_arrTable73Scale;
    QString m_strTable71File, m_strTable72File, m_strTable73File;
    quint8 m_nTextSwitches = 0;  // "[IDC_TGK92_1]" .. "[IDC_TGK92_7]"
    bool m_bDifferentFont = false;
    QString m_strDifferentFont, m_strDifferentScale;
    AnalysisListSet m_arrAnalysisLists;

    // Controls to members (toMembers) or members to controls.
    void DoDataExchange(bool toMembers);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CAnalyseMulti> ui_;
    bool initialised_ = false;
};
