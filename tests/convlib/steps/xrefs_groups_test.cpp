// External references bound in insert form (a missing drawing left unresolved without
// failing the step) and groups removed with their entities kept.
#include <gtest/gtest.h>

#include <QDir>

#include "kit/ops/services.h"
#include "kit/ops/xref.h"
#include "steps/entity_steps.h"
#include "step_support.h"
#include "test_env.h"

TEST(Xrefs, FoundReferencesAreBoundAndMissingOnesStay)
{
    const QString dir = testenv::testDir() + QStringLiteral("/xrefs");
    QDir().mkpath(dir);
    {
        // The part is saved and released in its own scope, so the host can only get it by reading
        // the file.
        auto part = opsfix::emptyDrawing();
        opsfix::addLine(part->modelSpace(), {0, 0, 0}, {5, 5, 0})->setLayer(QStringLiteral("Walls"));
        part->save(dir + QStringLiteral("/part.dxf"), kit::SaveType::DXF, part->version());
    }
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* found = kit::attachOverlay(db.get(), QStringLiteral("PART"), QStringLiteral("part.dxf"));
    // No test code writes gone.dxf, so this reference cannot be found.
    kit::BlockTableRecord* missing = kit::attachOverlay(db.get(), QStringLiteral("GONE"), QStringLiteral("gone.dxf"));
    opsfix::addInsert(db->modelSpace(), QStringLiteral("PART"), {10, 0, 0});
    StepJob s;
    // The host file is never written; its path matters because part.dxf is given without a folder
    // and lies beside it.
    s.job.m_strInputFile = dir + QStringLiteral("/host.dxf");
    s.job.SetStepText(QStringLiteral("Conversion Step 1"));

    // With the switch off the step returns false and leaves even the reference it could bind.
    EXPECT_FALSE(ZelBindXrefs(s.job, *db));
    EXPECT_TRUE(found->isFromExternalReference());

    s.job.m_bBindExternalRefs = true;
    EXPECT_TRUE(ZelBindXrefs(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    // The block record stays the same object and turns from a reference into an ordinary block
    // holding the part's line. The other form of binding would have renamed the layer to something
    // like PART$0$Walls.
    EXPECT_FALSE(found->isFromExternalReference());
    ASSERT_EQ(liveOf<kit::Line>(found).size(), 1u);
    EXPECT_EQ(liveOf<kit::Line>(found)[0]->layer(), u"Walls");  // insert form: the name is kept
    // The missing drawing keeps its reference, unresolved, and the step above still returned true
    // without failing the job.
    EXPECT_TRUE(missing->isFromExternalReference());
    EXPECT_FALSE(missing->isResolvedReference());
    // The view gets the job's step text, a colon and the block's name, also for the reference that
    // could not be found. The progress still ends at 100.
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Conversion Step 1: GONE")));
    EXPECT_EQ(s.view.position, 100);

    // A drawing without references: every record shown, nothing changed.
    StepJob plain;
    plain.job.m_bBindExternalRefs = true;
    auto none = opsfix::emptyDrawing();
    const int blocks = none->blockTable()->count();
    EXPECT_TRUE(ZelBindXrefs(plain.job, *none));
    EXPECT_FALSE(plain.job.m_bFailed);
    EXPECT_EQ(none->blockTable()->count(), blocks);
}

TEST(Groups, GroupsGoAndTheirEntitiesStay)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    std::vector<kit::Entity*> members;
    // Each line gets a group of its own, G0 to G2, so the step must remove several groups in one
    // run.
    for (int i = 0; i < 3; ++i) {
        kit::Line* line = opsfix::addLine(db->modelSpace(), {0, double(i), 0}, {1, double(i), 0});
        kit::createGroup(db.get(), QStringLiteral("G%1").arg(i), {line});
        members.push_back(line);
    }
    EXPECT_FALSE(ZelExplodeGroups(s.job, *db));
    EXPECT_EQ(kit::groupDictionary(db.get(), false)->numEntries(), 3);

    s.job.m_bExplodeGroups = true;
    EXPECT_TRUE(ZelExplodeGroups(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    // The dictionary itself is gone, not merely empty.
    EXPECT_EQ(kit::groupDictionary(db.get(), false), nullptr);
    for (kit::Entity* e : members) {
        EXPECT_FALSE(e->isErased());
        // A group is linked from its members through their reactors. A link left behind would
        // point to an object that no longer exists.
        EXPECT_TRUE(e->reactors().empty());
    }
    // Again, now without groups: nothing to do, no failure.
    EXPECT_TRUE(ZelExplodeGroups(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), 3u);

    // Saving and letting ezdxf read the file finds leftovers of the removed groups that the checks
    // in memory might miss.
    const QString path = testenv::testDir() + QStringLiteral("/groups.dxf");
    db->save(path, kit::SaveType::DXF, db->version());
    QString report;
    EXPECT_EQ(opsfix::ezdxfCheck(path, &report), 0) << report.toStdString();
}
