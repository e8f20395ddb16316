// Block origins moved to the centres of their blocks, and the block operations.
#include <gtest/gtest.h>

#include "kit/ops/extents.h"
#include "operations/block_steps.h"
#include "step_support.h"
#include "test_env.h"

#include <numbers>

// Builds small drawings in memory and runs two steps on them: moving block origins to the centre
// of the block's contents, and the block operations, which rename blocks, adjust z scales and
// split multiple references. A test creates blocks and references first, then sets switches on the
// job, then calls the step with job and database. The origin tests also compare the model space
// extents from before and after the step, so a reference that does not follow its block shows up
// as a shift of the drawing.
TEST(BlockCentres, OriginsMoveToTheCentreAndReferencesFollow)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"), {0, 0, 5});
    opsfix::addLine(block, {10, 20, 0}, {30, 60, 0});
    kit::BlockTableRecord* empty = kit::createBlockRecord(db.get(), QStringLiteral("E"), {3, 4, 2});
    // An anonymous dimension block: both its origin and the reference to it have to come through
    // the step unchanged.
    kit::BlockTableRecord* dimBlock = kit::createBlockRecord(db.get(), QStringLiteral("*D1"), {0, 0, 0}, 1);
    opsfix::addLine(dimBlock, {10, 10, 0}, {20, 10, 0});
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {100, 100, 0}, {2, 1, 1}, std::numbers::pi / 2);
    kit::BlockReference* hidden = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {0, 0, 0});
    hidden->setVisible(false);
    kit::BlockReference* toDim = opsfix::addInsert(db->modelSpace(), QStringLiteral("*D1"), {7, 7, 0});
    const kit::Extents3d before = kit::geometricExtents(db->modelSpace());

    s.job.m_bTGK99 = true;
    ZelCenterBlockInsertionPoints(s.job, *db);
    // The line spans (10, 20) to (30, 60), so its centre is (20, 40). Only x and y are taken from
    // it; z keeps its 5.
    EXPECT_EQ(block->origin(), (kit::Point3d{20, 40, 5}));
    // A block without contents has no centre: x and y become 0 and z stays 2.
    EXPECT_EQ(empty->origin(), (kit::Point3d{0, 0, 2}));
    EXPECT_EQ(dimBlock->origin(), (kit::Point3d{0, 0, 0}));
    // The reference moves by the origin's shift in its own frame: (20, 40) scaled by (2, 1) gives
    // (40, 40), a quarter turn makes it (-40, 40), and added to (100, 100) that is (60, 140).
    EXPECT_TRUE(opsfix::near(ref->position(), {60, 140, 0})) << ref->position().x << " " << ref->position().y;
    // Invisible references must follow as well, or their contents would be displaced once they are
    // shown again.
    EXPECT_TRUE(opsfix::near(hidden->position(), {20, 40, 0}));
    EXPECT_EQ(toDim->position(), (kit::Point3d{7, 7, 0}));
    const kit::Extents3d after = kit::geometricExtents(db->modelSpace());
    EXPECT_TRUE(opsfix::near(before.minPoint, after.minPoint) && opsfix::near(before.maxPoint, after.maxPoint));
}

TEST(BlockCentres, NestedBlocksKeepTheirPlace)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* inner = kit::createBlockRecord(db.get(), QStringLiteral("Inner"));
    opsfix::addCircle(inner, {50, 50, 0}, 5);
    kit::BlockTableRecord* outer = kit::createBlockRecord(db.get(), QStringLiteral("Outer"));
    // Moving the origin of Inner shifts this reference inside Outer, which itself gets a new
    // origin. The unequal scale and the two rotations make a wrong order of scaling and turning
    // visible in the extents.
    opsfix::addInsert(outer, QStringLiteral("Inner"), {10, 0, 0}, {2, 2, 1}, 0.3);
    opsfix::addLine(outer, {-40, -40, 0}, {0, 0, 0});
    opsfix::addInsert(db->modelSpace(), QStringLiteral("Outer"), {5, 5, 0}, {1, 3, 1}, 1.1);
    const kit::Extents3d before = kit::geometricExtents(db->modelSpace());
    s.job.m_bTGK99 = true;
    ZelCenterBlockInsertionPoints(s.job, *db);
    const kit::Extents3d after = kit::geometricExtents(db->modelSpace());
    EXPECT_TRUE(opsfix::near(before.minPoint, after.minPoint, 1e-6) && opsfix::near(before.maxPoint, after.maxPoint, 1e-6));
}

