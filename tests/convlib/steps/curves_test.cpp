// Curve clean-up: arcs through three points, non-curves erased by the first call, zero-length
// lines to points, strongly elliptical ellipses to circles, splines approximated from start to
// end, and the purge of unused layers before the walk. Checked after a save and read-back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "steps/cleanup_steps.h"
#include "steps/curve_fit.h"
#include "step_support.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Builds an ellipse centred at (5, 5, 0) with its major axis along X. The minor axis is stored
// just as a ratio, so 10 and 5 give 0.5, and major must not be zero. The default parameters 0 to 2
// pi make a closed ellipse, a shorter range an open one.
kit::Ellipse* addEllipse(kit::BlockTableRecord* r, double major, double minor, double start = 0, double end = 2 * kPi)
{
    auto* e = kit::newEntity<kit::Ellipse>(r->database());
    e->setPoint(10, {5, 5, 0}, "AcDbEllipse");
    e->setPoint(11, {major, 0, 0}, "AcDbEllipse");
    e->setPoint(210, {0, 0, 1}, "AcDbEllipse");
    e->setDouble(40, minor / major, "AcDbEllipse");
    e->setDouble(41, start, "AcDbEllipse");
    e->setDouble(42, end, "AcDbEllipse");
    r->appendEntity(e);
    return e;
}

// Writes the groups straight into the spline's tag list, counts first, then knots, then points.
// Callers must pass control count + degree + 1 knots, for example 3 + 2 + 1 = 6 for the quarter
// circle, and either no weights or one for each control point.
kit::Spline* addSpline(kit::BlockTableRecord* r, int degree, const std::vector<kit::Point3d>& control,
                       const std::vector<double>& knots, const std::vector<double>& weights = {})
{
    auto* s = kit::newEntity<kit::Spline>(r->database());
    kit::TagList& g = s->groups();
    g.appendPoint(210, {0, 0, 1});
    // 12 is 8 with the bit 4 added, so the flag announces weights exactly when the loop below
    // writes them.
    g.appendInt(70, weights.empty() ? 8 : 12);
    g.appendInt(71, degree);
    g.appendInt(72, int64_t(knots.size()));
    g.appendInt(73, int64_t(control.size()));
    g.appendInt(74, 0);
    for (double k : knots)
        g.appendDouble(40, k);
    for (size_t i = 0; i < control.size(); ++i) {
        g.appendPoint(10, control[i]);
        if (!weights.empty())
            g.appendDouble(41, weights[i]);
    }
    r->appendEntity(s);
    // A layer and a colour are set so that a test can see whether the new entities take them over
    // from the spline.
    s->setLayer(QStringLiteral("Walls"));
    s->setColorIndex(3);
    return s;
}

// The quarter circle of radius 10 about the origin from (10, 0) to (0, 10), exactly.
kit::Spline* addQuarterCircle(kit::BlockTableRecord* r)
{
    // The middle weight is cos 45 degrees, which turns the quadratic curve into a true circle
    // instead of a parabola. At parameter 0.5 each coordinate is (2.5 + 3.536) / (0.5 + 0.354) =
    // 7.071, which is 10 from the origin.
    return addSpline(r, 2, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 0, 1, 1, 1}, {1, std::sqrt(0.5), 1});
}

kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

// The angle is in radians, counter-clockwise from the X axis: centre (0, 0), radius 10 and pi / 2
// give (0, 10). Z is fixed at 0, so this suits arcs in the XY plane.
kit::Point3d arcPoint(const kit::Arc* a, double angle)
{
    return {a->center().x + a->radius() * std::cos(angle), a->center().y + a->radius() * std::sin(angle), 0};
}

}  // namespace

