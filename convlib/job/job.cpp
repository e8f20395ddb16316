// The job object: its settings, the dispatcher of its jobs and the services it gives the kit.
#include "job/job.h"

#include "job/kit_session.h"
#include "options/gui_option_file.h"
#include "options/library_options.h"
#include "job/message_pump.h"
#include "platform/messages.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <climits>
#include <optional>

void ZelTheigaConversion::ResetSettings()
{
#define JOB_RESET_Reset(name, reset) name = reset;
#define JOB_RESET_Keep(name, reset)
#define JOB_SWITCH(name, reset, how) JOB_RESET_##how(name, reset)
#define JOB_INT(name, reset, how) JOB_RESET_##how(name, reset)
#define JOB_NUMBER(name, reset, how) JOB_RESET_##how(name, reset)
#define JOB_TEXT(name, reset, how) JOB_RESET_##how(name, QString::fromUtf16(reset))
#define JOB_INT_LIST(name) name.clear();
#define JOB_NUMBER_LIST(name) name.clear();
#define JOB_TEXT_LIST(name) name.clear();
#include "job/job_settings.def"
#undef JOB_SWITCH
#undef JOB_INT
#undef JOB_NUMBER
#undef JOB_TEXT
#undef JOB_INT_LIST
#undef JOB_NUMBER_LIST
#undef JOB_TEXT_LIST
#undef JOB_RESET_Reset
#undef JOB_RESET_Keep
}

// ---- The dialog's handlers --------------------------------------------------------------------

void ZelTheigaConversion::OnInitDialog()
{
    // The run function has copied what it needs into the job; callers set the store anew before
    // the next run.
    ResetOptionGlobals(*m_pOptions);

    m_Translation.SetLanguage(m_iLanguage, m_strProgramFolder, m_strWorkFolder);
    m_Translation.SetSection(QStringLiteral("IDD_DWGTOPDF1"));
    m_Translation.m_bFormat = (m_iLanguage == 1);
    m_Translation.FormatSection(QStringLiteral("IDD_DWGTOPDF1"));
    m_Translation.FormatSection(QStringLiteral("ALL"));

    JobView& v = view();
    v.setTitle(QStringLiteral("DWG,DXF Version Converter"));
    v.setControlText(jobdlg::LabelVersion, JobText(QStringLiteral("ELL_CONVERT_STATIC1")));
    v.setControlText(jobdlg::LabelExamined, JobText(QStringLiteral("ELL_CONVERT_STATIC2")));
    v.setControlText(jobdlg::LabelFound, JobText(QStringLiteral("ELL_CONVERT_STATIC3")));
    v.setControlText(jobdlg::LabelFixed, JobText(QStringLiteral("ELL_CONVERT_STATIC4")));
    v.setCancelText(m_Translation.GetCommonText(QStringLiteral("ELL_ALL_CANCEL")));
    v.setCancelEnabled(false);
    v.setCancelVisible(false);
    v.armTimer(jobdlg::kJobTimer, jobdlg::kJobTimerInterval);
    v.focusProgress();
    v.setControlText(jobdlg::Version, QStringLiteral("unchanged"));
}

void ZelTheigaConversion::OnTimer()
{
    view().killTimer(jobdlg::kJobTimer);
    view().postJobMessage();
}

void ZelTheigaConversion::OnRunJob()
{
    // Let the dialog paint before the work starts.
    DispatchWaitingMessages();

    if (m_bScriptJob) {
        RunDispatchRow(scriptJobRow());
        FinishJob(10);  // the script job always pauses 10 ms
        return;
    }

    m_bKitStarted = false;
    if (m_bCtbRead)
        RunDispatchRow(ctbReadRow());
    else if (m_bCtbWrite)
        RunDispatchRow(ctbWriteRow());
    else if (const JobDispatchRow* row = jobModeRow(JobMode))
        RunDispatchRow(*row);
    else {
        // Any other job mode runs nothing, and a run that did nothing is no success.
        m_bFailed = true;
        ShowJobMessage(FixedText(u"Unbekannter Auftragsmodus %1: es wurde nichts ausgeführt.",
                                 u"Unknown job mode %1: nothing was done.")
                           .arg(JobMode));
    }
    FinishJob(ClosingPauseMs());
}

void ZelTheigaConversion::OnBnClickedStart()
{
    ZelRunConversion();
}

void ZelTheigaConversion::OnBnClickedCancel()
{
    // The dialog stays open until the job ends; the next progress report ends the step.
    m_bUserBreak = true;
    m_bUserCancelled = true;
    view().setCancelEnabled(false);
}

void ZelTheigaConversion::RunDispatchRow(const JobDispatchRow& row)
{
    // The dispatcher never tests the failure flag: each target reacts to it itself. Nothing a
    // target throws may leave the job message's handler.
    for (JobAction action : row.actions) {
        switch (action) {
        case JobAction::AuditFromRepair:
            m_bAudit = m_bDWGrepair;
            break;
        case JobAction::StartKit:
            m_bKitStarted = InitKitSession() != 0;
            break;
        case JobAction::StopKit:
            EndKitSession();
            break;
        case JobAction::Run:
            RunTarget(row.target);
            break;
        case JobAction::RunAnalysisOrConversion:
            RunTarget(m_bAnalysis ? JobTarget::Analysis : JobTarget::Conversion);
            break;
        case JobAction::RunRasterExport:
            RunTarget(JobTarget::RasterExport);
            break;
        case JobAction::RunPdfHandOff:
            // The PDF module takes up the converted drawing: after a failed conversion there is
            // none to hand off.
            if (!m_bFailed)
                RunTarget(JobTarget::PdfHandOff);
            break;
        }
    }
}

