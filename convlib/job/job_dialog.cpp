/*
 * Puts the job's modal run on the screen and offers the same run without a window. DoModal builds
 * the dialog, makes it the job's view, lets OnInitDialog arm the timer and enters the modal loop.
 * The tick posts a queued job message, its handler runs the whole job on this thread, and the job
 * ends the loop through endDialog. Cancel, Escape and the window's close button merely set the
 * job's break flags, so the dialog outlives the work that paints into it.
 */
#include "job/job_dialog.h"

#include "job/job.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// Gives both the name stored at construction and the name control() searches for, so the two
// cannot drift apart.
QString controlName(int id)
{
    switch (id) {
    case jobdlg::IDOK:
        return QStringLiteral("IDOK");
    case jobdlg::IDCANCEL:
        return QStringLiteral("IDCANCEL");
    default:
        return QString::number(id);
    }
}

QLineEdit* readOnlyEdit(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(controlName(id));
    edit->setReadOnly(true);
    return edit;
}

// While the dialog is up, the job shows through it.
class ViewScope {
public:
    ViewScope(ZelTheigaConversion& job, JobView* view) : m_job(job)
    {
        m_job.setView(view);
        // FinishJob raises this counter just before it ends the dialog: with 4 at the start, 5
        // afterwards means the job ran to its end, and 4 means the loop stopped without it.
        m_endsBefore = m_job.m_nJobsEnded;
    }
    ~ViewScope() { m_job.setView(nullptr); }
    // True when the job ended its dialog (the job message ran to its end).
    bool ended() const { return m_job.m_nJobsEnded != m_endsBefore; }

private:
    ZelTheigaConversion& m_job;
    int m_endsBefore = 0;
};

}  // namespace

ZelJobDialog::ZelJobDialog(ZelTheigaConversion& job, QWidget* parent)
    : QDialog(parent), m_job(job)
{
    setObjectName(QStringLiteral("9000"));
    setModal(true);
    setWindowTitle(QStringLiteral("DWG Versionskonvertierung"));

    auto* grid = new QGridLayout;
    // These label texts stand only until OnInitDialog replaces them with texts of the job's
    // language.
    const struct {
        int label;
        int edit;
        const char16_t* text;
    } rows[] = {
        {jobdlg::LabelVersion, jobdlg::Version, u"Konvertierung in DWG Version:"},
        {jobdlg::LabelExamined, jobdlg::Examined, u"Untersuchte Elemente:"},
        {jobdlg::LabelFound, jobdlg::ErrorsFound, u"Gefundene Fehler:"},
        {jobdlg::LabelFixed, jobdlg::ErrorsFixed, u"Korrigierte Fehler:"},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* label = new QLabel(QString::fromUtf16(r.text), this);
        label->setObjectName(controlName(r.label));
        grid->addWidget(label, row, 0);
        grid->addWidget(readOnlyEdit(r.edit, this), row, 1);
        ++row;
    }

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(controlName(jobdlg::Progress));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_stepText = readOnlyEdit(jobdlg::StepText, this);
    auto* status = new QLabel(this);
    status->setObjectName(controlName(jobdlg::Status));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(controlName(jobdlg::IDOK));
    ok->setVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(controlName(jobdlg::IDCANCEL));
    auto* start = new QPushButton(QStringLiteral("Start"), this);
    start->setObjectName(controlName(jobdlg::Start));
    start->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_job.OnBnClickedCancel(); });
    connect(start, &QPushButton::clicked, this, [this] { m_job.OnBnClickedStart(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(start);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_stepText);
    layout->addWidget(m_progress);
    layout->addWidget(status);
    layout->addLayout(buttons);
    setMinimumWidth(440);
}

ZelJobDialog::~ZelJobDialog() = default;

// Null when no child carries the id; setControlText then does nothing, since both casts of a null
// pointer fail.
QWidget* ZelJobDialog::control(int id) const
{
    return findChild<QWidget*>(controlName(id));
}

void ZelJobDialog::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void ZelJobDialog::setControlText(int id, const QString& text)
{
    QWidget* widget = control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

void ZelJobDialog::setCancelText(const QString& text)
{
    m_cancel->setText(text);
}

void ZelJobDialog::setCancelEnabled(bool enabled)
{
    m_cancel->setEnabled(enabled);
}

void ZelJobDialog::setCancelVisible(bool visible)
{
    m_cancel->setVisible(visible);
}

void ZelJobDialog::focusProgress()
{
    m_progress->setFocus();
}

void ZelJobDialog::setProgressRange(int low, int high)
{
    m_progress->setRange(low, high);
}

// With a meter limit of 50 and a count of 60 the job reports 120, which shows as 100 in the range
// 0 to 100.
void ZelJobDialog::setProgressPos(int pos)
{
    // The bar keeps positions inside its range (QProgressBar would ignore the others).
    m_progress->setValue(std::clamp(pos, m_progress->minimum(), m_progress->maximum()));
}

void ZelJobDialog::repaintNow()
{
    if (isVisible()) {
        m_stepText->repaint();
        m_progress->repaint();
    }
}

// Keeps a single timer whatever id is passed; arming again replaces the earlier one. DoModal arms
// it before the dialog is visible, so the interval waits for showEvent.
void ZelJobDialog::armTimer(int, int intervalMs)
{
    if (m_qtTimer)
        QObject::killTimer(m_qtTimer);
    m_qtTimer = 0;
    // The job's first repaint needs the window on the screen: the timer counts from the show.
    m_armedInterval = intervalMs;
    if (isVisible()) {
        m_qtTimer = startTimer(intervalMs);
        // -1 means no start is pending; 0 would still be a valid interval.
        m_armedInterval = -1;
    }
}

// Also drops a start still waiting for the show. Qt timers repeat, so OnTimer calls this first, or
// later ticks would post the job again.
void ZelJobDialog::killTimer(int)
{
    m_armedInterval = -1;
    if (m_qtTimer) {
        QObject::killTimer(m_qtTimer);
        m_qtTimer = 0;
    }
}

void ZelJobDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_armedInterval >= 0 && !m_qtTimer) {
        m_qtTimer = startTimer(m_armedInterval);
        m_armedInterval = -1;
    }
}

