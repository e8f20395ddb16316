// Polyline generation on small drawings: chains from shuffled segments (open, closed, with
// arcs), lone elements, properties and tolerances that keep elements apart, the tidy-up (short
// kinks, closing, snapping to segment ends) and the choice among several candidates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "operations/polyline_generation.h"
#include "kit/ops/explode.h"
#include "step_support.h"

namespace {

using kit::Point3d;

// The fixture switches line joining on with a tolerance of 0.001. A test that needs another
// tolerance or the close-contours fields sets them on job after construction and before run(),
// which reads them at the call.
struct GenerationJob : StepJob {
    GenerationJob()
    {
        job.m_b05_LineToPoly = true;
        job.m_d05_PolyToLine = 0.001;
    }
    // The last two arguments stay the same for every test, so a difference between results comes
    // from the job fields or from the drawing.
    void run(kit::Database& db) { ZelGeneratePolylines(job, db, QStringLiteral("10.0"), false); }
};

// Only the coordinates are taken. Bulges, widths and the closed flag are dropped, so a test that
// cares about arcs or closing has to check them separately.
std::vector<kit::Point2d> points(const kit::Polyline* p)
{
    std::vector<kit::Point2d> out;
    for (const auto& v : p->vertices())
        out.push_back(v.point);
    return out;
}

// The tolerance applies to each axis on its own and includes the limit, so two points may lie up
// to tol * sqrt(2) apart and still count as the same.
bool samePoint(const kit::Point2d& a, const kit::Point2d& b, double tol = 1e-9)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// The points of a polyline read forwards or backwards (a chain may run either way).
bool samePath(const kit::Polyline* p, std::vector<kit::Point2d> expected)
{
    std::vector<kit::Point2d> got = points(p);
    // The sizes have to match first, because the loop below uses an index of got to read expected.
    if (got.size() != expected.size())
        return false;
    // The lambda captures expected by reference, so the second call after std::reverse compares
    // with the reversed list and not with a copy of the original.
    const auto equal = [&] {
        for (size_t i = 0; i < got.size(); ++i)
            if (!samePoint(got[i], expected[i], 1e-6))
                return false;
        return true;
    };
    if (equal())
        return true;
    std::reverse(expected.begin(), expected.end());
    return equal();
}

}  // namespace

TEST(PolylineGeneration, ShuffledSegmentsOfAnOpenChainBecomeOnePolyline)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    // Six points give five segments; segment i runs from path[i] to path[i + 1].
    const std::vector<kit::Point2d> path = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 25}, {5, 30}};
    // Segments in a shuffled order, some reversed.
    const int order[] = {3, 0, 4, 2, 1};
    for (int i : order) {
        const kit::Point2d a = path[size_t(i)], b = path[size_t(i) + 1];
        // Segments 1 and 3 are drawn backwards and at Z = 3, the others forwards at Z = 0. At (10,
        // 0), for example, segment 0 ends at height 0 and segment 1 ends at height 3, so the chain
        // only comes together if ends are compared in plan.
        if (i % 2)
            opsfix::addLine(db->modelSpace(), {b.x, b.y, 3}, {a.x, a.y, 3});
        else
            opsfix::addLine(db->modelSpace(), {a.x, a.y, 0}, {b.x, b.y, 0});
    }
    s.run(*db);
    EXPECT_TRUE(liveOf<kit::Line>(db->modelSpace()).empty());
    const auto polylines = liveOf<kit::Polyline>(db->modelSpace());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_FALSE(polylines[0]->isClosed());
    EXPECT_TRUE(samePath(polylines[0], path));
    // The two segments drawn at Z = 3 do not lift the result.
    EXPECT_EQ(polylines[0]->elevation(), 0.0);
}

