#pragma once
// ZelTheigaConversion: the single object through which the conversion library does its work. It
// holds every setting of the current job and the drawing being converted, it is the drawing
// kit's host services and progress meter, and it runs each job inside its modal job dialog
// (dialog 9000): the dialog's start resets the option store and prepares the text table, arms a
// timer, and the timer posts the job message, whose handler dispatches the job by the job's
// switches and its job mode, between a kit start and a kit stop.
//
// The dialog itself (job_dialog.cpp) is a thin Qt shell that calls the handlers below; the job
// logic talks to it only through JobView, so a job also runs without a window (RunWithoutWindow,
// and DoModal when the process has no widget application).
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "job/job_services.h"
#include "job/job_targets.h"
#include "job/job_view.h"
#include "job/user_break.h"
#include "texts/translation.h"

struct LibraryOptions;
struct ConversionStepRow;
struct DriverHooks;
class CdxlAcadScripts;
class CdxlConversionFilter;
class CdxlTextTable;
struct FileSearchPlaces;
class KitSession;
class JobKitServices;
namespace kit {
class Database;
class HostServices;
}

// The thirteen object counters of the open drawing, the totals of the steps' progress.
struct JobObjectStatistics {
    int modelSpaceEntities = 0;  // entities of "*MODEL_SPACE"
    int allEntities = 0;
    int blockRecords = 0;
    int layers = 0;
    int linetypes = 0;
    int textStyles = 0;
    int texts = 0;
    int attributeDefinitions = 0;
    int attributeDefinitionsCopy = 0;
    int mtexts = 0;
    int arcAlignedTexts = 0;
    int dimensions = 0;
    int namedBlockRecords = 0;  // block records whose name does not begin with "*"
};

class ZelTheigaConversion : public JobHostServices, public JobProgressMeter {
    // The parts the job owns from the floors above it (the rule filter, the text table, the
    // script builder, the drivers' hooks). The job is assembled where they are known
    // (drivers/job_assembly.cpp); this header needs only their names.
    std::unique_ptr<CdxlConversionFilter> m_pFilter;
    std::unique_ptr<CdxlTextTable> m_pTextTable;
    std::unique_ptr<CdxlAcadScripts> m_pAcadScripts;
    std::unique_ptr<DriverHooks> m_pHooks;

public:
    // The job works on the library's option store unless a test gives it one of its own.
    explicit ZelTheigaConversion(LibraryOptions* options = nullptr);
    ~ZelTheigaConversion() override;
    ZelTheigaConversion(const ZelTheigaConversion&) = delete;
    ZelTheigaConversion& operator=(const ZelTheigaConversion&) = delete;

    // The job's interface text table, built once with the object.
    ZelTranslation m_Translation;
    // The rule filter: the rule list made from the option file of each drawing, the rows that
    // describe the drawing and the evaluation state (rules/conversion_filter.h).
    CdxlConversionFilter& m_Filter;
    // The text and special-character table, read from the option file of each drawing.
    CdxlTextTable& m_TextTable;
    // The AutoCAD script builder: its switches come from the script pages of the option files
    // the filter reads, and accumulate over the runs of one library load.
    CdxlAcadScripts& m_AcadScripts;

    // The settings of a job (job_settings.def).
#define JOB_SWITCH(name, reset, how) bool name = false;
#define JOB_INT(name, reset, how) int name = 0;
#define JOB_NUMBER(name, reset, how) double name = 0.0;
#define JOB_TEXT(name, reset, how) QString name;
#define JOB_INT_LIST(name) QList<int> name;
#define JOB_NUMBER_LIST(name) QList<double> name;
#define JOB_TEXT_LIST(name) QStringList name;
#include "job/job_settings.def"
#undef JOB_SWITCH
#undef JOB_INT
#undef JOB_NUMBER
#undef JOB_TEXT
#undef JOB_INT_LIST
#undef JOB_NUMBER_LIST
#undef JOB_TEXT_LIST

    // The members that only the GUI option file fills (gui_option_members.def).
#define GUIMEM_DECLARE_Own(type, name, reset) type name = reset;
#define GUIMEM_DECLARE_Shared(type, name, reset)
#define GUIMEM_SWITCH(name, reset, how) GUIMEM_DECLARE_##how(bool, name, reset)
#define GUIMEM_INT(name, reset, how) GUIMEM_DECLARE_##how(int, name, reset)
#define GUIMEM_NUMBER(name, reset, how) GUIMEM_DECLARE_##how(double, name, reset)
#define GUIMEM_TEXT(name, reset, how) GUIMEM_DECLARE_##how(QString, name, QString::fromUtf16(reset))
#include "options/gui_option_members.def"
#undef GUIMEM_SWITCH
#undef GUIMEM_INT
#undef GUIMEM_NUMBER
#undef GUIMEM_TEXT
#undef GUIMEM_DECLARE_Own
#undef GUIMEM_DECLARE_Shared

