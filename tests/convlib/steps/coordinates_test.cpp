// The coordinate step: move, rotate and scale of the model space and the layouts (dimensions,
// viewports and tolerances move too; block definitions stay), the move to the origin, the
// factors that scale by 1, and Z to zero over its kinds.
#include <gtest/gtest.h>

#include <numbers>

#include "kit/ops/extents.h"
#include "steps/entity_steps.h"
#include "step_support.h"
#include "test_env.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

TEST(Coordinates, MoveRotateScaleTakesLinesDimensionsViewportsAndReferencesButNotBlockContents)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = opsfix::addLine(db->modelSpace(), {1, 0, 0}, {3, 0, 0});
    // The dimension measures exactly the line above, so after the step its definition points can
    // be compared with the ends of that line.
    kit::Dimension* dim = addDimension(db.get(), db->modelSpace(), {1, 0, 0}, {3, 0, 0});
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::Line* inBlock = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {5, 0, 0});
    auto* vp = kit::newEntity<kit::Viewport>(db.get());
    // The groups are the frame's centre (10), the view centre (12), the view target (17) and the
    // view height (45). The viewport sits at (5, 5) on the sheet and looks at (1, 0) in the model,
    // the start of the line.
    vp->setPoint(10, {5, 5, 0}, "AcDbViewport");
    vp->setPoint(12, {1, 0, 0}, "AcDbViewport", false);
    vp->setPoint(17, {0, 0, 0}, "AcDbViewport");
    vp->setDouble(45, 4.0, "AcDbViewport");
    db->paperSpace()->appendEntity(vp);
    s.job.m_b04_MoveX = true;
    s.job.m_d04_MoveX = 10;
    s.job.m_b04_Rotate = true;
    s.job.m_d04_Rotate = 90;
    s.job.m_b04_ScaleXYZ = true;
    s.job.m_d04_ScaleXYZ = 2;

    ZelMoveScaleRotate(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Transformation of Coordiantes")));
    // (x, y) -> 2 * ((-y, x) + (10, 0)).
    EXPECT_TRUE(opsfix::near(line->startPoint(), {20, 2, 0}, 1e-9));
    // The order is rotate, move, scale. The end (3, 0) turns to (0, 3), moves to (10, 3) and
    // doubles to (20, 6). Moving before turning would give another place.
    EXPECT_TRUE(opsfix::near(line->endPoint(), {20, 6, 0}, 1e-9));
    // The dimension still measures the line, and its block draws it where the line is.
    EXPECT_TRUE(opsfix::near(dim->getPoint(13, {}, "AcDbAlignedDimension"), line->startPoint(), 1e-9));
    EXPECT_TRUE(opsfix::near(dim->getPoint(14, {}, "AcDbAlignedDimension"), line->endPoint(), 1e-9));
    auto* dimBlock = dim->dimBlockId().as<kit::BlockTableRecord>();
    ASSERT_NE(dimBlock, nullptr);
    // The dimension's block is geometry of its own, so correct definition points do not prove that
    // the picture followed. Its extents must span the moved line, from (20, 2) to (20, 6).
    const kit::Extents3d drawn = kit::geometricExtents(dimBlock);
    EXPECT_TRUE(opsfix::near(drawn.minPoint, {20, 2, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(drawn.maxPoint, {20, 6, 0}, 1e-9));
    // References move, block contents stay.
    EXPECT_TRUE(opsfix::near(ref->position(), {20, 10, 0}, 1e-9));
    // The reference already carries its contents along. If the line in the definition were
    // transformed too, it would be moved, turned and scaled twice when drawn.
    EXPECT_TRUE(opsfix::near(inBlock->endPoint(), {1, 0, 0}));
    // The viewport's frame and its view both follow.
    EXPECT_TRUE(opsfix::near(vp->centerPoint(), {10, 10, 0}, 1e-9));
    // What the viewport looks at is the target plus the view centre, and either may take up the
    // move. Only the sum is therefore checked: it was (1, 0) and must be where the line now
    // starts.
    const kit::Point3d target = vp->getPoint(17, {}, "AcDbViewport");
    EXPECT_TRUE(opsfix::near({target.x + vp->viewCenter().x, target.y + vp->viewCenter().y, 0}, {20, 2, 0}, 1e-9));
    // The view height grows with the model, 4 x 2 = 8; otherwise the viewport would show only half
    // of what it showed before.
    EXPECT_NEAR(vp->viewHeight(), 8.0, 1e-12);
}

TEST(Coordinates, MoveToTheOriginWinsOverTheDistancesAndSmallFactorsScaleByOne)
{
    // Zero would collapse the drawing, a negative factor would mirror it, and a tiny one would
    // shrink it to almost nothing. All three must act as a factor of 1.
    for (double factor : {0.0, -2.0, 1e-8}) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        kit::Line* line = opsfix::addLine(db->modelSpace(), {3, 4, 0}, {5, 7, 0});
        // The circle reaches down to (3, 4), the same corner as the line's start, so the move is
        // by (-3, -4): the line's end (5, 7) lands on (2, 3). The distance of 100 in X is not
        // added.
        opsfix::addCircle(db->modelSpace(), {4, 5, 0}, 1);
        s.job.m_b04_00 = true;
        s.job.m_b04_MoveX = true;
        s.job.m_d04_MoveX = 100;
        s.job.m_b04_ScaleXYZ = true;
        s.job.m_d04_ScaleXYZ = factor;
        ZelMoveScaleRotate(s.job, *db);
        EXPECT_TRUE(opsfix::near(line->startPoint(), {0, 0, 0}, 1e-9)) << factor;
        EXPECT_TRUE(opsfix::near(line->endPoint(), {2, 3, 0}, 1e-9)) << factor;
    }
}

TEST(Coordinates, AnEmptyDrawingAndSwitchesOffChangeNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // An empty drawing has no extents and so no corner to move to the origin. The step must get
    // through this without reporting a failure.
    s.job.m_b04_00 = true;
    ZelMoveScaleRotate(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);

    StepJob off;
    auto other = opsfix::emptyDrawing();
    kit::Line* line = opsfix::addLine(other->modelSpace(), {3, 4, 5}, {5, 7, 5});
    ZelMoveScaleRotate(off.job, *other);
    EXPECT_TRUE(opsfix::near(line->startPoint(), {3, 4, 5}));
    // With every switch off the step does not even announce itself in the progress display.
    EXPECT_TRUE(off.view.stepTexts.isEmpty());
}

TEST(Coordinates, FlatteningWithRebuiltPolylinesPutsEverythingOntoTheXYPlane)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // A square at elevation 3 (Z to zero alone keeps it), a tilted circle and a 3D polyline.
    kit::Polyline* square = opsfix::addPolyline(ms, {{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true);
    square->setElevation(3);
    // Changing the normal also changes what the centre means, because it is given in the circle's
    // own axes. With the normal along X, (0, 0, 20) lies at (20, 0, 0) in the drawing, and the
    // circle stands upright with Y and Z from -2 to 2.
    opsfix::addCircle(ms, {0, 0, 20}, 2)->setNormal({1, 0, 0});
    auto* face = kit::newEntity<kit::Face>(db.get());
    // The two conditions walk round a unit square: (0, 0), (1, 0), (1, 1), (0, 1), all at Z 7, in
    // the groups 10 to 13.
    for (int i = 0; i < 4; ++i)
        face->setPoint(10 + i, {double(i == 1 || i == 2), double(i >= 2), 7}, "AcDbFace");
    ms->appendEntity(face);
    s.job.m_b04_xy0 = true;
    s.job.m_b04_z0 = true;

    ZelMoveScaleRotate(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    // Flattening with rebuilt polylines replaces entities instead of editing them. The old
    // pointers may only be asked whether they are erased; the results have to be looked up in the
    // model space.
    EXPECT_TRUE(square->isErased());
    EXPECT_TRUE(face->isErased());
    EXPECT_TRUE(liveOf<kit::Circle>(ms).empty());
    const kit::Extents3d after = kit::geometricExtents(ms);
    // Compared exactly and without a tolerance: Z has to be zero, not merely close to it.
    EXPECT_EQ(after.minPoint.z, 0.0);
    EXPECT_EQ(after.maxPoint.z, 0.0);
    EXPECT_NEAR(after.minPoint.y, -2, 1e-4);  // the circle seen edge-on
    // The 20 comes from the upright circle, which lies at X = 20; the square reaches only to 10.
    EXPECT_NEAR(after.maxPoint.x, 20, 1e-9);
    // The square's sides are joined again.
    EXPECT_FALSE(liveOf<kit::Polyline>(ms).empty());
}

namespace {

// One entity of each kind Z to zero knows, with Z values, elevations and thicknesses set.
struct ZKind {
    const char* name;
    // The subclass under which the groups are written and read. It can be that of a base: an arc
    // keeps its centre under AcDbCircle, an attribute definition its position under AcDbText.
    const char* subclass;
    // Makes the entity without adding it to a block record; the test appends it after setting the
    // thickness.
    std::function<kit::Entity*(kit::Database*)> make;
    // These are the codes of X. The Z of a point has the code 20 higher, so 10 to 13 belong to 30
    // to 33.
    std::vector<int> codes;  // the point codes set (their Z goes to 0)
    bool thickness = false;  // its thickness goes to 0 too
};

// Every point gets (1, 2, 3). The three values differ, so a zeroed Z can be told from an X that
// was lost or swapped.
template <class T> kit::Entity* withPoints(kit::Database* db, const char* sub, std::initializer_list<int> codes)
{
    T* e = kit::newEntity<T>(db);
    for (int c : codes)
        e->setPoint(c, {1, 2, 3}, sub);
    return e;
}

}  // namespace

TEST(Coordinates, ZToZeroFlattensEveryKindItKnows)
{
    using namespace kit;
    const ZKind kinds[] = {
        {"line", "AcDbLine", [](Database* d) { return withPoints<Line>(d, "AcDbLine", {10, 11}); }, {10, 11}, true},
        {"point", "AcDbPoint", [](Database* d) { return withPoints<PointEntity>(d, "AcDbPoint", {10}); }, {10}, true},
        {"circle", "AcDbCircle", [](Database* d) { return withPoints<Circle>(d, "AcDbCircle", {10}); }, {10}, true},
        {"arc", "AcDbCircle", [](Database* d) { return withPoints<Arc>(d, "AcDbCircle", {10}); }, {10}, true},
        {"mtext", "AcDbMText", [](Database* d) { return withPoints<MText>(d, "AcDbMText", {10}); }, {10}},
        {"text", "AcDbText", [](Database* d) { return withPoints<Text>(d, "AcDbText", {10, 11}); }, {10, 11}},
        {"attdef", "AcDbText", [](Database* d) { return withPoints<AttributeDefinition>(d, "AcDbText", {10}); }, {10}},
        {"ellipse", "AcDbEllipse", [](Database* d) { return withPoints<Ellipse>(d, "AcDbEllipse", {10}); }, {10}},
        {"hatch", "AcDbHatch", [](Database* d) { return withPoints<Hatch>(d, "AcDbHatch", {10}); }, {10}},
        {"dimension", "AcDbDimension",
         [](Database* d) { return withPoints<RotatedDimension>(d, "AcDbDimension", {10, 11}); }, {10, 11}},
        {"solid", "AcDbTrace", [](Database* d) { return withPoints<Solid>(d, "AcDbTrace", {10, 11, 12, 13}); },
         {10, 11, 12, 13}, true},
        {"xline", "AcDbXline", [](Database* d) { return withPoints<Xline>(d, "AcDbXline", {10}); }, {10}},
        {"ray", "AcDbRay", [](Database* d) { return withPoints<Ray>(d, "AcDbRay", {10}); }, {10}},
        {"insert", "AcDbBlockReference",
         [](Database* d) { return withPoints<BlockReference>(d, "AcDbBlockReference", {10}); }, {10}},
        {"trace", "AcDbTrace", [](Database* d) { return withPoints<Trace>(d, "AcDbTrace", {10, 11, 12, 13}); },
         {10, 11, 12, 13}, true},
        {"spline", "AcDbSpline",
         [](Database* d) {
             // The empty list only creates the spline. Its points are appended one by one because
             // group 10 occurs twice. The codes of this kind stay empty, so only the scan of the Z
             // groups below checks it.
             Entity* e = withPoints<Spline>(d, "AcDbSpline", {});
             for (int c : {10, 10, 11})
                 e->groups().appendPoint(c, {1, 2, 3});
             return e;
         },
         {}},
    };
    StepJob s;
    auto db = opsfix::emptyDrawing();
    s.job.m_b04_z0 = true;
    std::vector<Entity*> made;
    for (const ZKind& k : kinds) {
        Entity* e = k.make(db.get());
        // Every kind gets a thickness, but the result is checked only where the table says that it
        // goes to 0.
        e->setDouble(39, 2.0, k.subclass);
        db->modelSpace()->appendEntity(e);
        // Keeps the order of the table, since the checks below use one index for both lists.
        made.push_back(e);
    }
    // A lightweight polyline has one elevation for all its vertices instead of a Z in each point,
    // so the table with its point codes cannot describe it.
    auto* lw = kit::newEntity<Polyline>(db.get());
    lw->setElevation(4);
    lw->setThickness(2);
    db->modelSpace()->appendEntity(lw);

    ZelMoveScaleRotate(s.job, *db);
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Setting of Z coordinates to 0.0")));
    for (size_t i = 0; i < made.size(); ++i) {
        // The raw groups are scanned rather than single points, which also reaches repeated codes
        // such as the two control points of the spline.
        const TagList& g = made[i]->groups();
        for (int t = 0; t < g.size(); ++t) {
            const int c = g.code(t);
            if ((c >= 30 && c <= 33) || (c == 39 && kinds[i].thickness))
                EXPECT_EQ(g.toDouble(t), 0.0) << kinds[i].name << " group " << c;
        }
        // The X must still be 1: a step that cleared whole points would pass the check of the Z
        // values above.
        for (int c : kinds[i].codes)
            EXPECT_EQ(made[i]->getPoint(c, {}, kinds[i].subclass).x, 1.0) << kinds[i].name;
    }
    EXPECT_EQ(lw->elevation(), 0.0);
    EXPECT_EQ(lw->thickness(), 0.0);
}