TEST(PolylineGeneration, AClosedLoopOfLinesAndArcsBecomesAClosedPolyline)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // A rounded rectangle: four lines and four quarter arcs, shuffled, some within the tolerance.
    opsfix::addArc(ms, {10, 10, 0}, 2, 0, std::numbers::pi / 2);
    opsfix::addLine(ms, {2, 0, 0}, {10, 0, 0});
    opsfix::addArc(ms, {2, 2, 0}, 2, std::numbers::pi, 3 * std::numbers::pi / 2);
    // The upper end is 0.0004 above the start of the quarter arc at (12, 10), which is inside the
    // tolerance of 0.001, so the loop has one joint that is not exact.
    opsfix::addLine(ms, {12, 2, 0}, {12, 10.0004, 0});
    opsfix::addLine(ms, {0, 10, 0}, {0, 2, 0});
    opsfix::addArc(ms, {10, 2, 0}, 2, 3 * std::numbers::pi / 2, 0);
    opsfix::addLine(ms, {10, 12, 0}, {2, 12, 0});
    opsfix::addArc(ms, {2, 10, 0}, 2, std::numbers::pi / 2, std::numbers::pi);
    s.run(*db);
    EXPECT_TRUE(liveOf<kit::Line>(ms).empty());
    EXPECT_TRUE(liveOf<kit::Arc>(ms).empty());
    const auto polylines = liveOf<kit::Polyline>(ms);
    ASSERT_EQ(polylines.size(), 1u);
    const kit::Polyline* p = polylines[0];
    EXPECT_TRUE(p->isClosed());
    // Eight elements give eight vertices: with the closed flag set, the start point is not
    // repeated at the end.
    ASSERT_EQ(p->numVerts(), 8);
    // The quarter arcs keep their size and their turn: seen along the polyline, all four turn the
    // same way as the polyline runs round.
    double sum = 0;
    for (const auto& v : p->vertices()) {
        if (v.bulge != 0.0) {
            // A bulge is the tangent of a quarter of the arc's included angle. A quarter circle
            // sweeps pi / 2, which gives tan(pi / 8), about 0.4142.
            EXPECT_NEAR(std::fabs(v.bulge), std::tan(std::numbers::pi / 8), 1e-9);
            sum += v.bulge;
        }
    }
    // Arcs turning opposite ways would cancel in the sum, so only four equal signs reach 4 *
    // 0.4142 = 1.657. The absolute value is taken because the loop may run either way round.
    EXPECT_NEAR(std::fabs(sum), 4 * std::tan(std::numbers::pi / 8), 1e-9);
    // The exploded polyline draws the same arcs again.
    std::vector<kit::Entity*> parts;
    kit::explode(p, parts);
    int arcs = 0;
    for (kit::Entity* e : parts)
        if (auto* a = kit::cast<kit::Arc>(e)) {
            ++arcs;
            // The radius follows from the chord and the bulge. A vertex at (12, 10.0004) instead
            // of (12, 10) would shorten the chord of the first arc by about 0.0003 and the radius
            // by about 0.0002, far more than 1e-6, so the shared vertex must lie on the arc's own
            // end.
            EXPECT_NEAR(a->radius(), 2, 1e-6);
        }
    EXPECT_EQ(arcs, 4);
}

TEST(PolylineGeneration, ALoopOfTwoArcsStaysOpenWithEqualEnds)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    // The two half circles share both ends, (5, 0) and (-5, 0), so the chain returns to its start
    // after only two elements.
    opsfix::addArc(db->modelSpace(), {0, 0, 0}, 5, 0, std::numbers::pi);
    opsfix::addArc(db->modelSpace(), {0, 0, 0}, 5, std::numbers::pi, 2 * std::numbers::pi);
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(db->modelSpace());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_FALSE(polylines[0]->isClosed());
    const auto pts = points(polylines[0]);
    // The start, the opposite point and the start again: unlike the rounded rectangle above, this
    // loop keeps its repeated end point and leaves the closed flag off.
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(samePoint(pts.front(), pts.back(), 1e-9));
}