    // The QR module file last read (steps/qr_code.cpp): drawing switches, packed colours
    // (red + green * 256 + blue * 65536), the frame's corners, the modules and, for form 1, the
    // edges and outline contours of the dark regions. A run's reset leaves them as they are.
    struct _SOLIDS {
        bool dark = false;
        double x[4] = {};
        double y[4] = {};
    };
    struct _LINES {
        bool used = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct _POLYLINES {
        bool start = false;  // the first point of a contour
        bool skip = false;   // a point inside a straight run
        double x = 0, y = 0;
    };
    bool m_bQRHatch = false;
    bool m_bQRBackground = false;
    bool m_bQRBoundary = false;
    bool m_bQRLayer = false;
    QString m_strQRLayer;
    int m_iQRForm = 0;
    bool m_bQRIndexColors = false;
    int m_clrQRHatch = 0;
    int m_clrQRBoundary = 0;
    int m_clrQRBackground = 0;
    double m_dQRFrameX[4] = {};
    double m_dQRFrameY[4] = {};
    QList<_SOLIDS> m_arrQRSolids;
    QList<_LINES> m_arrQRLines;
    QList<_POLYLINES> m_arrQRPolylines;

    // The drawing of the running job; empty between jobs (the drivers release it on every exit).
    std::shared_ptr<kit::Database> m_pDb;

    // Step state.
    JobObjectStatistics m_Statistics;
    int m_nEntities = 0;         // entity count of the preparation step: the steps' progress total
    bool m_bHandOffDrawingSaved = false;  // this run saved the PDF module's temporary drawing
    // The output path the run asked for, kept when the driver saves the temporary drawing for
    // the raster export and the PDF module in its place (m_strOutputFile then names that drawing).
    QString m_strRequestedOutputFile;
    int m_iSaveType = 0;         // the conversion driver's save kind and kit version
    int m_iSaveVersion = 0;
    int m_nBlockNumber = 0;      // block renumbering counter
    int m_nNameCounter = 1;      // running number of MakeUniqueName; set by its caller
    double m_dGenerationTolX = 0.0;  // polyline generation tolerances
    double m_dGenerationTolY = 0.0;
    QStringList m_arrDownloadedFiles;  // temporary files of the file search, deleted at unload

    // Progress meter state: never reset by a run.
    int m_nMeterLimit = 0;
    int m_nMeterCount = 0;
    int m_nMeterLastPercent = 0;

    // Jobs that ran to their end since the library was loaded (the dialog's end follows).
    int m_nJobsEnded = 0;

    // Puts every setting a run function may fill back to the defaults of a job; leaves the
    // folders given to the text table, the output folder, the converted-drawings list path, the
    // CTB text, the watermark texts and switches other than m_b11_Watermark, m_bDWGrepair, the
    // kit-started flag and the meter state as they are.
    void ResetSettings();

    // Runs the job in the modal job dialog; returns the dialog's result (IDOK). Without a widget
    // application the job runs without a window.
    int DoModal();
    // Runs the job as the dialog would, without showing one: start, timer tick, job message.
    int RunWithoutWindow();

    // Handlers of dialog 9000.
    void OnInitDialog();
    void OnTimer();
    void OnRunJob();
    void OnBnClickedStart();
    void OnBnClickedCancel();

    // Kit start and stop for a job. InitKitSession gives 1 when the kit runs, 0 after a failure
    // (with a message box, also in silent jobs).
    int InitKitSession();
    void EndKitSession();
    void setKitSession(std::shared_ptr<KitSession> session) { m_pKitSession = std::move(session); }

    // The GUI option file (gui_option_file.cpp): ResetOptions gives the members only that file
    // fills their defaults; ReadOptionsFile reads its keys into the job; LoadOptions reads it and
    // derives the output path, kind and version.
    void ResetOptions();
    void ReadOptionsFile(const QString& path);
    void LoadOptions(const QString& path);

    // The dispatch targets; a target this build lacks fails the run with a message.
    void ZelRunConversion() { RunTarget(JobTarget::Conversion); }
    void ZelRunAnalysis() { RunTarget(JobTarget::Analysis); }
    void ZelExportRaster() { RunTarget(JobTarget::RasterExport); }
    void ZelReadCTB() { RunTarget(JobTarget::ReadCtb); }
    void ZelWriteCTB() { RunTarget(JobTarget::WriteCtb); }
    void ZelRunScriptJob() { RunTarget(JobTarget::ScriptJob); }
    void ZelHandOffToPdfModule() { RunTarget(JobTarget::PdfHandOff); }
    void setJobTarget(JobTarget target, JobTargetFunction function);
    bool hasJobTarget(JobTarget target) const;

