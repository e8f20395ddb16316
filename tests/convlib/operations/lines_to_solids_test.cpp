// Lines to solids, hatches to the back of the draw order, the registered application and the
// width of a lineweight.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ops/services.h"
#include "operations/lines_to_solids.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Runs steps on small drawings and checks which entities they erase, create or reorder. The solid
// tests start from a job with both switches on and a scale of 2, so each one changes only the
// setting it examines. The step erases a converted line and puts its solid into the same block
// record, which is why the tests keep pointers to the lines, ask them for isErased() and collect
// the solids with liveOf. The draw-order and application tests use a plain job whose switches
// start off, and some of them also read the saved drawing back.
struct SolidJob : StepJob {
    SolidJob()
    {
        job.m_b10_SecCoor = job.m_b10_SecCoor_Lines = true;
        job.m_str10_SecLineScale = QStringLiteral("2");
    }
};

// The width of a solid made from a line along the X axis.
double width(const kit::Solid* s)
{
    // Corners 0 and 2 both sit at the start of the line, on opposite sides of it, so their
    // distance in Y is the full width. Corners 0 and 1 would give 0.
    return std::fabs(s->pointAt(0).y - s->pointAt(2).y);
}

// The hatch gets no boundary; its type and its place in the record are enough for the draw order.
// It is created in the database that owns the record.
kit::Hatch* addHatch(kit::BlockTableRecord* r)
{
    auto* h = kit::newEntity<kit::Hatch>(r->database());
    r->appendEntity(h);
    return h;
}

}  // namespace

TEST(Lineweights, LineweightToWidth)
{
    // Lineweights are hundredths of a millimetre, so 53 gives 0.53. Negative values stand for by
    // layer or default and have no width of their own, and 7 is not a standard lineweight; all of
    // these give 0.
    EXPECT_EQ(LineweightToWidth(-1), 0.0);
    EXPECT_EQ(LineweightToWidth(0), 0.0);
    EXPECT_EQ(LineweightToWidth(53), 0.53);
    EXPECT_EQ(LineweightToWidth(211), 2.11);
    EXPECT_EQ(LineweightToWidth(7), 0.0);
    EXPECT_EQ(LineweightToWidth(-3), 0.0);
}

TEST(LinesToSolids, WidthsFromTheLineweights)
{
    struct Case {
        const char* name;
        int lineweight;
        int layerLineweight;
        const char* scale;
        double width;
    };
    // Width is the lineweight in millimetres times the size of the scale: 0.50 * 2 = 1.0, and by
    // layer 0.70 * 2 = 1.4. The default weight counts as 0.18 and does not look at the layer,
    // giving 0.36. The weight 9 is raised to 0.18, and the sign of "-2" is dropped, giving 0.36
    // again. An empty scale counts as 0.
    const Case cases[] = {
        {"0.50 mm", 50, 25, "2", 1.0},
        {"by layer of 0.70 mm", -1, 70, "2", 1.4},
        {"default", -3, 70, "2", 0.36},
        {"thinner than 0.18 mm", 9, 70, "-2", 0.36},
        {"empty scale", 50, 70, "", 0.0},
    };
    for (const Case& c : cases) {
        SolidJob s;
        s.job.m_str10_SecLineScale = QString::fromLatin1(c.scale);
        auto db = opsfix::emptyDrawing();
        db->layerTable()->getAt(QStringLiteral("Walls")).as<kit::LayerTableRecord>()->setLineWeight(c.layerLineweight);
        // Z is 5 so that the corners expected at Z 0 show that the solid is flattened.
        kit::Line* line = opsfix::addLine(db->modelSpace(), {1, 2, 5}, {11, 2, 5});
        line->setLayer(QStringLiteral("Walls"));
        line->setLineWeight(c.lineweight);
        line->setColorIndex(3);
        ZelLinesToSolids(s.job, *db);
        EXPECT_TRUE(line->isErased()) << c.name;
        const auto solids = liveOf<kit::Solid>(db->modelSpace());
        // Stops the test here on a wrong count, because solids[0] is read next.
        ASSERT_EQ(solids.size(), 1u) << c.name;
        const kit::Solid* solid = solids[0];
        EXPECT_NEAR(width(solid), c.width, 1e-12) << c.name;
        EXPECT_EQ(solid->layer(), u"Walls");
        EXPECT_EQ(solid->colorIndex(), 3);
        // Corners: start + h n, end + h n, start - h n, end - h n, at Z 0.
        const double h = c.width / 2;
        // For the first case h is 0.5, so the corners lie at Y 2.5 and 1.5. With the empty scale h
        // is 0 and all four corners fall on the line, yet the solid is still made.
        EXPECT_TRUE(opsfix::near(solid->pointAt(0), {1, 2 + h, 0}, 1e-12)) << c.name;
        EXPECT_TRUE(opsfix::near(solid->pointAt(1), {11, 2 + h, 0}, 1e-12)) << c.name;
        EXPECT_TRUE(opsfix::near(solid->pointAt(2), {1, 2 - h, 0}, 1e-12)) << c.name;
        EXPECT_TRUE(opsfix::near(solid->pointAt(3), {11, 2 - h, 0}, 1e-12)) << c.name;
    }
}