TEST(PolylineGeneration, LoneElementsComeBackAndASingleOneStays)
{
    {
        // With one element in the block there is nothing to join, so the line itself survives and
        // even keeps its height of 4.
        GenerationJob s;
        auto db = opsfix::emptyDrawing();
        kit::Line* only = opsfix::addLine(db->modelSpace(), {0, 0, 4}, {1, 0, 4});
        s.run(*db);
        EXPECT_FALSE(only->isErased());
        EXPECT_EQ(only->startPoint().z, 4.0);
    }
    // Two elements that do not touch take another path: both are erased and drawn anew, so the
    // test looks for the replacements and not for the old pointers.
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = opsfix::addLine(db->modelSpace(), {0, 0, 4}, {1, 0, 5});
    // These values differ from one another in kind and are set before the run, so a property the
    // replacement fails to copy shows up below.
    line->setColorIndex(3);
    line->setLayer(QStringLiteral("Walls"));
    line->setLineWeight(35);
    kit::Arc* arc = opsfix::addArc(db->modelSpace(), {20, 0, 0}, 2, 0.5, 2.0);
    arc->setLinetype(QStringLiteral("DASHED"));
    s.run(*db);
    EXPECT_TRUE(line->isErased());
    EXPECT_TRUE(arc->isErased());
    const auto lines = liveOf<kit::Line>(db->modelSpace());
    ASSERT_EQ(lines.size(), 1u);
    // The replacement is flat: the heights 4 and 5 of the original ends both become 0.
    EXPECT_EQ(lines[0]->startPoint(), (Point3d{0, 0, 0}));
    EXPECT_EQ(lines[0]->endPoint(), (Point3d{1, 0, 0}));
    EXPECT_EQ(lines[0]->colorIndex(), 3);
    EXPECT_EQ(lines[0]->layer(), u"Walls");
    EXPECT_EQ(lines[0]->lineWeight(), 35);
    const auto arcs = liveOf<kit::Arc>(db->modelSpace());
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->radius(), 2, 1e-9);
    EXPECT_TRUE(opsfix::near(arcs[0]->center(), {20, 0, 0}, 1e-9));
    // std::remainder folds the difference to the nearest whole turn, so a start angle of 0.5 + 2 *
    // pi would pass as well; only the direction counts.
    EXPECT_NEAR(std::remainder(arcs[0]->startAngle() - 0.5, 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_NEAR(std::remainder(arcs[0]->endAngle() - 2.0, 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_EQ(arcs[0]->linetype(), u"DASHED");
    EXPECT_TRUE(liveOf<kit::Polyline>(db->modelSpace()).empty());
}

TEST(PolylineGeneration, DifferentPropertiesKeepTouchingLinesApart)
{
    // change receives the second line after it has been added; name appears only in failure
    // messages.
    struct Case {
        const char* name;
        std::function<void(kit::Line*)> change;
        bool joined;
    };
    const Case cases[] = {
        {"same", [](kit::Line*) {}, true},
        {"layer", [](kit::Line* l) { l->setLayer(QStringLiteral("Walls")); }, false},
        {"linetype", [](kit::Line* l) { l->setLinetype(QStringLiteral("DASHED")); }, false},
        {"colour", [](kit::Line* l) { l->setColorIndex(2); }, false},
        {"thickness", [](kit::Line* l) { l->setThickness(1); }, false},
        {"linetype scale", [](kit::Line* l) { l->setLinetypeScale(2); }, false},
        {"lineweight", [](kit::Line* l) { l->setLineWeight(50); }, false},
    };
    for (const Case& c : cases) {
        GenerationJob s;
        auto db = opsfix::emptyDrawing();
        opsfix::addLine(db->modelSpace(), {0, 0, 0}, {5, 0, 0});
        // Both lines meet exactly at (5, 0), so the changed property alone decides whether they
        // join. The first row changes nothing and shows that they would.
        c.change(opsfix::addLine(db->modelSpace(), {5, 0, 0}, {5, 5, 0}));
        s.run(*db);
        EXPECT_EQ(liveOf<kit::Polyline>(db->modelSpace()).size(), c.joined ? 1u : 0u) << c.name;
        // Lines kept apart must still be there: two live lines, and none once they have become a
        // polyline.
        EXPECT_EQ(liveOf<kit::Line>(db->modelSpace()).size(), c.joined ? 0u : 2u) << c.name;
    }
}

TEST(PolylineGeneration, Tolerances)
{
    // gap is the distance along X between the end of the first line and the start of the second.
    struct Case {
        double tolerance;
        double gap;
        bool contour;  // the close-contours tolerances instead
        bool joined;
    };
    // A gap of 0.0009 joins under 0.001 and 0.0011 does not. A tolerance of 0, or one as small as
    // 0.0000004, joins nothing, not even ends that coincide, while -1 joins coinciding ends and
    // rejects a gap of 1e-7. In the last row the contour tolerances of 0.1 bridge 0.05 although
    // the ordinary tolerance is 0.
    const Case cases[] = {
        {0.001, 0.0009, false, true}, {0.001, 0.0011, false, false}, {0.0, 0.0, false, false},
        {-1.0, 0.0, false, true},     {-1.0, 1e-7, false, false},    {0.0000004, 0.0, false, false},
        {0.0, 0.05, true, true},
    };
    for (const Case& c : cases) {
        GenerationJob s;
        s.job.m_d05_PolyToLine = c.tolerance;
        if (c.contour) {
            s.job.m_b06_Kontur = true;
            s.job.m_d06_tolx = 0.1;
            s.job.m_d06_toly = 0.1;
        }
        auto db = opsfix::emptyDrawing();
        opsfix::addLine(db->modelSpace(), {0, 0, 0}, {5, 0, 0});
        opsfix::addLine(db->modelSpace(), {5 + c.gap, 0, 0}, {5, 5, 0});
        s.run(*db);
        EXPECT_EQ(liveOf<kit::Polyline>(db->modelSpace()).size(), c.joined ? 1u : 0u)
            << c.tolerance << " " << c.gap << " " << c.contour;
    }
}

TEST(PolylineGeneration, ArcsOfOtherNormalsAndOtherEntitiesAndAnonymousBlocksAreNotTouched)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    kit::Arc* flipped = opsfix::addArc(db->modelSpace(), {0, 0, 0}, 1, 0, 1);
    // Before this call the arc starts at (1, 0), where the first line below begins, so in the
    // unflipped position it would be a candidate for the chain.
    flipped->setNormal({0, 0, -1});
    kit::Circle* circle = opsfix::addCircle(db->modelSpace(), {0, 0, 0}, 1);
    opsfix::addLine(db->modelSpace(), {1, 0, 0}, {3, 0, 0});
    opsfix::addLine(db->modelSpace(), {3, 0, 0}, {3, 3, 0});
    kit::BlockTableRecord* anonymous = kit::createBlockRecord(db.get(), QStringLiteral("*U1"), {}, 1);
    // The anonymous and the named block get the same touching pair, so only the kind of block can
    // explain why one pair is joined and the other left alone.
    kit::Line* a = opsfix::addLine(anonymous, {0, 0, 0}, {1, 0, 0});
    kit::Line* b = opsfix::addLine(anonymous, {1, 0, 0}, {1, 1, 0});
    kit::BlockTableRecord* named = kit::createBlockRecord(db.get(), QStringLiteral("NAMED"));
    opsfix::addLine(named, {0, 0, 0}, {1, 0, 0});
    opsfix::addLine(named, {1, 0, 0}, {1, 1, 0});
    s.run(*db);
    EXPECT_FALSE(flipped->isErased());
    EXPECT_FALSE(circle->isErased());
    EXPECT_FALSE(a->isErased());
    EXPECT_FALSE(b->isErased());
    EXPECT_EQ(liveOf<kit::Polyline>(db->modelSpace()).size(), 1u);
    EXPECT_EQ(liveOf<kit::Polyline>(named).size(), 1u);
}

TEST(PolylineGeneration, TheLowestCandidateWinsAndAChainGrownOnlyAtTheSeedsEndRunsBack)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // The seed (first line) has nothing at its start; at its end two lines meet: the earlier one
    // joins, the later one stays.
    opsfix::addLine(ms, {0, 0, 0}, {10, 0, 0});
    // This line and the next both start at the seed's end with no gap, so distance cannot choose
    // between them and the order of creation does.
    opsfix::addLine(ms, {10, 0, 0}, {10, 10, 0});
    opsfix::addLine(ms, {10, 0, 0}, {20, 0, 0});
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(ms);
    ASSERT_EQ(polylines.size(), 1u);
    // The points are compared in order and not through samePath, because the direction of the
    // chain is part of what is tested.
    const auto pts = points(polylines[0]);
    ASSERT_EQ(pts.size(), 3u);
    // From the far end of the joined side back through the seed's end to its start.
    EXPECT_TRUE(samePoint(pts[0], {10, 10}));
    EXPECT_TRUE(samePoint(pts[1], {10, 0}));
    EXPECT_TRUE(samePoint(pts[2], {0, 0}));
    const auto lines = liveOf<kit::Line>(ms);
    // The losing candidate is left over as a lone line and keeps its far end at (20, 0).
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->endPoint(), (Point3d{20, 0, 0}));
}

