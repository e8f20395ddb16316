// The job's progress meter (the kit's long operations) and the progress of a job step.
#include <gtest/gtest.h>

#include "job/job.h"
#include "options/library_options.h"
#include "job/step_progress.h"

namespace {

struct MeterJob {
    LibraryOptions store;
    ZelTheigaConversion job{&store};
    RecordingJobView view;
    MeterJob() { job.setView(&view); }
    ~MeterJob() { job.setView(nullptr); }
};

}  // namespace

TEST(ProgressMeter, SendsAPositionOnlyWhenThePercentageChanges)
{
    MeterJob t;
    t.job.setLimit(4);
    for (int i = 0; i < 4; ++i)
        t.job.meterProgress();
    t.job.stop();
    // The first call computes 0, equal to the initial last percentage, and sends nothing.
    EXPECT_EQ(t.view.positionsSent, (QList<int>{25, 50, 75, 100}));

    // A second operation counts on from where the first ended; the bar clamps the position.
    t.job.setLimit(4);
    t.job.meterProgress();
    EXPECT_EQ(t.view.positionsSent.last(), 125);
    EXPECT_EQ(t.view.position, 100);
}

TEST(ProgressMeter, LimitZeroCountsAsOne)
{
    MeterJob t;
    t.job.setLimit(0);
    EXPECT_EQ(t.job.m_nMeterLimit, 1);
    t.job.meterProgress();  // percent 0: no division error, nothing sent
    EXPECT_TRUE(t.view.positionsSent.isEmpty());
}

TEST(ProgressMeter, ThrowsTheUserBreakOnEveryCallWhileTheFlagIsSet)
{
    MeterJob t;
    t.job.setLimit(1000);
    t.job.meterProgress();
    t.job.m_bUserBreak = true;
    // The percentage does not change (0 -> 0), and the call throws all the same.
    EXPECT_THROW(t.job.meterProgress(), UserBreakProperties);
    EXPECT_THROW(t.job.stop(), UserBreakProperties);
}

TEST(ProgressMeter, LargeCountsStayInRange)
{
    MeterJob t;
    t.job.setLimit(3);
    t.job.m_nMeterCount = 2'000'000'000;
    t.job.meterProgress();  // 2e11 / 3 does not fit an int: clamped, no overflow
    EXPECT_EQ(t.view.positionsSent.last(), INT_MAX);
}

TEST(StepProgress, MovesTheBarOncePerPercentAndEndsOnAUserBreak)
{
    MeterJob t;
    JobStepProgress progress(t.job, 1000);
    EXPECT_EQ(t.view.rangeHigh, 100);
    for (int i = 0; i < 1000; ++i)
        progress.step();
    // 1000 units give 100 positions, one per percent, the first 1 and the last 100.
    ASSERT_EQ(t.view.positionsSent.size(), 101);  // the 0 of the start, then 1..100
    EXPECT_EQ(t.view.positionsSent[1], 1);
    EXPECT_EQ(t.view.positionsSent.last(), 100);

    JobStepProgress empty(t.job, 0);  // a total of 0 counts as 1
    t.job.m_bUserBreak = true;
    EXPECT_THROW(empty.step(), UserBreakProperties);
    EXPECT_EQ(t.view.position, 100);
}
