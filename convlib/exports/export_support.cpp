/*
 * Keeps the one runner that shows the job and gives the exported functions access to the shared
 * job and the option store. A run function completes its folders here, passes the job to
 * RunExportJob and gets its result from the job's failure flag through succeeded. The runner is
 * process-wide and has no lock.
 */
#include "exports/export_support.h"

#include "exports/export_runner.h"
#include "job/job.h"
#include "job/job_instance.h"
#include "options/library_options.h"
#include "platform/paths.h"

namespace {

int showJobDialog(ZelTheigaConversion& job)
{
    return job.DoModal();
}

ExportJobRunner& currentRunner()
{
    static ExportJobRunner runner = &showJobDialog;
    return runner;
}

}  // namespace

ExportJobRunner setExportJobRunner(ExportJobRunner runner)
{
    const ExportJobRunner previous = currentRunner();
    // Null becomes the dialog here, so RunExportJob can call the stored pointer without a check.
    currentRunner() = runner ? runner : &showJobDialog;
    return previous;
}

int RunExportJob(ZelTheigaConversion& job)
{
    return currentRunner()(job);
}

namespace exports {

ZelTheigaConversion& job()
{
    return TheJob();
}

LibraryOptions& store()
{
    return libraryOptions();
}

QString folder(const QString& text)
{
    return platform::withTrailingSeparator(text);
}

void setRunFolders(ZelTheigaConversion& j, const QString& programFolder, const QString& workFolder)
{
    j.m_strWorkFolder = j.m_strWorkPath = folder(workFolder);
    j.m_strProgramFolder = j.m_strProgramPath = folder(programFolder);
    store().g_strWorkFolder = j.m_strWorkPath;
    store().g_strProgramFolder = j.m_strProgramPath;
}

void foldersFromStore(ZelTheigaConversion& j)
{
    j.m_strWorkFolder = j.m_strWorkPath = folder(store().g_strWorkFolder);
    j.m_strProgramFolder = j.m_strProgramPath = folder(store().g_strProgramFolder);
}

void setConvertedList(ZelTheigaConversion& j)
{
    // Built on m_strWorkFolder, so the folders must be set and completed first.
    j.m_strConvertedList = j.m_strWorkFolder + QStringLiteral("ZelmTempScriptInput.txt");
}

int runWithCallersAudit(ZelTheigaConversion& j)
{
    // Copies m_bAudit as it stands, so callers set the audit before this call.
    j.m_bDWGrepair = j.m_bAudit;
    RunExportJob(j);
    return succeeded(j);
}

int failedRun(int result) noexcept
{
    job().m_bFailed = true;
    return result;
}

int succeeded(const ZelTheigaConversion& j)
{
    return j.m_bFailed ? 0 : 1;
}

}  // namespace exports