TEST(CurveFit, ArcsThroughThreePointsAndWhenLinesAreTakenInstead)
{
    // Three points in drawing order, the tolerance, then the expected result. Radius, centre and
    // angles are not compared when arc is false, so those rows hold zeros there.
    struct Case {
        double x0, y0, x1, y1, x2, y2, tolerance;
        bool arc;
        double radius, cx, cy, start, end;
    };
    // About 7.071, the coordinate of the point at 45 degrees on the radius 10 circle, so the
    // middle point lies on the expected arc.
    const double d = std::sqrt(0.5) * 10;
    // Reversing the points must not change the arc, since angles run counter-clockwise: the first
    // two rows share one result. With tolerance 50 the same quarter circle is refused, as its
    // triangle has an area of about 20.7 and rises only 2.93 above the chord. The last row has
    // area 2 * 0.0001 / 2 = 0.0001, below 0.001.
    const Case cases[] = {
        // Counter-clockwise through the middle point: from P0 to P2.
        {10, 0, d, d, 0, 10, 0.001, true, 10, 0, 0, 0, kPi / 2},
        // The middle point on the left of the chord: from P2 round to P0.
        {0, 10, d, d, 10, 0, 0.001, true, 10, 0, 0, 0, kPi / 2},
        {-1, 0, 0, 1, 1, 0, 0.001, true, 1, 0, 0, 0, kPi},
        // Collinear, nearly straight for the tolerance, or a triangle below the area tolerance.
        {0, 0, 1, 0, 2, 0, 0.001, false, 0, 0, 0, 0, 0},
        {10, 0, d, d, 0, 10, 50, false, 0, 0, 0, 0, 0},
        {0, 0, 1, 0.0001, 2, 0, 0.001, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double r = 0, cx = 0, cy = 0, a0 = 0, a1 = 0;
        const bool arc = FitArcThroughPoints(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.tolerance, r, cx, cy, a0, a1);
        EXPECT_EQ(arc, c.arc) << c.x0 << "," << c.y0 << " " << c.x2 << "," << c.y2 << " tol " << c.tolerance;
        // The outputs mean something only if an arc was both found and expected; a mismatch has
        // already been reported by the check above.
        if (!arc || !c.arc)
            continue;
        EXPECT_NEAR(r, c.radius, 1e-9);
        EXPECT_NEAR(cx, c.cx, 1e-9);
        EXPECT_NEAR(cy, c.cy, 1e-9);
        EXPECT_NEAR(a0, c.start, 1e-9);  // 0, not a hair below 2 pi
        EXPECT_NEAR(a1, c.end, 1e-9);
    }
    double r = 0, cx = 0, cy = 0;
    // The tolerance is 0 here, so coinciding points must be refused even when no flatness is
    // tolerated.
    EXPECT_FALSE(CircleThroughPoints(0, 0, 1, 1, 0, 0, 0, r, cx, cy));  // two equal points
    // All three points are 1 away from (1, 0). The first two are the ends of a diameter, so the
    // centre lies on the chord itself.
    ASSERT_TRUE(CircleThroughPoints(0, 0, 2, 0, 1, 1, 0.001, r, cx, cy));
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(cx, 1, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
}

TEST(CurveCleanUp, FirstCallErasesEverythingButCurvesInEveryBlockAndPurgesUnusedLayers)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The line in Door must survive although the reference to Door is erased, so losing its
    // reference must not cost the block its curves.
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("Door"));
    kit::Line* inBlock = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
    kit::Text* textInBlock = opsfix::addText(block, {0, 0, 0}, 1, QStringLiteral("D"));
    kit::Line* line = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {5, 0, 0});
    line->setLayer(QStringLiteral("Walls"));
    kit::Circle* circle = opsfix::addCircle(db->modelSpace(), {0, 0, 0}, 2);
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("Door"), {3, 3, 0});
    kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("T"));
    // No other object is put on Notes by this test, and the text is erased. Notes still has to be
    // there at the end, which holds only if the purge looks at layer use before the erasing
    // starts.
    text->setLayer(QStringLiteral("Notes"));
    opsfix::addLayer(db.get(), QStringLiteral("Notes"));
    kit::Dimension* dim = addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {4, 0, 0});
    auto* leader = kit::newEntity<kit::Leader>(db.get());
    db->modelSpace()->appendEntity(leader);
    auto* point = kit::newEntity<kit::PointEntity>(db.get());
    db->modelSpace()->appendEntity(point);

    // The last argument marks the first call. With just a conversion switch on, that call has to
    // return false and touch neither objects nor layers.
    s.job.m_b12_SplineToLines = true;
    EXPECT_FALSE(ZelConvertCurves(s.job, *db, true));
    EXPECT_FALSE(text->isErased());
    EXPECT_NE(layer(*db, "Spare"), nullptr);  // nothing purged either

    s.job.m_b14_DeleteNotCurves = true;
    s.job.m_b12_SplineToLines = false;
    // Now the switches are swapped: the erase switch gives work to the first call, while the later
    // call, with no conversion switched on, reports false.
    EXPECT_TRUE(ZelConvertCurves(s.job, *db, true));
    EXPECT_FALSE(ZelConvertCurves(s.job, *db, false));
    EXPECT_FALSE(s.job.m_bFailed);
    // The read-back is a separate database, so objects are found again by handle, not by pointer.
    // Erased objects must still give their handle for this.
    const auto back = opsfix::reread(*db);
    for (const kit::Entity* gone : std::initializer_list<const kit::Entity*>{textInBlock, ref, text, dim, leader, point})
        EXPECT_EQ(back->object(gone->handle()), nullptr) << gone->dxfName();
    for (const kit::Entity* kept : std::initializer_list<const kit::Entity*>{inBlock, line, circle})
        EXPECT_NE(back->object(kept->handle()), nullptr) << kept->dxfName();
    // Purged before the walk: the unused layer goes, layers still in use stay.
    EXPECT_EQ(layer(*back, "Spare"), nullptr);
    EXPECT_NE(layer(*back, "Walls"), nullptr);
    EXPECT_NE(layer(*back, "Notes"), nullptr);
}

