#pragma once
// Shared pieces of the exported functions: the job and the store they work on, switches, and
// the folders every run completes with a trailing separator.
#include "exports/caller_texts.h"
#include "exports/exports.h"

#include <QString>

class ZelTheigaConversion;
struct LibraryOptions;

namespace exports {

ZelTheigaConversion& job();
LibraryOptions& store();

inline bool on(ZelSwitch s)
{
    return s != 0;
}

// The folder with a trailing separator (an empty folder stays empty).
QString folder(const QString& text);

// The conversion and script runs: both copies of the work and program folders, completed, and
// the same into the store.
void setRunFolders(ZelTheigaConversion& job, const QString& programFolder,
                   const QString& workFolder);
// The version conversions: the folders from the store, completed (a folder stored by a setter
// that adds no separator gets it here, before a name is appended to it).
void foldersFromStore(ZelTheigaConversion& job);
// work folder + "ZelmTempScriptInput.txt".
void setConvertedList(ZelTheigaConversion& job);

// Runs the job of a run function whose caller chose the audit: the switch that job modes 0 and
// 30 copy into the audit switch follows that choice, so nothing left over from an earlier
// version conversion overrides it.
int runWithCallersAudit(ZelTheigaConversion& job);
// What a run function returns when an exception would leave it across the C boundary: the job
// counts as failed, and the function returns the given result.
int failedRun(int result) noexcept;
// 1 when the job did not fail, else 0.
int succeeded(const ZelTheigaConversion& job);

}  // namespace exports
