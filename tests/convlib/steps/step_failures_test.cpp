// Failures inside the entity steps: a kit error is shown after the drawing's name (not in
// silent jobs), a user break always; both fail the step, and what was done before stays.
#include <gtest/gtest.h>

#include "kit/error.h"
#include "steps/entity_steps.h"
#include "steps/step_guard.h"
#include "step_support.h"
#include "test_env.h"

TEST(StepFailures, AKitErrorIsReportedWithTheDrawingsNameUnlessSilent)
{
    for (const bool silent : {false, true}) {
        testenv::recorder().clear();
        StepJob s;
        s.job.m_bSilent = silent;
        auto db = opsfix::emptyDrawing();
        GuardDrawingStep(s.job, *db, [] { throw kit::Error(kit::ErrorCode::BadDxf, QStringLiteral("broken")); });
        EXPECT_TRUE(s.job.m_bFailed);
        const QStringList shown = testenv::recorder().texts();
        if (silent) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Plan.dxf: "))) << shown[0].toStdString();
            EXPECT_TRUE(shown[0].contains(QStringLiteral("broken"))) << shown[0].toStdString();
        }
    }
}

TEST(StepFailures, AUserBreakEndsTheStepAndFailsItAlsoWhenSilent)
{
    testenv::recorder().clear();
    StepJob s;
    s.job.m_bSilent = true;
    auto db = opsfix::emptyDrawing();
    kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {0, 0, 0});
    auto* a = kit::newEntity<kit::Attribute>(db.get());
    a->setTextString(QStringLiteral("100"));
    ref->appendAttribute(a);
    s.job.m_b01_AttribToText = true;
    s.job.m_bUserBreak = true;

    EXPECT_TRUE(ZelAttributesToTexts(s.job, *db));
    EXPECT_TRUE(s.job.m_bFailed);
    const QStringList shown = testenv::recorder().texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(u'!'));
    EXPECT_EQ(a->textString(), u"100");  // the break came before the reference
}
