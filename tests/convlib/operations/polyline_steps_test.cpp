// Polyline explode, segment purge, explode of Continuous polylines and closing of contours on
// small drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/ops/blocks.h"
#include "operations/polyline_steps.h"
#include "step_support.h"

namespace {

using V = kit::Polyline::Vertex;

// The points zigzag: three of them are (0, 0), (1, 1) and (2, 0). Each inner vertex is thus a
// right angle and each segment is step * sqrt(2) long, so with the default step neither the
// short-kink rule nor the closing of near ends applies and only thinning can change the list.
std::vector<V> straight(int n, double step = 1.0)
{
    std::vector<V> v;
    for (int i = 0; i < n; ++i)
        v.push_back({{i * step, (i % 2) * step}, 0, 0, 0});
    return v;
}

// Only the coordinates are returned, so bulges and the closed flag need their own checks.
std::vector<kit::Point2d> points(const kit::Polyline* p)
{
    std::vector<kit::Point2d> out;
    for (const auto& v : p->vertices())
        out.push_back(v.point);
    return out;
}

}  // namespace

TEST(PolylineExplode, EveryPolylineOfEveryBlockRecordBecomesLinesAndArcs)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The last value of a vertex is the bulge of the segment that starts there. The 1 at (1, 0)
    // makes a half circle up to (1, 1), so this polyline yields one line and one arc.
    kit::Polyline* ms = opsfix::addPolyline(db->modelSpace(), {{{0, 0}, 0, 0, 0}, {{1, 0}, 0, 0, 1}, {{1, 1}, 0, 0, 0}}, false);
    kit::BlockTableRecord* anonymous = kit::createBlockRecord(db.get(), QStringLiteral("*U3"), {}, 1);
    kit::Polyline* inBlock = opsfix::addPolyline(anonymous, straight(3), true);
    kit::Polyline* inLayout = opsfix::addPolyline(db->paperSpace(), straight(2), false);
    ZelExplodeAllPolylines(s.job, *db, false);
    EXPECT_FALSE(ms->isErased());  // switch off, not forced
    // The job switch is still off; the last argument alone forces the explode.
    ZelExplodeAllPolylines(s.job, *db, true);
    EXPECT_TRUE(ms->isErased());
    EXPECT_TRUE(inBlock->isErased());
    EXPECT_TRUE(inLayout->isErased());
    EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), 1u);
    EXPECT_EQ(liveOf<kit::Arc>(db->modelSpace()).size(), 1u);
    // The polyline is closed, so its three vertices give three lines, the closing one included.
    EXPECT_EQ(liveOf<kit::Line>(anonymous).size(), 3u);
    EXPECT_EQ(liveOf<kit::Line>(db->paperSpace()).size(), 1u);
}

TEST(PolylineExplode, ArcsOfAPolylineSeenFromBelowAreTurnedUp)
{
    StepJob s;
    // Here the job switch starts the explode, and the last argument of the call stays false.
    s.job.m_b05_PolyToLine = true;
    auto db = opsfix::emptyDrawing();
    // Seen from below, the arc of the segment runs from angle 0 to pi / 2 about the origin of
    // its plane; from above it runs from pi / 2 to pi.
    kit::Polyline* p = opsfix::addPolyline(
        db->modelSpace(), {{{1, 0}, 0, 0, std::tan(std::numbers::pi / 8)}, {{0, 1}, 0, 0, 0}}, false);
    // Group 210 is the extrusion direction. Pointing it down mirrors the plane's X axis, so the
    // vertex (1, 0) lies at x = -1 in the drawing.
    p->setPoint(210, {0, 0, -1}, "AcDbPolyline");
    ZelExplodeAllPolylines(s.job, *db, false);
    const auto arcs = liveOf<kit::Arc>(db->modelSpace());
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->normal(), (kit::Vector3d{0, 0, 1}));
    // Mirroring X turns an angle a into pi - a and reverses the sweep, so the two ends also change
    // roles: 0 to pi / 2 becomes pi / 2 to pi.
    EXPECT_NEAR(arcs[0]->startAngle(), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(arcs[0]->endAngle(), std::numbers::pi, 1e-9);
    EXPECT_NEAR(arcs[0]->radius(), 1, 1e-9);
}

