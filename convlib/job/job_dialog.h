#pragma once
// Dialog 9000, the job dialog: a modal Qt dialog that shows a job's step text and progress and
// calls the job object's handlers. Its controls carry the dialog's control numbers as their
// objectName ("1000" the progress bar, "1005" the step text, "IDCANCEL" the Cancel button).
#include <QDialog>

#include "job/job_view.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ZelTheigaConversion;

class ZelJobDialog : public QDialog, public JobView {
public:
    explicit ZelJobDialog(ZelTheigaConversion& job, QWidget* parent = nullptr);
    ~ZelJobDialog() override;

    // JobView
    void setTitle(const QString& title) override;
    void setControlText(int control, const QString& text) override;
    void setCancelText(const QString& text) override;
    void setCancelEnabled(bool enabled) override;
    void setCancelVisible(bool visible) override;
    void focusProgress() override;
    void setProgressRange(int low, int high) override;
    void setProgressPos(int pos) override;
    void repaintNow() override;
    void armTimer(int timer, int intervalMs) override;
    void killTimer(int timer) override;
    void postJobMessage() override;
    void endDialog(int result) override;

    // Esc and the Cancel command set the user break; the dialog stays until the job ends.
    void reject() override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* control(int id) const;

    ZelTheigaConversion& m_job;
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_stepText = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_qtTimer = 0;  // the Qt timer that stands for the job timer
    int m_armedInterval = -1;  // armed and waiting for the window to be shown (ms), else -1
};