// With the close-contours tolerances a chain end searches the grid cells widened by the Y
// tolerance, while elements are listed in the cells widened by the X tolerance: of two elements
// meeting the end, the one listed in the lower cell wins even when it comes later.
TEST(PolylineGeneration, TheCandidateOfTheLowestGridCellWins)
{
    GenerationJob s;
    s.job.m_b06_Kontur = true;
    s.job.m_d06_tolx = 0.01;
    // The cells divide at y = 50. Widened by 0.01, the line from 50.03 upwards is listed only
    // above the division and the one from 49.93 downwards only below it. The seed's end at 49.98
    // widened by 0.1 spans 49.88 to 50.08 and so searches both cells. Both candidates are 0.05
    // away, so the order of the cells decides.
    s.job.m_d06_toly = 0.1;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    opsfix::addLine(ms, {10, 49.98, 0}, {30, 49.98, 0});                  // the seed
    kit::Line* above = opsfix::addLine(ms, {30, 50.03, 0}, {30, 60, 0});  // listed above y = 50 only
    opsfix::addLine(ms, {30, 49.93, 0}, {30, 40, 0});                     // listed below it only
    // Elements of another layer that make a grid of 2 x 2 cells over (0, 0) - (100, 100).
    for (int k = 0; k < 100; ++k) {
        // The first two lines fix the corners (0, 0) and (100, 100) of the extents. The other 98
        // stand 0.9 apart from x = 2.8 to 90.1, too far from each other to join, and their number
        // makes the grid more than a single cell.
        kit::Line* l = k == 0    ? opsfix::addLine(ms, {0, 0, 0}, {0, 0.5, 0})
                       : k == 1  ? opsfix::addLine(ms, {100, 99.5, 0}, {100, 100, 0})
                                 : opsfix::addLine(ms, {1 + k * 0.9, 10, 0}, {1 + k * 0.9, 11, 0});
        l->setLayer(QStringLiteral("Walls"));
    }
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(ms);
    ASSERT_EQ(polylines.size(), 1u);
    const auto pts = points(polylines[0]);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(samePoint(pts[0], {30, 40}));
    // The joint lies at the seed's own end, not at y = 49.93 where the joined line started.
    EXPECT_TRUE(samePoint(pts[1], {30, 49.98}));
    EXPECT_TRUE(samePoint(pts[2], {10, 49.98}));
    EXPECT_TRUE(above->isErased());  // replaced by a new line of its own
    // The old pointer leads to an erased line, so the replacement is looked up by its coordinates.
    // Both ends must match in the original order, so it keeps its direction too.
    bool aboveStays = false;
    for (kit::Line* l : liveOf<kit::Line>(ms))
        aboveStays = aboveStays || (l->startPoint() == Point3d{30, 50.03, 0} && l->endPoint() == Point3d{30, 60, 0});
    EXPECT_TRUE(aboveStays);
}