TEST(PolylineSegmentPurge, ClosingThinningAndKinks)
{
    // minLength and maxCount go to the job's two clean-up fields; the other values describe the
    // polyline before and after the call.
    struct Case {
        const char* name;
        std::vector<V> vertices;
        bool closed;
        double minLength;
        int maxCount;
        bool closedAfter;
        std::vector<kit::Point2d> after;  // empty: unchanged
    };
    const std::vector<V> ten = straight(10);
    // Thinning ten vertices to five keeps indexes 2, 4, 6, 8 and 9. In the closing case the ends
    // are about 0.0007 apart, so the last vertex goes and the polyline closes, after which the
    // maximum of 2 no longer applies. The kink cases all hold a piece 0.0005 long: it loses a
    // vertex when the path runs nearly straight, but not at a right angle, where a bulge starts,
    // or when only three vertices exist.
    const Case cases[] = {
        {"thinned to five", ten, false, 0.001, 5, false, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {9, 1}}},
        {"maximum 1 thins nothing", ten, false, 0.001, 1, false, {}},
        {"maximum 0 thins nothing", ten, false, 0.001, 0, false, {}},
        {"closed is never thinned", ten, true, 0.001, 5, true, {}},
        {"ends closer than L close it first", {{{0, 0}, 0, 0, 0}, {{5, 0}, 0, 0, 0}, {{5, 5}, 0, 0, 0}, {{0, 5}, 0, 0, 0}, {{0.0005, 0.0005}, 0, 0, 0}},
         false, 0.001, 2, true, {{0, 0}, {5, 0}, {5, 5}, {0, 5}}},
        {"short straight kink goes",
         {{{0, 0}, 0, 0, 0}, {{10, 0}, 0, 0, 0}, {{10.0005, 0.00001}, 0, 0, 0}, {{20, 0}, 0, 0, 0}, {{20, 10}, 0, 0, 0}},
         false, 0.001, 10000, false, {{0, 0}, {10, 0}, {20, 0}, {20, 10}}},
        {"short sharp corner stays",
         {{{0, 0}, 0, 0, 0}, {{10, 0}, 0, 0, 0}, {{10.0005, 0}, 0, 0, 0}, {{10.0005, 10}, 0, 0, 0}, {{20, 10}, 0, 0, 0}},
         false, 0.001, 10000, false, {}},
        {"a kink where an arc begins stays",
         {{{0, 0}, 0, 0, 0}, {{10, 0}, 0, 0, 0}, {{10.0005, 0.00001}, 0, 0, 0.5}, {{20, 0}, 0, 0, 0}, {{20, 10}, 0, 0, 0}},
         false, 0.001, 10000, false, {}},
        {"three vertices are never thinned by kinks",
         {{{0, 0}, 0, 0, 0}, {{0.0001, 0}, 0, 0, 0}, {{20, 0}, 0, 0, 0}}, false, 0.001, 10000, false, {}},
    };
    for (const Case& c : cases) {
        StepJob s;
        s.job.m_b02_CleanUpPoly = true;
        s.job.m_d02_CleanUpPolyTol = c.minLength;
        s.job.m_d02_CleanUpPolyN = c.maxCount;
        auto db = opsfix::emptyDrawing();
        kit::Polyline* p = opsfix::addPolyline(db->modelSpace(), c.vertices, c.closed);
        ZelPurgePolylineSegments(s.job, *db);
        EXPECT_EQ(p->isClosed(), c.closedAfter) << c.name;
        std::vector<kit::Point2d> expected = c.after;
        // An empty after list stands for the input, so a case where nothing changes need not
        // repeat its points.
        if (expected.empty())
            for (const V& v : c.vertices)
                expected.push_back(v.point);
        // The points are compared without a tolerance of the test's own: vertices that stay must
        // not be moved.
        EXPECT_EQ(points(p), expected) << c.name;
    }
}