TEST(LinesToSolids, OnlyContinuousLinesAndPolylinesUnlessKept)
{
    SolidJob s;
    auto db = opsfix::emptyDrawing();
    kit::LayerTableRecord* spare = db->layerTable()->getAt(QStringLiteral("Spare")).as<kit::LayerTableRecord>();
    // Group code 6 of a layer record is its linetype, so a line that follows this layer is dashed
    // without saying so itself.
    spare->setString(6, QStringLiteral("DASHED"), "AcDbLayerTableRecord");
    kit::Line* dashed = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    dashed->setLinetype(QStringLiteral("DASHED"));
    kit::Line* onDashedLayer = opsfix::addLine(db->modelSpace(), {0, 1, 0}, {1, 1, 0});
    onDashedLayer->setLayer(QStringLiteral("Spare"));
    kit::Line* byBlock = opsfix::addLine(db->modelSpace(), {0, 2, 0}, {1, 2, 0});
    byBlock->setLinetype(QStringLiteral("ByBlock"));
    // Block definitions are converted too, not just model space, and the solid stays in the block.
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::Line* inBlock = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
    kit::Polyline* pl =
        opsfix::addPolyline(db->modelSpace(), {{{0, 5}, 0, 0, 0}, {{5, 5}, 0, 0, 0}, {{5, 9}, 0, 0, 0}}, false);

    s.job.m_b03_Trap_Set = true;  // polylines stay
    ZelLinesToSolids(s.job, *db);
    EXPECT_FALSE(dashed->isErased());
    EXPECT_FALSE(onDashedLayer->isErased());
    EXPECT_FALSE(byBlock->isErased());
    EXPECT_TRUE(inBlock->isErased());
    EXPECT_EQ(liveOf<kit::Solid>(block).size(), 1u);
    EXPECT_FALSE(pl->isErased());

    s.job.m_b03_Trap_Set = false;
    ZelLinesToSolids(s.job, *db);
    EXPECT_TRUE(pl->isErased());
    // The open polyline has three vertices and so two segments, each of which becomes a solid. The
    // lines left from the first run are still not continuous and add none.
    EXPECT_EQ(liveOf<kit::Solid>(db->modelSpace()).size(), 2u);
}

TEST(LinesToSolids, AUserBreakEndsTheStepAndKeepsWhatWasConverted)
{
    SolidJob s;
    s.job.m_b03_Trap_Set = true;
    s.job.m_Statistics.allEntities = 2;
    auto db = opsfix::emptyDrawing();
    kit::Line* first = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    kit::Line* second = opsfix::addLine(db->modelSpace(), {0, 1, 0}, {1, 1, 0});
    s.job.m_bUserBreak = true;
    // The break flag is already set before the call, but one line is still converted before the
    // exception leaves the step. That work is not rolled back.
    EXPECT_THROW(ZelLinesToSolids(s.job, *db), UserBreakProperties);
    EXPECT_TRUE(first->isErased());
    EXPECT_FALSE(second->isErased());
    EXPECT_EQ(liveOf<kit::Solid>(db->modelSpace()).size(), 1u);
}

