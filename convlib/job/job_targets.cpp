// The job dispatcher's rows and the names of its targets.
#include "job/job_targets.h"

namespace {

using A = JobAction;
using T = JobTarget;

constexpr A kScript[] = {A::Run};
constexpr A kCtb[] = {A::StartKit, A::Run, A::StopKit};
constexpr A kModeConvertToPdf[] = {A::AuditFromRepair, A::StartKit, A::Run, A::StopKit,
                                   A::RunPdfHandOff};
constexpr A kModeConvert[] = {A::StartKit, A::Run, A::StopKit};
constexpr A kModeConvertRaster[] = {A::StartKit, A::Run, A::RunRasterExport, A::StopKit};
constexpr A kModeConvertOrAnalyse[] = {A::StartKit, A::RunAnalysisOrConversion, A::StopKit};

const JobDispatchRow kScriptRow{-1, T::ScriptJob, kScript};
const JobDispatchRow kCtbReadRow{-1, T::ReadCtb, kCtb};
const JobDispatchRow kCtbWriteRow{-1, T::WriteCtb, kCtb};

// Job modes: 0 convert and hand the result to the outside PDF module, 30 the same with the
// module's switch, 1 convert, 2 convert and export a raster image, 8008 convert or analyse.
const JobDispatchRow kModeRows[] = {
    {0, T::Conversion, kModeConvertToPdf},
    {30, T::Conversion, kModeConvertToPdf},
    {1, T::Conversion, kModeConvert},
    {kRasterExportJobMode, T::Conversion, kModeConvertRaster},
    {8008, T::Conversion, kModeConvertOrAnalyse},
};

struct TargetName {
    const char16_t* english;
    const char16_t* german;
};
constexpr TargetName kTargetNames[kJobTargetCount] = {
    {u"AutoCAD script job", u"AutoCAD-Skript-Auftrag"},
    {u"CTB read job", u"CTB-Lesen"},
    {u"CTB write job", u"CTB-Schreiben"},
    {u"conversion", u"Konvertierung"},
    {u"analysis", u"Analyse"},
    {u"raster export", u"Rasterexport"},
    {u"hand-off to the PDF module", u"Übergabe an das PDF-Modul"},
};

}  // namespace

QString jobTargetName(JobTarget target, bool german)
{
    const TargetName& name = kTargetNames[static_cast<int>(target)];
    return QString::fromUtf16(german ? name.german : name.english);
}

const JobDispatchRow* jobModeRow(int jobMode)
{
    for (const JobDispatchRow& row : kModeRows)
        if (row.jobMode == jobMode)
            return &row;
    return nullptr;
}

const JobDispatchRow& scriptJobRow() { return kScriptRow; }
const JobDispatchRow& ctbReadRow() { return kCtbReadRow; }
const JobDispatchRow& ctbWriteRow() { return kCtbWriteRow; }
