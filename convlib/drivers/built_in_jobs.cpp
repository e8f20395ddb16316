// The jobs and driver hooks this library holds: each registers here, the one place that knows the
// steps, operations and analysis behind them.
#include "drivers/built_in_jobs.h"

#include "analysis/analysis_hooks.h"
#include "drivers/driver_hooks.h"
#include "drivers/pdf_handoff.h"
#include "drivers/zoom_extents.h"
#include "job/job.h"
#include "operations/ctb_jobs.h"
#include "operations/prototype_merge.h"
#include "operations/raster_export.h"
#include "operations/script_job.h"
#include "steps/prototype.h"

namespace {
using T = JobTarget;
}  // namespace

JobTargetTable builtInJobTargets()
{
    // Each job registers here when its code is part of the library.
    JobTargetTable targets;
    targets[static_cast<int>(T::ScriptJob)] = ZelRunAcadScriptJob;
    targets[static_cast<int>(T::ReadCtb)] = [](ZelTheigaConversion& job) { ZelReadCTB(job); };
    targets[static_cast<int>(T::WriteCtb)] = [](ZelTheigaConversion& job) { ZelWriteCTB(job); };
    targets[static_cast<int>(T::Conversion)] = [](ZelTheigaConversion& job) {
        // A raster export that can write no image converts nothing either: no drawing is left
        // under the image's name. The export then fails with the reason.
        if (job.JobMode == kRasterExportJobMode && !RasterExportRefusal(job, job.m_strOutputFile, false).isEmpty())
            return;
        job.RunConversionDriver();
    };
    targets[static_cast<int>(T::Analysis)] = [](ZelTheigaConversion& job) { job.RunAnalysisDriver(); };
    targets[static_cast<int>(T::RasterExport)] = [](ZelTheigaConversion& job) { ZelExportRasterJob(job); };
    targets[static_cast<int>(T::PdfHandOff)] = [](ZelTheigaConversion& job) { ZelHandOffToPdfModule(job); };
    return targets;
}

DriverHooks builtInDriverHooks()
{
    // Each hook is filled here when its code is part of the library.
    DriverHooks hooks;
    hooks.zoomExtents = ZelZoomExtents;
    hooks.mergePrototype = ZelMergePrototype;
    hooks.applyPrototype = [](ZelTheigaConversion& job, kit::Database& prototype, kit::Database& db) {
        return ZelApplyPrototype(job, prototype, db) ? 1 : 0;
    };
    AddAnalysisHooks(hooks);
    return hooks;
}