TEST(LinesToSolids, NeedsBothSwitches)
{
    SolidJob s;
    // The other switch stays on from SolidJob, so this one alone must stop the step.
    s.job.m_b10_SecCoor_Lines = false;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    ZelLinesToSolids(s.job, *db);
    EXPECT_FALSE(line->isErased());
}

TEST(HatchesToBack, HatchesGoBehindEverythingElseInTheirOrder)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::Line* l1 = opsfix::addLine(ms, {0, 0, 0}, {1, 0, 0});
    kit::Hatch* h1 = addHatch(ms);
    kit::Line* l2 = opsfix::addLine(ms, {0, 1, 0}, {1, 1, 0});
    kit::Hatch* h2 = addHatch(ms);
    kit::Line* l3 = opsfix::addLine(ms, {0, 2, 0}, {1, 2, 0});
    // The result is true when nothing was moved and false when the order changed.
    EXPECT_TRUE(ZelSendHatchesToBack(s.job, *db));  // switch off
    EXPECT_EQ(kit::drawOrder(ms), (std::vector<kit::Entity*>{l1, h1, l2, h2, l3}));
    s.job.m_bHatchesToBack = true;
    EXPECT_FALSE(ZelSendHatchesToBack(s.job, *db));
    // The list runs from back to front. Hatches move ahead as a group, and both groups keep their
    // inner order.
    EXPECT_EQ(kit::drawOrder(ms), (std::vector<kit::Entity*>{h1, h2, l1, l2, l3}));
    // The order holds after saving and reading back.
    auto back = opsfix::reread(*db);
    // The reread drawing has new objects, so the old pointers cannot be compared; the entity types
    // in order stand in for them.
    std::vector<QString> kinds;
    for (kit::Entity* e : kit::drawOrder(back->modelSpace()))
        kinds.push_back(QString::fromLatin1(e->dxfName()));
    EXPECT_EQ(kinds, (std::vector<QString>{"HATCH", "HATCH", "LINE", "LINE", "LINE"}));
}

TEST(HatchesToBack, WithoutHatchesTheOrderStays)
{
    StepJob s;
    s.job.m_bHatchesToBack = true;
    auto db = opsfix::emptyDrawing();
    kit::Line* l1 = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    kit::Line* l2 = opsfix::addLine(db->modelSpace(), {0, 1, 0}, {1, 1, 0});
    EXPECT_TRUE(ZelSendHatchesToBack(s.job, *db));
    EXPECT_EQ(kit::drawOrder(db->modelSpace()), (std::vector<kit::Entity*>{l1, l2}));
}

TEST(RegisterApplication, RegistersDrevanOnce)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // Unlike the hatch step, this one returns false when its switch is off.
    EXPECT_FALSE(ZelRegisterApplication(s.job, *db));
    EXPECT_FALSE(db->regAppTable()->has(QStringLiteral("Drevan")));
    s.job.m_bRegisterApp = true;
    EXPECT_TRUE(ZelRegisterApplication(s.job, *db));
    // A second call succeeds as well but adds no second record, so the count stays at 2.
    EXPECT_TRUE(ZelRegisterApplication(s.job, *db));
    EXPECT_EQ(db->regAppTable()->count(), 2);  // ACAD and Drevan
    EXPECT_TRUE(db->regAppTable()->has(QStringLiteral("Drevan")));
    // The record reads back, in the kit and outside it.
    auto back = opsfix::reread(*db);
    EXPECT_TRUE(back->regAppTable()->has(QStringLiteral("Drevan")));
    const QString path = testenv::testDir() + QStringLiteral("/regapp.dxf");
    back->save(path, kit::SaveType::DXF, kit::Version::AC1015, {});
    QString output;
    EXPECT_EQ(opsfix::ezdxfCheck(path, &output), 0) << output.toStdString();
}