TEST(PolylineGeneration, TidyUpRemovesShortKinksAndSnapsToSegmentEnds)
{
    GenerationJob s;
    // The tolerance also sets what counts as short: the middle piece below is about 0.005 long and
    // so falls under 0.01.
    s.job.m_d05_PolyToLine = 0.01;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // A short, nearly straight piece between two long segments goes.
    opsfix::addLine(ms, {0, 0, 0}, {10, 0, 0});
    opsfix::addLine(ms, {10, 0, 0}, {10.005, 0.0001, 0});
    opsfix::addLine(ms, {10.005, 0.0001, 0}, {20, 0, 0});
    opsfix::addLine(ms, {20, 0, 0}, {20, 10, 0});
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(ms);
    ASSERT_EQ(polylines.size(), 1u);
    // Either end of the short piece may be the vertex that goes, so both remaining paths are
    // accepted.
    EXPECT_TRUE(samePath(polylines[0], {{0, 0}, {10.005, 0.0001}, {20, 0}, {20, 10}}) ||
                samePath(polylines[0], {{0, 0}, {10, 0}, {20, 0}, {20, 10}}))
        << polylines[0]->numVerts();
    // The four lines have five distinct points; removing one leaves four, while the right angle at
    // (20, 0) stays.
    EXPECT_EQ(polylines[0]->numVerts(), 4);
}