TEST(BlockOperations, RenumberingPassesOverTakenNamesAndKeepsSpecialBlocks)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    for (const char* name : {"Door", "2", "*U5", "*D3", "*X1", "Window"})
        opsfix::addLine(kit::createBlockRecord(db.get(), QString::fromLatin1(name), {}, name[0] == '*' ? 1 : 0),
                        {0, 0, 0}, {1, 1, 0});
    kit::BlockReference* door = opsfix::addInsert(db->modelSpace(), QStringLiteral("Door"), {0, 0, 0});
    s.job.m_bTGK53_21 = true;
    s.job.m_bTGK32_31 = true;
    ZelBlockOperations(s.job, *db);
    QStringList names;
    for (kit::SymbolTableRecord* r : db->blockTable()->records())
        if (!r->isErased() && !kit::cast<kit::BlockTableRecord>(r)->isLayout())
            names << r->name();
    // Door becomes 1. The next number, 2, is already a block name, so that block becomes 3, "*U5"
    // becomes 4 and Window 5; the "*D" and "*X" blocks use up no number.
    EXPECT_EQ(names, (QStringList{"1", "3", "4", "*D3", "*X1", "5"}));
    EXPECT_EQ(door->blockName(), u"1");
    // The counter holds the last number given, 5, and not the count of renamed blocks, which is
    // four.
    EXPECT_EQ(s.job.m_nBlockNumber, 5);
    // One reference at the origin per renamed block (not for "*D" and "*X" blocks).
    QStringList inserted;
    for (kit::BlockReference* r : liveOf<kit::BlockReference>(db->modelSpace()))
        if (r != door)
            inserted << r->blockName();
    EXPECT_EQ(inserted, (QStringList{"1", "3", "4", "5"}));
    EXPECT_EQ(s.view.stepTexts.value(0), u"Manipulation of block inserts");
    QString check;
    const QString path = testenv::testDir() + QStringLiteral("/blocks.dxf");
    db->save(path, kit::SaveType::DXF, kit::Version::AC1015);
    EXPECT_EQ(opsfix::ezdxfCheck(path, &check), 0) << check.toStdString();
}

TEST(BlockOperations, ZScaleAndMultipleReferences)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {0, 0, 0}, {2, 3, 7});
    auto* minsert = kit::newEntity<kit::MInsertBlock>(db.get());
    minsert->setString(2, QStringLiteral("B"), "AcDbBlockReference");
    minsert->setPosition({100, 200, 0});
    // Group 50 holds degrees while rotation() returns radians, hence the pi / 6 expected below.
    minsert->setDouble(50, 30.0, "AcDbBlockReference");
    // Groups 70 and 71 are the column and row counts, 44 and 45 the column and row spacing: 2 by 3
    // cells, so six single references.
    minsert->setInt(70, 2, "AcDbMInsertBlock");
    minsert->setInt(71, 3, "AcDbMInsertBlock");
    minsert->setDouble(44, 10.0, "AcDbMInsertBlock");
    minsert->setDouble(45, 20.0, "AcDbMInsertBlock");
    minsert->setLayer(QStringLiteral("Walls"));
    db->modelSpace()->appendEntity(minsert);

    s.job.m_bTGK32_11 = true;
    s.job.m_bTGK56_10 = true;
    ZelBlockOperations(s.job, *db);
    // The z factor 7 is replaced by the x factor 2, not by the y factor 3.
    EXPECT_EQ(ref->scaleFactors(), (kit::Point3d{2, 3, 2}));
    EXPECT_TRUE(minsert->isErased());
    std::vector<kit::Point3d> cells;
    for (kit::BlockReference* r : liveOf<kit::BlockReference>(db->modelSpace()))
        if (r != ref) {
            EXPECT_FALSE(r->isKindOf<kit::MInsertBlock>());
            EXPECT_EQ(r->layer(), u"Walls");
            EXPECT_NEAR(r->rotation(), std::numbers::pi / 6, 1e-12);
            cells.push_back(r->position());
        }
    // The comparison includes the order: both columns of a row come before the next row.
    const std::vector<kit::Point3d> expected = {{100, 200, 0}, {110, 200, 0}, {100, 220, 0},
                                                {110, 220, 0}, {100, 240, 0}, {110, 240, 0}};
    EXPECT_EQ(cells, expected);
}
