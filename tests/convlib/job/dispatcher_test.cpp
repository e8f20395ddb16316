// The job dispatcher: which job runs for which switches and job mode, around the kit's start and
// stop, and how a step's failure, a user break and the silent switch come out.
#include <gtest/gtest.h>

#include "job_support.h"
#include "test_env.h"

namespace {

// Rows are filled by position and the five switches are all bool, so a change of their order here
// has to be made in the table too.
struct DispatchCase {
    const char* name;
    bool script, ctbRead, ctbWrite, analysis, repair;
    int jobMode;
    QStringList expected;
};

}  // namespace

// Compares the log of a recorded job with the expected steps, so the order counts as well as which
// steps ran.
TEST(JobDispatcher, RunsTheJobOfItsSwitchesAndJobMode)
{
    const QString start = QStringLiteral("kit start"), stop = QStringLiteral("kit stop");
    // Some rows set two switches to fix the precedence: script wins over CTB read, and CTB read
    // over CTB write. The script job runs without the kit. Repair turns the conversion into the
    // audit variant in mode 0 but has no effect in mode 1, and mode 8008 chooses by the analysis
    // switch.
    const DispatchCase cases[] = {
        {"script job", true, true, false, false, false, 1, {"scripts"}},
        {"CTB read", false, true, true, false, false, 1, {start, "read CTB", stop}},
        {"CTB write", false, false, true, false, false, 1, {start, "write CTB", stop}},
        {"mode 0", false, false, false, false, true, 0,
         {start, "conversion (audit)", stop, "PDF hand-off"}},
        {"mode 30", false, false, false, false, false, 30,
         {start, "conversion", stop, "PDF hand-off"}},
        {"mode 1", false, false, false, false, true, 1, {start, "conversion", stop}},
        {"mode 2", false, false, false, false, false, 2,
         {start, "conversion", "raster export", stop}},
        {"mode 8008 convert", false, false, false, false, false, 8008, {start, "conversion", stop}},
        {"mode 8008 analyse", false, false, false, true, false, 8008, {start, "analysis", stop}},
    };
    for (const DispatchCase& c : cases) {
        // A new job for each row, so that neither the log nor a switch carries over.
        RecordedJob t;
        t.job.m_bScriptJob = c.script;
        t.job.m_bCtbRead = c.ctbRead;
        t.job.m_bCtbWrite = c.ctbWrite;
        t.job.m_bAnalysis = c.analysis;
        t.job.m_bDWGrepair = c.repair;
        t.job.JobMode = c.jobMode;
        EXPECT_EQ(t.job.RunWithoutWindow(), jobdlg::IDOK) << c.name;
        EXPECT_EQ(t.log, c.expected) << c.name;
        // The flag has to be down again after the run, also for the script job, which never
        // started the kit.
        EXPECT_FALSE(t.job.m_bKitStarted) << c.name;
        EXPECT_FALSE(t.job.m_bFailed) << c.name;
    }
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

TEST(JobDispatcher, AJobModeWithoutAJobFailsTheRunWithAMessage)
{
    struct Case {
        int jobMode;
        int language;
        QString message;
    };
    // Covers a value between known modes, one above them and a negative one; language 3 gives
    // German texts and 1 English.
    const Case cases[] = {
        {3, 3, QStringLiteral("Unbekannter Auftragsmodus 3: es wurde nichts ausgeführt.")},
        {40, 1, QStringLiteral("Unknown job mode 40: nothing was done.")},
        {-9999, 1, QStringLiteral("Unknown job mode -9999: nothing was done.")},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the tests and the rows, so it is emptied before the messages
        // of this row are compared.
        testenv::recorder().clear();
        RecordedJob t;
        t.job.JobMode = c.jobMode;
        t.job.m_iLanguage = c.language;
        EXPECT_EQ(t.job.RunWithoutWindow(), jobdlg::IDOK);  // the dialog still ends normally
        EXPECT_TRUE(t.log.isEmpty()) << c.jobMode;          // no kit start, no job
        EXPECT_TRUE(t.job.m_bFailed) << c.jobMode;
        EXPECT_EQ(testenv::recorder().texts(), QStringList{c.message});
    }
}

// Walks through the dialog's sequence by hand: OnInitDialog arms a timer, OnTimer disarms it and
// posts the job, OnRunJob does the work and ends the dialog. The view just records, so nothing
// moves on by itself.
TEST(JobDispatcher, TheDialogStartPreparesTextsAndEndsAt99)
{
    RecordedJob t;
    // A leftover from an earlier job, planted so that the reset can be seen.
    t.store.g_strWorkFolder = QStringLiteral("/left/over/");
    RecordingJobView view;
    t.job.setView(&view);
    t.job.OnInitDialog();
    EXPECT_TRUE(t.store.g_strWorkFolder.isEmpty());  // the option store is reset
    EXPECT_EQ(view.title, u"DWG,DXF Version Converter");
    // No language was set, so the German texts are the default.
    EXPECT_EQ(view.texts[jobdlg::LabelExamined], u"Untersuchte Elemente");
    EXPECT_EQ(view.cancelText, u"Abbruch");
    EXPECT_FALSE(view.cancelEnabled);
    EXPECT_FALSE(view.cancelVisible);
    EXPECT_EQ(view.texts[jobdlg::Version], u"unchanged");
    EXPECT_EQ(view.armedTimer, jobdlg::kJobTimer);
    EXPECT_EQ(view.armedInterval, 0);  // no fixed wait before the job
    EXPECT_FALSE(view.jobPosted);

    t.job.OnTimer();
    EXPECT_EQ(view.armedTimer, 0);
    EXPECT_TRUE(view.jobPosted);
    // Called directly, because the recording view notes the posted job but does not deliver it.
    t.job.OnRunJob();
    EXPECT_EQ(view.position, 99);
    EXPECT_EQ(view.rangeHigh, 100);
    EXPECT_EQ(view.endResult, jobdlg::IDOK);
    // The view is declared after the job and so destroyed before it; it is detached first so that
    // the job keeps no pointer to it.
    t.job.setView(nullptr);
}

// A failed start does not end the run: the conversion is still called. The stop is missing from
// the log because there is no started kit to stop.
TEST(JobDispatcher, AFailedKitStartShowsOneMessageStillRunsTheJobAndStopsNothing)
{
    RecordedJob t;
    t.kit->failStart = true;
    t.job.m_bSilent = true;  // the kit start's message shows in silent jobs too
    t.job.JobMode = 1;
    t.job.RunWithoutWindow();
    EXPECT_EQ(t.log, QStringList{QStringLiteral("conversion")});
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Error: DWGdirect Initialization failed")});
}

// Neither job sets JobMode, so the default mode is one that includes the PDF hand-off.
TEST(JobDispatcher, ThePdfHandOffFollowsTheKitStopOnlyAfterASuccessfulConversion)
{
    RecordedJob done;
    done.job.RunWithoutWindow();
    EXPECT_EQ(done.log, (QStringList{"kit start", "conversion", "kit stop", "PDF hand-off"}));

    // A failed conversion leaves no drawing for the PDF module to take up.
    RecordedJob t;
    // Replaces the recorded conversion with one that reports failure through the flag instead of
    // throwing. The kit is still stopped, and the hand-off is left out.
    t.job.setJobTarget(JobTarget::Conversion, [&](ZelTheigaConversion& j) {
        t.log << QStringLiteral("conversion fails");
        j.m_bFailed = true;
    });
    t.job.RunWithoutWindow();
    EXPECT_EQ(t.log, (QStringList{"kit start", "conversion fails", "kit stop"}));
    EXPECT_TRUE(t.job.m_bFailed);
}

// Uses a plain job instead of the recorded one, so the linked kit session itself is started and
// stopped. The second round shows that the first one left nothing behind that blocks a new start.
TEST(JobDispatcher, TwoJobsInARowStartAndStopTheLinkedKitOnceEach)
{
    LibraryOptions store;
    ZelTheigaConversion job(&store);
    int runs = 0;
    job.setJobTarget(JobTarget::Conversion, [&](ZelTheigaConversion&) {
        // While the target runs, the session points to this job as its services; after the run the
        // pointer must be null again.
        EXPECT_EQ(LinkedKitSession::activeServices(), &job);
        EXPECT_FALSE(job.m_bRecomputeDimBlocksRequired);
        ++runs;
    });
    for (int i = 0; i < 2; ++i) {
        job.ResetSettings();
        // Set after ResetSettings, so that the reset cannot undo it.
        job.JobMode = 1;
        job.RunWithoutWindow();
        EXPECT_FALSE(job.m_bFailed);
        EXPECT_EQ(LinkedKitSession::activeServices(), nullptr);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

TEST(JobDispatcher, AJobThisBuildLacksFailsTheRunWithAMessage)
{
    struct Case {
        int language;
        bool silent;
        QString message;
    };
    const Case cases[] = {
        {3, false, QStringLiteral("Dieser Auftrag ist in dieser Programmversion nicht verfügbar: "
                                  "Rasterexport")},
        {1, true, QStringLiteral("This job is not available in this version of the program: "
                                 "raster export")},
    };
    for (const Case& c : cases) {
        testenv::recorder().clear();
        RecordedJob t;
        // An empty target stands for a job the build does not have.
        t.job.setJobTarget(JobTarget::RasterExport, nullptr);
        EXPECT_FALSE(t.job.hasJobTarget(JobTarget::RasterExport));
        t.job.JobMode = 2;
        t.job.m_iLanguage = c.language;
        t.job.m_bSilent = c.silent;
        t.job.RunWithoutWindow();
        EXPECT_TRUE(t.job.m_bFailed);
        // Mode 2 runs the conversion before the raster export, so the missing target is noticed
        // after the conversion has been done. The kit stop follows all the same.
        EXPECT_EQ(t.log, (QStringList{"kit start", "conversion", "kit stop"}));
        EXPECT_EQ(testenv::recorder().texts(), QStringList{c.message});
    }
}

TEST(JobDispatcher, TheClosingPauseFollowsTheTranslationSwitch)
{
    RecordedJob t;
    EXPECT_EQ(t.job.ClosingPauseMs(), 10);
    t.job.m_bTranslate = true;
    EXPECT_EQ(t.job.ClosingPauseMs(), 500);
}

// ---- Step error handling ----------------------------------------------------------------------

namespace {

// A kit error as the job's host services recognise it.
struct FakeKitError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Stands in for the kit's side of error handling: it tells the job which exceptions are kit
// errors, so the test needs no real one.
class KitAwareJob : public ZelTheigaConversion {
public:
    using ZelTheigaConversion::ZelTheigaConversion;
    // nullopt means "not a kit error"; a description, even an empty one, means that it is.
    std::optional<QString> kitErrorDescription(const std::exception& error) const override
    {
        // The pointer form of dynamic_cast gives null for another type, where the reference form
        // would throw std::bad_cast in the middle of the error handling.
        if (dynamic_cast<const FakeKitError*>(&error))
            return QString::fromUtf8(error.what());
        return std::nullopt;
    }
};

enum class Thrown { Nothing, KitError, UserBreak, Other };

}  // namespace

// Every kind of exception has to stay inside GuardStep: the checks after the call could not run if
// one came through.
TEST(StepErrors, EachKindSetsTheFailureFlagAndShowsWhatTheSilentSwitchAllows)
{
    struct Case {
        Thrown thrown;
        int language;
        bool silent;
        bool failed;
        QStringList shown;
    };
    const Case cases[] = {
        {Thrown::Nothing, 3, false, false, {}},
        {Thrown::KitError, 3, false, true, {"File not found"}},
        {Thrown::KitError, 3, true, true, {}},  // kit errors are not shown in silent jobs
        {Thrown::UserBreak, 3, false, true, {"Konvertierungsabbruch durch Anwender!"}},
        {Thrown::UserBreak, 1, true, true, {"Conversion Aborted By User!"}},  // shown also silent
        {Thrown::Other, 3, false, true, {}},
    };
    for (const Case& c : cases) {
        testenv::recorder().clear();
        LibraryOptions store;
        KitAwareJob job(&store);
        job.m_iLanguage = c.language;
        job.m_bSilent = c.silent;
        RecordingJobView view;
        job.setView(&view);
        job.OnInitDialog();  // selects the job's text section and language
        // Turns true if the step reaches its end, which separates a step that was broken off from
        // one that went on after an error.
        bool after = false;
        job.GuardStep([&] {
            switch (c.thrown) {
            case Thrown::Nothing: break;
            case Thrown::KitError: throw FakeKitError("File not found");
            // The flag alone stops nothing; UserBreakTest() reads it and has to throw. If it
            // returned, the break would lead to after = true and the check below would fail.
            case Thrown::UserBreak: job.m_bUserBreak = true; job.UserBreakTest(); break;
            // An int is not a std::exception, so kitErrorDescription() cannot be asked about it.
            // The step fails without a message.
            case Thrown::Other: throw 42;
            }
            after = true;
        });
        job.setView(nullptr);
        EXPECT_EQ(after, c.thrown == Thrown::Nothing);
        EXPECT_EQ(job.m_bFailed, c.failed);
        EXPECT_EQ(testenv::recorder().texts(), c.shown) << c.shown.join(u'|').toStdString();
    }
}

// Cancelling sets a request that takes effect at the next meter tick. The tick throws out of the
// target, and the run still goes on to stop the kit.
TEST(StepErrors, AUserBreakFromTheKitsMeterEndsTheRunningTargetWithTheMessage)
{
    RecordedJob t;
    t.job.setJobTarget(JobTarget::Conversion, [&](ZelTheigaConversion& j) {
        j.SetStepText(QStringLiteral("First Load and Auditing"));
        j.setLimit(10);
        for (int i = 0; i < 10; ++i) {
            // Pressed in the round i = 3 before its tick, so meterProgress() does not return and
            // "unit 3" is never logged: the log ends with unit 2.
            if (i == 3)
                j.OnBnClickedCancel();
            j.meterProgress();
            t.log << QStringLiteral("unit %1").arg(i);
        }
    });
    t.job.JobMode = 1;
    t.job.RunWithoutWindow();
    EXPECT_EQ(t.log, (QStringList{"kit start", "unit 0", "unit 1", "unit 2", "kit stop"}));
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_TRUE(t.job.m_bUserBreak);
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QStringLiteral("Konvertierungsabbruch durch Anwender!")});
}

// The button's handler calls the conversion directly, so the log has neither a kit start nor a kit
// stop.
TEST(JobDispatcher, TheHiddenStartButtonRunsTheConversionWithoutTheKit)
{
    RecordedJob t;
    t.job.OnBnClickedStart();
    EXPECT_EQ(t.log, QStringList{QStringLiteral("conversion")});
}

// Runs the same job object three times, so a language or text section left over from one run would
// show up as a difference in the next.
TEST(JobDispatcher, RepeatedEnglishJobsShowTheSameTexts)
{
    RecordedJob t;
    QStringList first;
    for (int run = 0; run < 3; ++run) {
        t.job.ResetSettings();
        t.job.m_iLanguage = 1;
        // A new view in each round, so the texts compared were written in this round.
        RecordingJobView view;
        t.job.setView(&view);
        t.job.OnInitDialog();
        const QStringList shown{view.texts[jobdlg::LabelVersion], view.texts[jobdlg::LabelFixed],
                                view.cancelText,
                                t.job.JobText(QStringLiteral("TXT_CONVERT_USER_BREAK"))};
        t.job.setView(nullptr);
        if (run == 0)
            first = shown;
        EXPECT_EQ(shown, first) << "run " << run;
    }
    // The comparison alone would also pass if all rounds showed the same wrong texts; this ties
    // them to English.
    EXPECT_EQ(first[0], u"Target Version");
}