TEST(PolylineSegmentPurge, OffDoesNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Polyline* p = opsfix::addPolyline(db->modelSpace(), straight(10), false);
    // Ten vertices and a maximum of 5 would be thinned with the switch on, so the unchanged count
    // comes from the switch alone.
    s.job.m_d02_CleanUpPolyN = 5;
    ZelPurgePolylineSegments(s.job, *db);
    EXPECT_EQ(p->numVerts(), 10);
}

TEST(ContinuousPolylineExplode, OnlyPolylinesDrawnContinuousAreExploded)
{
    struct Case {
        const char* linetype;
        const char* layerLinetype;
        bool exploded;
    };
    // The polyline's own linetype comes first, and the layer is asked only for ByLayer. ByBlock is
    // not looked up in the layer, so it stays whole even on a Continuous layer.
    const Case cases[] = {{"Continuous", "DASHED", true},
                          {"ByLayer", "Continuous", true},
                          {"DASHED", "Continuous", false},
                          {"ByLayer", "DASHED", false},
                          {"ByBlock", "Continuous", false}};
    for (const Case& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        // Group 6 of a layer record holds its linetype name, the one a ByLayer polyline takes
        // over.
        db->layerTable()->getAt(QStringLiteral("Walls")).as<kit::LayerTableRecord>()->setString(
            6, QString::fromLatin1(c.layerLinetype), "AcDbLayerTableRecord");
        kit::Polyline* p = opsfix::addPolyline(db->modelSpace(), straight(3), false);
        p->setLayer(QStringLiteral("Walls"));
        p->setLinetype(QString::fromLatin1(c.linetype));
        // With the job at its defaults and no forcing, even a Continuous polyline stays, so the
        // second call can work on the same object.
        ZelExplodeContinuousPolylines(s.job, *db, false);
        EXPECT_FALSE(p->isErased());
        ZelExplodeContinuousPolylines(s.job, *db, true);
        EXPECT_EQ(p->isErased(), c.exploded) << c.linetype << " " << c.layerLinetype;
        // Three vertices of an open polyline make two segments.
        EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), c.exploded ? 2u : 0u);
    }
}

TEST(CloseContours, ExplodesAndJoinsWithTheContourTolerances)
{
    StepJob s;
    s.job.m_b05_LineToPoly = true;  // the generation options alone change nothing here
    auto db = opsfix::emptyDrawing();
    // Two polylines whose ends lie 0.05 apart: one closed contour with tolerances of 0.1.
    kit::Polyline* a = opsfix::addPolyline(db->modelSpace(), {{{0, 0}, 0, 0, 0}, {{10, 0}, 0, 0, 0}, {{10, 10}, 0, 0, 0}}, false);
    // One gap lies along X, from (10, 10) to (10.05, 10), and the other along Y, from (0, 0.05) to
    // (0, 0), so both contour tolerances are needed to close the shape.
    kit::Polyline* b = opsfix::addPolyline(db->modelSpace(), {{{10.05, 10}, 0, 0, 0}, {{0, 10}, 0, 0, 0}, {{0, 0.05}, 0, 0, 0}}, false);
    ZelCloseContours(s.job, *db);
    EXPECT_FALSE(a->isErased());
    EXPECT_FALSE(b->isErased());

    s.job.m_b06_Kontur = true;
    s.job.m_d06_tolx = 0.1;
    s.job.m_d06_toly = 0.1;
    ZelCloseContours(s.job, *db);
    const auto polylines = liveOf<kit::Polyline>(db->modelSpace());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_TRUE(polylines[0]->isClosed());
    // The six vertices of the two polylines shrink to four because each gap collapses into a
    // single corner.
    EXPECT_EQ(polylines[0]->numVerts(), 4);
    // The polylines are exploded into lines on the way, and none of these may be left behind.
    EXPECT_TRUE(liveOf<kit::Line>(db->modelSpace()).empty());
}