TEST(CurveCleanUp, ZeroLengthLinesBecomePointsOrJustGo)
{
    for (const bool onlyErase : {false, true}) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        kit::Line* zero = opsfix::addLine(db->modelSpace(), {2, 3, 4}, {2, 3, 4});
        zero->setLayer(QStringLiteral("Walls"));
        zero->setColorIndex(5);
        // Very short is not zero: a line of length 1e-6 has to stay, so any length threshold must
        // be smaller than that.
        kit::Line* real = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {0, 1e-6, 0});
        s.job.m_b12_LineToPoint = true;
        // With this switch on as well, the zero-length line is erased and no point takes its
        // place.
        s.job.m_bTGK56_1 = onlyErase;
        EXPECT_TRUE(ZelConvertCurves(s.job, *db, false));
        const auto back = opsfix::reread(*db);
        EXPECT_EQ(back->object(zero->handle()), nullptr);
        EXPECT_NE(back->object(real->handle()), nullptr);
        const auto points = liveOf<kit::PointEntity>(back->modelSpace());
        // The assertion stops the test before points[0] is read from an empty list.
        ASSERT_EQ(points.size(), onlyErase ? 0u : 1u);
        if (!onlyErase) {
            EXPECT_TRUE(opsfix::near(points[0]->position(), {2, 3, 4}));
            EXPECT_EQ(points[0]->layer(), u"Walls");
            EXPECT_EQ(points[0]->colorIndex(), 5);
        }
    }
}

TEST(CurveCleanUp, OnlyClosedEllipsesBeyondTheToleranceBecomeCircles)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The axes differ by 0.1, or 1 percent, which is within the tolerance of 5; the next ellipse
    // differs by half its major axis.
    kit::Ellipse* nearlyRound = addEllipse(db->modelSpace(), 10, 9.9);
    kit::Ellipse* flat = addEllipse(db->modelSpace(), 10, 5);
    flat->setLayer(QStringLiteral("Walls"));
    // Same axes as the flat ellipse, so only the open parameter range can be what keeps it.
    kit::Ellipse* open = addEllipse(db->modelSpace(), 10, 5, 0, kPi);
    s.job.m_b12_EllipseToCircle = true;
    s.job.m_d12_EllToCirc_Tolerance = 5;
    ZelConvertCurves(s.job, *db, false);
    const auto back = opsfix::reread(*db);
    EXPECT_NE(back->object(nearlyRound->handle()), nullptr);
    EXPECT_EQ(back->object(flat->handle()), nullptr);
    EXPECT_NE(back->object(open->handle()), nullptr);
    const auto circles = liveOf<kit::Circle>(back->modelSpace());
    ASSERT_EQ(circles.size(), 1u);
    // The radius is the mean of the two semi-axes, (10 + 5) / 2 = 7.5.
    EXPECT_DOUBLE_EQ(circles[0]->radius(), 7.5);
    EXPECT_TRUE(opsfix::near(circles[0]->center(), {5, 5, 0}));
    EXPECT_EQ(circles[0]->layer(), u"Walls");
}

