// transformBy on hatch boundaries: circular arcs, ellipse edges and bulged polyline loops under
// unequal scaling, shear and mirroring. Points at fixed fractions of every edge's parameter
// range must land where the matrix puts the original points (affine maps keep the parameter
// of a conic's point).
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <functional>
#include <numbers>

#include "kit/angles.h"
#include "kit/ops/transform.h"
#include "ops_fixture.h"
#include "test_env.h"

using namespace kit;
using namespace opsfix;

namespace {

constexpr double kPi = std::numbers::pi;

// Appends an edge loop with ellipse edges (centre, major axis end, ratio, parameters in
// degrees, counter-clockwise flag), which Hatch::appendLoop does not write.
struct EllipseEdge {
    Point2d centre, major;
    double ratio, start, end;
    bool ccw;
};

void appendEllipseLoop(Hatch* h, const std::vector<EllipseEdge>& edges)
{
    h->appendLoop(Hatch::Loop{0, true, {}, {}});  // an empty edge loop, filled below
    int b, e;
    h->segment("AcDbHatch", b, e);
    TagList& t = h->groups();
    int at = t.find(75, t.find(91, b, e), e);
    int count = -1;
    for (int i = at - 1; i > b; --i)
        if (t.code(i) == 93) {
            count = i;
            break;
        }
    ASSERT_GE(count, 0);
    t.setInt(count, int64_t(edges.size()));
    TagList add;
    for (const EllipseEdge& ed : edges) {
        add.appendInt(72, 3);
        add.appendDouble(10, ed.centre.x);
        add.appendDouble(20, ed.centre.y);
        add.appendDouble(11, ed.major.x);
        add.appendDouble(21, ed.major.y);
        add.appendDouble(40, ed.ratio);
        add.appendDouble(50, ed.start);
        add.appendDouble(51, ed.end);
        add.appendInt(73, ed.ccw ? 1 : 0);
    }
    t.insert(count + 1, add);
}

Hatch* newHatch(BlockTableRecord* ms)
{
    auto* h = newEntity<Hatch>(ms->database());
    h->initNew();
    h->setPoint(10, {0, 0, 1.5}, "AcDbHatch");
    ms->appendEntity(h);
    return h;
}

Hatch::Edge arcEdge(Point2d c, double r, double a0, double a1, bool ccw)
{
    Hatch::Edge ed;
    ed.type = Hatch::Edge::CircularArc;
    ed.center = c;
    ed.radius = r;
    ed.startAngle = a0;
    ed.endAngle = a1;
    ed.ccw = ccw;
    return ed;
}

Hatch::Edge lineEdge(Point2d a, Point2d b)
{
    Hatch::Edge ed;
    ed.start = a;
    ed.end = b;
    return ed;
}

Hatch* arcHatch(BlockTableRecord* ms)
{
    Hatch* h = newHatch(ms);
    // A slot: a counter-clockwise arc on the right, a clockwise one on the left.
    h->appendLoop(Hatch::Loop{1, true, {},
                              {lineEdge({0, 0}, {4, 0}), arcEdge({4, 1}, 1, -kPi / 2, kPi / 2, true),
                               lineEdge({4, 2}, {0, 2}), arcEdge({0, 1}, 1, 3 * kPi / 2, kPi / 2, false)}});
    h->appendLoop(Hatch::Loop{0, true, {}, {arcEdge({2, 1}, 0.5, 0, 2 * kPi, true)}});
    return h;
}

Hatch* ellipseHatch(BlockTableRecord* ms)
{
    Hatch* h = newHatch(ms);
    appendEllipseLoop(h, {{{2, 1}, {3, 1}, 0.4, 30, 250, true}, {{1, -1}, {0, 2}, 0.5, 40, 300, false}});
    appendEllipseLoop(h, {{{5, 5}, {-1, 2}, 0.3, 0, 360, false}});
    return h;
}

Hatch* bulgeHatch(BlockTableRecord* ms)
{
    Hatch* h = newHatch(ms);
    Hatch::Loop outer;
    outer.flags = 2 | 1;
    outer.vertices = {{{0, 0}, 0, 0, 0.5}, {{6, 0}, 0, 0, 0}, {{6, 4}, 0, 0, -1.7}, {{0, 4}, 0, 0, 0}};
    h->appendLoop(outer);
    Hatch::Loop square;  // no bulges: stays a polyline loop
    square.flags = 2;
    square.vertices = {{{2, 1}, 0, 0, 0}, {{3, 1}, 0, 0, 0}, {{3, 2}, 0, 0, 0}};
    h->appendLoop(square);
    return h;
}

// A whole circle or ellipse edge in world coordinates: centre + M cos t + V sin t. Its start
// point is free, so it is compared as a curve.
struct FullConic {
    Point3d c;
    Vector3d M, V;
};

// Points of every edge at fixed fractions of its traversal, in world coordinates; whole
// circles and ellipses go to `full`.
std::vector<Point3d> boundarySamples(const Hatch* h, std::vector<FullConic>* full = nullptr)
{
    static const double kFractions[] = {0.0, 0.2, 0.5, 0.75, 1.0};
    const Vector3d n = h->normal();
    const double z = h->elevation();
    std::vector<Point3d> out;
    auto add = [&](double x, double y) { out.push_back(ocsToWcs({x, y, z}, n)); };
    for (const Hatch::Loop& l : h->loops()) {
        const size_t cnt = l.vertices.size();
        for (size_t i = 0; i < cnt; ++i) {
            const auto& a = l.vertices[i];
            const auto& b = l.vertices[(i + 1) % cnt];
            const double dx = b.point.x - a.point.x, dy = b.point.y - a.point.y;
            const double sweep = 4 * std::atan(a.bulge), chord = std::hypot(dx, dy);
            // Centre from the chord middle along its left normal; radius from the half chord.
            const double d = a.bulge == 0 ? 0 : chord / 2 / std::tan(sweep / 2);
            const Point2d c{(a.point.x + b.point.x) / 2 - dy / chord * d, (a.point.y + b.point.y) / 2 + dx / chord * d};
            const double a0 = std::atan2(a.point.y - c.y, a.point.x - c.x), r = std::hypot(a.point.x - c.x, a.point.y - c.y);
            for (double u : kFractions) {
                if (a.bulge == 0)
                    add(a.point.x + u * dx, a.point.y + u * dy);
                else
                    add(c.x + r * std::cos(a0 + u * sweep), c.y + r * std::sin(a0 + u * sweep));
            }
        }
        for (const Hatch::Edge& ed : l.edges) {
            if (ed.type == Hatch::Edge::Line) {
                for (double u : kFractions)
                    add(ed.start.x + u * (ed.end.x - ed.start.x), ed.start.y + u * (ed.end.y - ed.start.y));
                continue;
            }
            Point2d M{ed.radius, 0}, V{0, ed.radius};
            if (ed.type == Hatch::Edge::EllipticArc) {
                M = ed.end;
                V = {-M.y * ed.radius, M.x * ed.radius};
            }
            if (std::fabs(ed.endAngle - ed.startAngle) >= 2 * kPi - 1e-9) {
                if (full) {
                    const Point3d o = ocsToWcs({0, 0, 0}, n);
                    full->push_back({ocsToWcs({ed.center.x, ed.center.y, z}, n), ocsToWcs({M.x, M.y, 0}, n) - o,
                                     ocsToWcs({V.x, V.y, 0}, n) - o});
                }
                continue;
            }
            // Clockwise edges store their range mirrored: they run from -start down to -end.
            double len = ed.endAngle - ed.startAngle;
            if (len < 0)
                len += 2 * kPi;
            const double t0 = ed.ccw ? ed.startAngle : -ed.startAngle;
            for (double u : kFractions) {
                const double t = ed.ccw ? t0 + u * len : t0 - u * len;
                add(ed.center.x + M.x * std::cos(t) + V.x * std::sin(t), ed.center.y + M.y * std::cos(t) + V.y * std::sin(t));
            }
        }
    }
    return out;
}

struct Case {
    const char* name;
    Matrix3d m;
    bool uniform;
};

std::vector<Case> cases()
{
    return {
        {"scale x", Matrix3d::scaling(2, 1, 1), false},
        {"rotation and unequal scale", Matrix3d::rotation(kPi / 5) * Matrix3d::scaling(1, 2.5, 1) * Matrix3d::rotation(0.4),
         false},
        {"mirror", Matrix3d::mirroring({1, 0, 0}, {1, 0, 0}), true},
        {"mirror and unequal scale", Matrix3d::mirroring({1, 0, 0}, {1, 1, 0}) * Matrix3d::scaling(1, 2, 1, {0, 1, 0}),
         false},
        {"uniform scale and rotation", Matrix3d::rotation(0.9, {0, 0, 1}, {1, 1, 0}) * Matrix3d::scaling(2), true},
    };
}

using Maker = Hatch* (*)(BlockTableRecord*);
struct Kind {
    const char* name;
    Maker make;
};
const Kind kHatches[] = {{"arcs", arcHatch}, {"ellipses", ellipseHatch}, {"bulges", bulgeHatch}};

TEST(HatchTransform, BoundaryPointsFollowTheMatrix)
{
    auto db = emptyDrawing();
    for (const Case& c : cases()) {
        for (const Kind& k : kHatches) {
            SCOPED_TRACE(std::string(k.name) + " / " + c.name);
            Hatch* h = k.make(db->modelSpace());
            std::vector<FullConic> fullBefore, fullAfter;
            std::vector<Point3d> want = boundarySamples(h, &fullBefore);
            for (Point3d& p : want)
                p = c.m.apply(p);
            const std::vector<Hatch::Loop> before = h->loops();
            ASSERT_EQ(transformBy(h, c.m), OpStatus::Ok);
            const std::vector<Point3d> got = boundarySamples(h, &fullAfter);
            ASSERT_EQ(got.size(), want.size());
            // Images of points of a whole conic lie on its new curve.
            ASSERT_EQ(fullAfter.size(), fullBefore.size());
            for (size_t f = 0; f < fullAfter.size(); ++f) {
                const FullConic& o = fullBefore[f];
                const FullConic& q = fullAfter[f];
                const double mm = dot(q.M, q.M), mv = dot(q.M, q.V), vv = dot(q.V, q.V), det = mm * vv - mv * mv;
                ASSERT_GT(det, 0);
                for (double t : {0.0, 1.0, 2.5, 4.0}) {
                    const Vector3d d = c.m.apply(o.c + o.M * std::cos(t) + o.V * std::sin(t)) - q.c;
                    const double x = (vv * dot(q.M, d) - mv * dot(q.V, d)) / det;
                    const double y = (mm * dot(q.V, d) - mv * dot(q.M, d)) / det;
                    EXPECT_NEAR(length(d - q.M * x - q.V * y), 0.0, 1e-9);
                    EXPECT_NEAR(x * x + y * y, 1.0, 1e-9);
                }
            }
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(near(got[i], want[i], 1e-9)) << "sample " << i << ": " << got[i].x << ", " << got[i].y
                                                         << ", " << got[i].z << " instead of " << want[i].x << ", "
                                                         << want[i].y << ", " << want[i].z;
            // Circles stay circles under equal scaling; otherwise arcs become ellipse edges and
            // only loops with bulges stop being polylines.
            const std::vector<Hatch::Loop> after = h->loops();
            ASSERT_EQ(after.size(), before.size());
            for (size_t l = 0; l < after.size(); ++l) {
                bool bulged = false;
                for (const auto& v : before[l].vertices)
                    bulged = bulged || v.bulge != 0;
                EXPECT_EQ(after[l].isPolyline(), before[l].isPolyline() && (c.uniform || !bulged));
                for (const Hatch::Edge& ed : after[l].edges) {
                    if (c.uniform && k.make == arcHatch) {
                        EXPECT_NE(ed.type, int(Hatch::Edge::EllipticArc));
                    } else if (!c.uniform) {
                        EXPECT_NE(ed.type, int(Hatch::Edge::CircularArc));
                    }
                }
            }
        }
    }
    const QString out = QDir(testenv::testDir()).filePath(QStringLiteral("hatches.dxf"));
    db->save(out, SaveType::DXF, db->version());
    QString report;
    EXPECT_EQ(ezdxfCheck(out, &report), 0) << report.toStdString();
}

}  // namespace
