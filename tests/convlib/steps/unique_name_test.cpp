// Numbered names a table does not hold yet, and the clear stop when every number is taken.
#include <gtest/gtest.h>

#include "kit/error.h"
#include "steps/unique_name.h"
#include "step_support.h"

TEST(UniqueName, CountsOnPastTakenNamesAndStaysAtTheFreeOne)
{
    struct Case {
        int counter;
        std::vector<int> taken;
        const char* name;
        int counterAfter;
    };
    const Case cases[] = {
        {1, {}, "DIMENSION-1", 1},
        {1, {1, 2}, "DIMENSION-3", 3},
        {1, {2}, "DIMENSION-1", 1},
        {5, {1, 2}, "DIMENSION-5", 5},  // numbers below the counter are not reused
        {999999, {999999}, "DIMENSION-1000000", 1000000},
    };
    for (const Case& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        for (int n : c.taken)
            kit::createBlockRecord(db.get(), QStringLiteral("DIMENSION-%1").arg(n));
        s.job.m_nNameCounter = c.counter;
        EXPECT_EQ(MakeUniqueName(s.job, *db->blockTable(), QStringLiteral("DIMENSION-")), QString::fromLatin1(c.name));
        EXPECT_EQ(s.job.m_nNameCounter, c.counterAfter) << c.name;
        // Without adding the name a second call gives it again.
        EXPECT_EQ(MakeUniqueName(s.job, *db->blockTable(), QStringLiteral("DIMENSION-")), QString::fromLatin1(c.name));
    }
}

TEST(UniqueName, StopsWithAClearErrorWhenTheLastNumberIsTaken)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::createBlockRecord(db.get(), QStringLiteral("dimension-1000000"));  // names compare without case
    s.job.m_nNameCounter = 1000000;
    try {
        MakeUniqueName(s.job, *db->blockTable(), QStringLiteral("DIMENSION-"));
        FAIL() << "a taken name was handed out";
    } catch (const kit::Error& e) {
        EXPECT_EQ(e.code(), kit::ErrorCode::LimitExceeded);
        EXPECT_TRUE(e.description().contains(u"DIMENSION-1000000")) << e.description().toStdString();
    }
    EXPECT_EQ(s.job.m_nNameCounter, 1000000);
}