void ZelTheigaConversion::FinishJob(int pauseMs)
{
    // A drawing belongs to the job for its run only.
    m_pDb.reset();
    JobView& v = view();
    v.setProgressRange(0, 100);
    v.setProgressPos(99);
    v.repaintNow();
    QThread::msleep(static_cast<unsigned long>(pauseMs));
    ++m_nJobsEnded;
    v.endDialog(jobdlg::IDOK);
}

// ---- Dispatch targets -------------------------------------------------------------------------

void ZelTheigaConversion::setJobTarget(JobTarget target, JobTargetFunction function)
{
    m_targets[static_cast<int>(target)] = std::move(function);
}

bool ZelTheigaConversion::hasJobTarget(JobTarget target) const
{
    return static_cast<bool>(m_targets[static_cast<int>(target)]);
}

void ZelTheigaConversion::RunTarget(JobTarget target)
{
    const JobTargetFunction& function = m_targets[static_cast<int>(target)];
    if (!function) {
        // A job this build cannot do must not pass for a successful run.
        m_bFailed = true;
        ShowJobMessage(
            FixedText(u"Dieser Auftrag ist in dieser Programmversion nicht verfügbar: ",
                      u"This job is not available in this version of the program: ") +
            jobTargetName(target, IsGerman()));
        return;
    }
    GuardStep([&] { function(*this); });
}

// ---- Kit start and stop -----------------------------------------------------------------------

int ZelTheigaConversion::InitKitSession()
{
    try {
        m_pKitSession->start(*this);
        // The kit does not recompute dimension blocks during the job.
        m_bRecomputeDimBlocksRequired = false;
        return 1;
    } catch (...) {
        // Shown in silent jobs too: without the kit the job cannot work.
        ShowJobMessage(QStringLiteral("Error: DWGdirect Initialization failed"));
        return 0;
    }
}

void ZelTheigaConversion::EndKitSession()
{
    if (m_bKitStarted) {
        try {
            m_pKitSession->stop();
        } catch (...) {
            m_bFailed = true;
        }
    }
    m_bKitStarted = false;
}

// ---- Progress meter ---------------------------------------------------------------------------

void ZelTheigaConversion::setLimit(int max)
{
    m_nMeterLimit = max != 0 ? max : 1;
}

void ZelTheigaConversion::meterProgress()
{
    // The percentage of the count before this call; kept in range for any count and limit.
    const int limit = m_nMeterLimit != 0 ? m_nMeterLimit : 1;
    const long long wide = static_cast<long long>(m_nMeterCount) * 100 / limit;
    const int percent = static_cast<int>(std::clamp<long long>(wide, INT_MIN, INT_MAX));
    if (m_nMeterCount < INT_MAX)
        ++m_nMeterCount;
    const int lastPercent = m_nMeterLastPercent;
    m_nMeterLastPercent = percent;
    if (percent != lastPercent) {
        view().setProgressPos(percent);
        PumpWaitingMessages();
    }
    UserBreakTest();
}

void ZelTheigaConversion::stop()
{
    m_nMeterCount = m_nMeterLimit;
    meterProgress();
}

// ---- Steps and texts --------------------------------------------------------------------------

void ZelTheigaConversion::SetStepText(const QString& text)
{
    m_strStepText = text;
    view().setControlText(jobdlg::StepText, text);
    view().repaintNow();
}

void ZelTheigaConversion::ShowAuditCounts(int examined, int found, int fixed)
{
    view().setControlText(jobdlg::Examined, QString::number(examined));
    view().setControlText(jobdlg::ErrorsFound, QString::number(found));
    view().setControlText(jobdlg::ErrorsFixed, QString::number(fixed));
}

void ZelTheigaConversion::UserBreakTest() const
{
    if (m_bUserBreak)
        throw UserBreakProperties();
}

void ZelTheigaConversion::HandleStepException(std::exception_ptr error)
{
    m_bFailed = true;
    try {
        std::rethrow_exception(error);
    } catch (const UserBreakProperties&) {
        ShowJobMessage(JobText(QStringLiteral("TXT_CONVERT_USER_BREAK")) + u'!');
    } catch (const std::exception& e) {
        if (const std::optional<QString> description = kitErrorDescription(e)) {
            if (!m_bSilent)
                ShowJobMessage(*description);
        }
    } catch (...) {
    }
}

QString ZelTheigaConversion::FixedText(const char16_t* german, const char16_t* english) const
{
    return QString::fromUtf16(IsGerman() ? german : english);
}

void ZelTheigaConversion::ShowJobMessage(const QString& text) const
{
    platform::showMessage(text);
}
