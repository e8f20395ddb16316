// Dimensions to blocks: each visible dimension becomes a reference to a "DIMENSION-n" block
// that draws the same, names already taken are skipped, invisible dimensions stay.
#include <gtest/gtest.h>

#include "kit/ops/extents.h"
#include "steps/entity_steps.h"
#include "step_support.h"

TEST(Dimensions, EachVisibleDimensionBecomesAReferenceToANumberedBlockWithTheSameGeometry)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // Occupies the first number, so the new blocks have to start at DIMENSION-2.
    kit::createBlockRecord(db.get(), QStringLiteral("DIMENSION-1"));
    kit::Dimension* first = addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {4, 0, 0});
    first->setLayer(QStringLiteral("Walls"));
    first->setColorIndex(3);
    addDimension(db.get(), db->modelSpace(), {0, 5, 0}, {0, 9, 0});
    kit::BlockTableRecord* b = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    addDimension(db.get(), b, {1, 1, 0}, {2, 1, 0});
    // Hidden dimensions use up no number: model space takes 2 and 3, and the dimension in B still
    // gets 4.
    kit::Dimension* hidden = addDimension(db.get(), db->modelSpace(), {7, 0, 0}, {8, 0, 0});
    hidden->setVisible(false);
    s.job.m_b01_DimToBlock = true;

    EXPECT_TRUE(ZelDimensionsToBlocks(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    const auto dims = liveOf<kit::Dimension>(db->modelSpace());
    ASSERT_EQ(dims.size(), 1u);
    // The live database is checked without a read-back, so comparing pointers is valid here.
    EXPECT_EQ(dims[0], hidden);
    EXPECT_TRUE(liveOf<kit::Dimension>(b).empty());
    const auto refs = liveOf<kit::BlockReference>(db->modelSpace());
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->blockName(), u"DIMENSION-2");
    EXPECT_EQ(refs[1]->blockName(), u"DIMENSION-3");
    EXPECT_EQ(refs[0]->layer(), u"Walls");
    EXPECT_EQ(refs[0]->colorIndex(), 3);
    // Inserted at the origin, the block can hold its geometry in the dimension's own coordinates,
    // which is why the extents below equal the measured points.
    EXPECT_TRUE(opsfix::near(refs[0]->position(), {0, 0, 0}));
    ASSERT_EQ(liveOf<kit::BlockReference>(b).size(), 1u);
    EXPECT_EQ(liveOf<kit::BlockReference>(b)[0]->blockName(), u"DIMENSION-4");
    // The block draws what the dimension drew.
    const kit::Extents3d drawn = kit::geometricExtents(refs[0]->blockTableRecord().as<kit::BlockTableRecord>());
    EXPECT_TRUE(opsfix::near(drawn.minPoint, {0, 0, 0}));
    EXPECT_TRUE(opsfix::near(drawn.maxPoint, {4, 0, 0}));
}

TEST(Dimensions, SwitchesOffOrNoDimensionsLeaveTheDrawingAndABlocklessDimensionStays)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {4, 0, 0});
    // No switch is set yet, so the step returns false and the dimension remains.
    EXPECT_FALSE(ZelDimensionsToBlocks(s.job, *db));
    EXPECT_EQ(liveOf<kit::Dimension>(db->modelSpace()).size(), 1u);

    auto bare = opsfix::emptyDrawing();
    // This dimension is given no block to draw it, so there is nothing a reference could show.
    auto* dim = kit::newEntity<kit::RotatedDimension>(bare.get());
    bare->modelSpace()->appendEntity(dim);
    // This switch starts the step by itself; m_b01_DimToBlock stays off.
    s.job.m_bTGK56_11 = true;
    // Counted beforehand to show that no empty DIMENSION-n block is left behind for a dimension
    // that could not be converted.
    const int blocks = bare->blockTable()->count();
    // True tells that the step ran, not that it changed anything.
    EXPECT_TRUE(ZelDimensionsToBlocks(s.job, *bare));
    EXPECT_EQ(liveOf<kit::Dimension>(bare->modelSpace()).size(), 1u);
    EXPECT_EQ(bare->blockTable()->count(), blocks);
    EXPECT_FALSE(s.job.m_bFailed);
}