    // The drivers (conversion_driver.cpp, analysis_driver.cpp) and their preparation step
    // (preparation_step.cpp). The dispatcher reaches the drivers through its targets.
    int RunConversionDriver();
    int RunAnalysisDriver();
    // Counts entities, blocks and table records (count), collects used colours and layers and
    // all layers (collect) or the prototype's layers (prototype) into the option store; sets
    // m_bFailed on failure.
    void ZelPrepareConversion(kit::Database& db, bool count, bool collect, bool prototype);
    // When m_bProtoName is on: reads the drawing m_strProtoName and applies its linetypes and
    // layers to the drawing; 1 when a prototype was read, else 0.
    int ZelReadPrototype(kit::Database& db);

    // The driver's step table (a test may give its own; it must outlive the runs) and the work
    // of later stages the drivers call.
    void setConversionSteps(std::span<const ConversionStepRow> steps) { m_steps = steps; }
    std::span<const ConversionStepRow> conversionSteps() const { return m_steps; }
    DriverHooks& driverHooks() { return m_hooks; }

    // The services every drawing of a job is read with (kit_services.h).
    kit::HostServices& kitServices();
    // The readable text of a kit error.
    std::optional<QString> kitErrorDescription(const std::exception& error) const override;

    // After an analysis: writes the layer, used-layer, prototype-layer and used-colour lists of
    // the option store into the work folder.
    void WriteAnalysisLists();

    // Progress meter of the kit.
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;
    JobProgressMeter* progressMeter() override { return this; }

    // The kit's file search: the standard search, AutoCAD's folders and the job's own places
    // (file_search.h). Tests give the places the search looks in besides the job's fields.
    QString findFile(const QString& fileName, const QString& drawingPath,
                     FileSearchHint hint) override;
    void setFileSearchPlaces(const FileSearchPlaces* places) { m_pFileSearchPlaces = places; }

    // Shows an audit's counts of examined objects, errors found and errors fixed in the
    // dialog's boxes 1002 to 1004.
    void ShowAuditCounts(int examined, int found, int fixed);

    // Step helpers. The step text goes into edit 1005 and is painted at once; the last one set
    // is kept (the preparation step shows its block records after it).
    void SetStepText(const QString& text);
    QString m_strStepText;
    // Throws UserBreakProperties when the user-break flag is set.
    void UserBreakTest() const;
    // Runs a step body with the step error handling: a kit error shows the kit's description
    // (not in silent jobs), a user break shows "TXT_CONVERT_USER_BREAK" + "!" (also in silent
    // jobs), any other exception shows nothing; each sets m_bFailed, and the step returns.
    template <class Body>
    void GuardStep(Body&& body)
    {
        try {
            std::forward<Body>(body)();
        } catch (...) {
            HandleStepException(std::current_exception());
        }
    }
    void HandleStepException(std::exception_ptr error);

    // Texts of the job: a fixed text in German when the language id is 3, else in English; an
    // interface text of the current section.
    bool IsGerman() const { return m_iLanguage == 3; }
    QString FixedText(const char16_t* german, const char16_t* english) const;
    QString JobText(const QString& key) { return m_Translation.GetText(key); }
    // Shows a message box through the message service.
    void ShowJobMessage(const QString& text) const;

    // What the job shows while its dialog is up (a recording view otherwise).
    JobView& view() { return m_pView ? *m_pView : m_idleView; }
    void setView(JobView* view) { m_pView = view; }
    LibraryOptions& options() { return *m_pOptions; }

    // The closing pause of a kit job: 500 ms when the run translates texts, else 10 ms.
    int ClosingPauseMs() const { return m_bTranslate ? 500 : 10; }

private:
    void RunTarget(JobTarget target);
    void RunDispatchRow(const JobDispatchRow& row);
    void FinishJob(int pauseMs);

    LibraryOptions* m_pOptions;
    std::shared_ptr<KitSession> m_pKitSession;
    JobTargetTable m_targets;
    JobView* m_pView = nullptr;
    const FileSearchPlaces* m_pFileSearchPlaces = nullptr;
    RecordingJobView m_idleView;
    std::span<const ConversionStepRow> m_steps;
    DriverHooks& m_hooks;
    std::unique_ptr<JobKitServices> m_pKitServices;
};