TEST(PolylineGeneration, AnOpenEndNearTheFirstSegmentsEndIsSnappedOntoIt)
{
    GenerationJob s;
    s.job.m_d05_PolyToLine = 0.01;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    opsfix::addLine(ms, {0, 0, 0}, {10, 0, 0});
    opsfix::addLine(ms, {10, 0, 0}, {10, 5, 0});
    opsfix::addLine(ms, {10, 5, 0}, {5, 5, 0});
    // The free end is off (10, 0) by 0.005 in X and 0.004 in Y, inside the tolerance of 0.01, but
    // far from the chain's other end at (0, 0), so the chain cannot close.
    opsfix::addLine(ms, {5, 5, 0}, {9.995, 0.004, 0});
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(ms);
    ASSERT_EQ(polylines.size(), 1u);
    const auto pts = points(polylines[0]);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_FALSE(polylines[0]->isClosed());
    // The chain runs from the far end back to (0, 0). Its first vertex, near the start of the
    // last segment (10, 0), moves onto it; the fourth, near the start of the first segment as
    // the round found it, moves there.
    EXPECT_EQ(pts[0], (kit::Point2d{10, 0}));
    EXPECT_TRUE(samePoint(pts[1], {5, 5}));
    EXPECT_TRUE(samePoint(pts[2], {10, 5}));
    // The corner now holds the coordinates the free end had before it was snapped, so the two
    // vertices have in effect traded places.
    EXPECT_TRUE(samePoint(pts[3], {9.995, 0.004}, 1e-12));
    EXPECT_TRUE(samePoint(pts[4], {0, 0}));
}

TEST(PolylineGeneration, SnapToSegmentEnd)
{
    // s and e are the ends of the segment and v is the vertex to be snapped; result is read only
    // when snapped is true.
    struct Case {
        kit::Point2d s, v, e;
        bool snapped;
        kit::Point2d result;
    };
    // The vertex has to be near an end in both axes: (0.005, 0.005) snaps to the start, while
    // (0.005, 0.02) stays because its Y offset exceeds 0.01. The middle of the segment snaps to
    // neither end, and the last row repeats the snap to the end on a vertical segment.
    const Case cases[] = {
        {{0, 0}, {0.005, 0.005}, {10, 0}, true, {0, 0}},
        {{0, 0}, {9.995, -0.005}, {10, 0}, true, {10, 0}},
        {{0, 0}, {5, 0}, {10, 0}, false, {}},
        {{0, 0}, {0.005, 0.02}, {10, 0}, false, {}},
        {{0, 0}, {0.005, 10.003}, {0, 10}, true, {0, 10}},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output the function fails to write shows up as a wrong
        // coordinate.
        double x = -1, y = -1;
        EXPECT_EQ(SnapToSegmentEnd(c.s.x, c.s.y, c.v.x, c.v.y, c.e.x, c.e.y, 0.01, x, y), c.snapped) << c.v.x;
        if (c.snapped) {
            EXPECT_NEAR(x, c.result.x, 1e-9);
            EXPECT_NEAR(y, c.result.y, 1e-9);
        }
    }
}

