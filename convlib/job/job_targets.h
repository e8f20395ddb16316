#pragma once
// The jobs the job dispatcher can run, and the sequences it runs them in: one table row for the
// script job, for each CTB job and for each job mode. A target is a function of the job object;
// a target that this build does not hold fails the run with a message that names it.
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <span>

class ZelTheigaConversion;

// The job mode that converts a drawing and exports it as a raster image.
inline constexpr int kRasterExportJobMode = 2;

enum class JobTarget : int {
    ScriptJob,     // the AutoCAD script job
    ReadCtb,       // ZelReadCTB
    WriteCtb,      // ZelWriteCTB
    Conversion,    // ZelRunConversion
    Analysis,      // ZelRunAnalysis
    RasterExport,  // ZelExportRaster
    PdfHandOff,    // ZelHandOffToPdfModule
};
inline constexpr int kJobTargetCount = 7;

// English and German names of a target, for the message of a missing one.
QString jobTargetName(JobTarget target, bool german);

using JobTargetFunction = std::function<void(ZelTheigaConversion&)>;
using JobTargetTable = std::array<JobTargetFunction, kJobTargetCount>;


// One action of a dispatch sequence.
enum class JobAction {
    AuditFromRepair,       // m_bAudit := m_bDWGrepair
    StartKit,              // InitKitSession; its result into m_bKitStarted
    StopKit,               // EndKitSession
    Run,                   // run the row's target
    RunAnalysisOrConversion,  // the analysis when m_bAnalysis is set, else the conversion
    RunRasterExport,
    RunPdfHandOff,
};

struct JobDispatchRow {
    int jobMode;  // the row of a job mode; ignored for the rows of the switches
    JobTarget target;
    std::span<const JobAction> actions;
};

// The row of a job mode, or nullptr for a mode that runs nothing.
const JobDispatchRow* jobModeRow(int jobMode);
// The rows of the switches that take precedence over the job mode.
const JobDispatchRow& scriptJobRow();
const JobDispatchRow& ctbReadRow();
const JobDispatchRow& ctbWriteRow();