TEST(CurveCleanUp, SplineArcsCoverTheWholeCurve)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Spline* spline = addQuarterCircle(db->modelSpace());
    s.job.m_b12_SplineToLines = true;
    // Small enough to keep arcs: each piece spans pi / 16 and rises 10 * (1 - cos(pi / 32)), about
    // 0.048, above its chord.
    s.job.m_d12_SplToLin_Tolerance = 0.001;
    ZelConvertCurves(s.job, *db, false);
    const auto back = opsfix::reread(*db);
    EXPECT_NE(back->object(spline->handle()), nullptr);  // the spline stays
    const auto arcs = liveOf<kit::Arc>(back->modelSpace());
    // Each arc uses two of the sixteen steps along the curve, with the step between them as its
    // middle point, so 16 / 2 = 8.
    ASSERT_EQ(arcs.size(), 8u);
    EXPECT_TRUE(liveOf<kit::Line>(back->modelSpace()).empty());
    for (size_t i = 0; i < arcs.size(); ++i) {
        // On the curve itself, at the sixteenths of its length within a sample's spacing.
        EXPECT_NEAR(arcs[i]->radius(), 10, 1e-6);
        EXPECT_TRUE(opsfix::near(arcs[i]->center(), {0, 0, 0}, 1e-6));
        // The limit is in radians, about 0.15 along a radius of 10. Joints may lie slightly off
        // the even division, but neighbours must share them almost exactly, as the check further
        // down demands.
        EXPECT_NEAR(arcs[i]->startAngle(), kPi / 2 * double(i) / 8, 0.015) << i;
        EXPECT_NEAR(arcs[i]->endAngle(), kPi / 2 * double(i + 1) / 8, 0.015) << i;
        if (i > 0)
            EXPECT_NEAR(arcs[i]->startAngle(), arcs[i - 1]->endAngle(), 1e-9) << i;
        EXPECT_EQ(arcs[i]->layer(), u"Walls");
        EXPECT_EQ(arcs[i]->colorIndex(), 3);
    }
    // The last arc ends where the spline ends.
    EXPECT_TRUE(opsfix::near(arcPoint(arcs.back(), arcs.back()->endAngle()), {0, 10, 0}, 1e-6));
}

TEST(CurveCleanUp, StraightOrFlatSplinesGetLinesFromStartToEnd)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // Evenly spaced control points make x = 16t, so sixteen equal steps are 1 long each and the
    // eighth line ends at x = 8.
    addSpline(db->modelSpace(), 3, {{0, 0, 0}, {16.0 / 3, 0, 0}, {32.0 / 3, 0, 0}, {16, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    addQuarterCircle(db->modelSpace());
    s.job.m_b12_SplineToLines = true;
    s.job.m_d12_SplToLin_Tolerance = 50;  // the quarter circle's pieces count as straight
    ZelConvertCurves(s.job, *db, false);
    const auto back = opsfix::reread(*db);
    const auto lines = liveOf<kit::Line>(back->modelSpace());
    ASSERT_EQ(lines.size(), 32u);
    for (size_t i = 1; i < 16; ++i)
        EXPECT_TRUE(opsfix::near(lines[i]->startPoint(), lines[i - 1]->endPoint(), 1e-9)) << i;
    EXPECT_TRUE(opsfix::near(lines[0]->startPoint(), {0, 0, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(lines[7]->endPoint(), {8, 0, 0}, 1e-6));
    EXPECT_TRUE(opsfix::near(lines[15]->endPoint(), {16, 0, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(lines[16]->startPoint(), {10, 0, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(lines[31]->endPoint(), {0, 10, 0}, 1e-9));
    EXPECT_TRUE(liveOf<kit::Arc>(back->modelSpace()).empty());
}