TEST(PolylineGeneration, ArcBulge)
{
    auto db = opsfix::emptyDrawing();
    struct Case {
        double a0, a1, bulge;
    };
    // The second arc runs from 270 degrees through 0 to 90, so the sweep has to wrap: 180 degrees,
    // a quarter of it 45, and tan(45) = 1. Equal angles count as an empty sweep with bulge 0 and
    // not as a full circle, whose bulge would have no finite value.
    const Case cases[] = {{0, std::numbers::pi / 2, std::tan(std::numbers::pi / 8)},
                          {3 * std::numbers::pi / 2, std::numbers::pi / 2, 1.0},
                          {1, 1, 0.0}};
    for (const Case& c : cases) {
        kit::Arc* a = opsfix::addArc(db->modelSpace(), {0, 0, 0}, 1, c.a0, c.a1);
        EXPECT_NEAR(GetArcBulge(a), c.bulge, 1e-12) << c.a0 << " " << c.a1;
    }
}

// Many chains broken into segments and shuffled: every chain comes back as one polyline through
// the same points, whatever the order of its pieces.
TEST(PolylineGeneration, ManyShuffledChainsComeBackWhole)
{
    GenerationJob s;
    auto db = opsfix::emptyDrawing();
    // The fixed seed gives the same random numbers on every run, so a failure can be repeated.
    std::mt19937 random(11);
    struct Piece {
        kit::Point2d a, b;
    };
    std::vector<Piece> pieces;
    std::vector<std::vector<kit::Point2d>> chains;
    for (int c = 0; c < 300; ++c) {
        std::vector<kit::Point2d> chain;
        // The 300 chains stand in 20 columns and 15 rows, 50 apart. Chain 25, for instance, starts
        // at (250, 50.025). A chain is 30 wide and about 7 high, so no two come within the
        // tolerance of each other.
        const double x0 = (c % 20) * 50.0, y0 = (c / 20) * 50.0;
        for (int k = 0; k <= 6; ++k)
            chain.push_back({x0 + k * 5.0, y0 + (k % 2) * 7.0 + c * 0.001});
        // Seven points give six pieces, 1800 in all, and about half of them are stored backwards.
        for (size_t k = 0; k + 1 < chain.size(); ++k)
            pieces.push_back(random() % 2 ? Piece{chain[k], chain[k + 1]} : Piece{chain[k + 1], chain[k]});
        chains.push_back(chain);
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    for (const Piece& p : pieces)
        opsfix::addLine(db->modelSpace(), {p.a.x, p.a.y, 0}, {p.b.x, p.b.y, 0});
    s.run(*db);
    const auto polylines = liveOf<kit::Polyline>(db->modelSpace());
    ASSERT_EQ(polylines.size(), chains.size());
    EXPECT_TRUE(liveOf<kit::Line>(db->modelSpace()).empty());
    for (const kit::Polyline* p : polylines) {
        const kit::Point2d first = p->vertices().front().point;
        // A chain may come back in either direction, so the first vertex is compared with both
        // ends; the spacing of the chains makes the match unique.
        const auto chain = std::find_if(chains.begin(), chains.end(), [&](const auto& ch) {
            return samePoint(ch.front(), first, 1e-9) || samePoint(ch.back(), first, 1e-9);
        });
        // This has to stop the test when nothing was found, because the next line dereferences the
        // iterator.
        ASSERT_NE(chain, chains.end());
        EXPECT_TRUE(samePath(p, *chain));
    }
}