void ZelJobDialog::postJobMessage()
{
    // Queued, so the job starts from the event loop after the timer handler has returned, not
    // inside it.
    QMetaObject::invokeMethod(this, [this] { m_job.OnRunJob(); }, Qt::QueuedConnection);
}

void ZelJobDialog::endDialog(int result)
{
    done(result);
}

// Escape arrives here. The base version would end the modal loop while the job still uses the
// dialog.
void ZelJobDialog::reject()
{
    m_job.OnBnClickedCancel();
}

void ZelJobDialog::timerEvent(QTimerEvent* event)
{
    if (m_qtTimer && event->timerId() == m_qtTimer)
        m_job.OnTimer();
    else
        QDialog::timerEvent(event);
}

void ZelJobDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window is a Cancel command: the job ends the dialog itself.
    event->ignore();
    m_job.OnBnClickedCancel();
}

// ---- The job's modal run ----------------------------------------------------------------------

int ZelTheigaConversion::DoModal()
{
    // A dialog needs a widget application; a process without one runs the job without a window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return RunWithoutWindow();
    ZelJobDialog dialog(*this);
    // Declared after the dialog and so destroyed before it: the job lets go of the view while the
    // dialog still exists.
    ViewScope scope(*this, &dialog);
    OnInitDialog();
    const int result = dialog.exec();
    if (!scope.ended()) {
        // The dialog's loop ended before the job did (the application was asked to quit before
        // the job message came): the job did not run, and the run must not pass for a success.
        m_bFailed = true;
        return 0;
    }
    return result;
}

// Takes the same steps as the dialog but calls the tick and the job message directly, so it needs
// no event loop for them.
int ZelTheigaConversion::RunWithoutWindow()
{
    RecordingJobView headless;
    ViewScope scope(*this, &headless);
    OnInitDialog();
    OnTimer();
    if (headless.jobPosted)
        OnRunJob();
    return headless.endResult;
}
