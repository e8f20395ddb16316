#pragma once
// What the job shows in its dialog (dialog 9000), as an interface: the Qt dialog implements it
// while it is on screen, and a recording view stands in when a job runs without a window, so the
// job logic never needs a widget.
#include <QMap>
#include <QString>
#include <QList>

// Control numbers of dialog 9000; the dialog's widgets carry them as their objectName ("1000"),
// except the two standard buttons, named "IDOK" and "IDCANCEL".
namespace jobdlg {
enum Control : int {
    IDOK = 1,
    IDCANCEL = 2,
    Start = 9000,        // hidden "Start" button: runs the conversion driver directly
    Progress = 1000,     // progress bar
    Version = 1001,      // read-only edits 1001..1004: target version and audit counts
    Examined = 1002,
    ErrorsFound = 1003,
    ErrorsFixed = 1004,
    StepText = 1005,     // the name of the current step
    LabelVersion = 1219, // static labels of 1001..1004
    LabelExamined = 1220,
    LabelFound = 1221,
    LabelFixed = 1222,
    Status = 9020,       // status text, left empty
};
inline constexpr int kJobTimer = 117;
// The job starts as soon as the dialog has been shown (at once without a window): no fixed
// wait per drawing.
inline constexpr int kJobTimerInterval = 0;
}  // namespace jobdlg

class JobView {
public:
    virtual ~JobView() = default;

    virtual void setTitle(const QString& title) = 0;
    // Text of a static label or a read-only edit (the step text included).
    virtual void setControlText(int control, const QString& text) = 0;
    virtual void setCancelText(const QString& text) = 0;
    virtual void setCancelEnabled(bool enabled) = 0;
    virtual void setCancelVisible(bool visible) = 0;
    virtual void focusProgress() = 0;
    virtual void setProgressRange(int low, int high) = 0;
    // Positions outside the range are clamped to it.
    virtual void setProgressPos(int pos) = 0;
    // Paints the step text and the progress bar now, not at the next paint event.
    virtual void repaintNow() = 0;

    // Arms the job timer; a window starts counting once it has been shown.
    virtual void armTimer(int timer, int intervalMs) = 0;
    virtual void killTimer(int timer) = 0;
    // Posts the job message: the job runs from the dialog's own message loop.
    virtual void postJobMessage() = 0;
    virtual void endDialog(int result) = 0;
};

// Keeps what a job shows; the view of a job without a window, and of tests.
class RecordingJobView : public JobView {
public:
    void setTitle(const QString& text) override { title = text; }
    void setControlText(int control, const QString& text) override
    {
        texts[control] = text;
        if (control == jobdlg::StepText)
            stepTexts.append(text);
    }
    void setCancelText(const QString& text) override { cancelText = text; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void setCancelVisible(bool visible) override { cancelVisible = visible; }
    void focusProgress() override {}
    void setProgressRange(int low, int high) override
    {
        rangeLow = low;
        rangeHigh = high;
    }
    void setProgressPos(int pos) override
    {
        positionsSent.append(pos);
        position = pos < rangeLow ? rangeLow : (pos > rangeHigh ? rangeHigh : pos);
    }
    void repaintNow() override {}
    void armTimer(int timer, int intervalMs) override
    {
        armedTimer = timer;
        armedInterval = intervalMs;
    }
    void killTimer(int timer) override
    {
        if (armedTimer == timer)
            armedTimer = 0;
    }
    void postJobMessage() override { jobPosted = true; }
    void endDialog(int result) override { endResult = result; }

    QString title;
    QMap<int, QString> texts;
    QList<QString> stepTexts;  // every step text in the order shown
    QString cancelText;
    bool cancelEnabled = true;
    bool cancelVisible = true;
    int rangeLow = 0;
    int rangeHigh = 100;
    int position = 0;
    QList<int> positionsSent;  // every position sent, before clamping
    int armedTimer = 0;
    int armedInterval = -1;
    bool jobPosted = false;
    int endResult = 0;  // 0 while the dialog has not ended
};
