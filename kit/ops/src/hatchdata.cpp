#include "hatchdata.h"

#include <algorithm>

#include "conic.h"
#include "tagutil.h"
#include "transform_impl.h"

namespace kit::ops_detail {

HatchGeom readHatch(const Hatch* h)
{
    HatchGeom g;
    g.normal = h->normal();
    g.elevation = h->elevation();
    int b, e;
    h->segment("AcDbHatch", b, e);
    const TagList& t = h->groups();
    auto pt = [&](int i) { return Point2d{t.toDouble(i), i + 1 < e ? t.toDouble(i + 1) : 0.0}; };
    HatchEdge* edge = nullptr;
    PatternLine* line = nullptr;
    walkHatch(t, b, e, [&](HatchRole role, int i) {
        switch (role) {
        case HatchRole::LoopBegin: {
            HatchLoop l;
            l.flags = int(t.toInt(i));
            l.polyline = l.flags & 2;
            if (l.polyline) {
                const int c = t.find(73, i, std::min(e, i + 4));
                l.closed = c < 0 || t.toInt(c) != 0;
            }
            g.loops.push_back(std::move(l));
            edge = nullptr;
            break;
        }
        case HatchRole::EdgeBegin:
            if (g.loops.empty())
                break;
            g.loops.back().edges.emplace_back();
            edge = &g.loops.back().edges.back();
            edge->type = int(t.toInt(i));
            if (edge->type == 4) {
                for (int k = i + 1; k < e && t.code(k) != 72 && t.code(k) != 92 && t.code(k) != 97; ++k) {
                    if (t.code(k) == 94)
                        edge->degree = int(t.toInt(k));
                    else if (t.code(k) == 40)
                        edge->knots.push_back(t.toDouble(k));
                    else if (t.code(k) == 42)
                        edge->weights.push_back(t.toDouble(k));
                }
            }
            if (edge->type == 2 || edge->type == 3) {
                for (int k = i + 1; k < e && t.code(k) != 72 && t.code(k) != 92 && t.code(k) != 97; ++k)
                    if (t.code(k) == 73)
                        edge->ccw = t.toInt(k) != 0;
            }
            break;
        case HatchRole::Point:
            if (line) {
                line->base = pt(i);
            } else if (!g.loops.empty() && g.loops.back().polyline) {
                HatchLoop::Vertex v;
                v.p = pt(i);
                if (i + 2 < e && t.code(i + 2) == 42)
                    v.bulge = t.toDouble(i + 2);
                g.loops.back().vertices.push_back(v);
            } else if (edge) {
                if (edge->type == 1)
                    (t.code(i) == 10 ? edge->a : edge->b) = pt(i);
                else if (edge->type == 4) {
                    (t.code(i) == 10 ? edge->points : edge->fit).push_back(pt(i));
                } else
                    edge->a = pt(i);
            }
            break;
        case HatchRole::Vector:
            if (line)
                line->offset = pt(i);
            else if (edge && edge->type == 3)
                edge->b = pt(i);
            break;
        case HatchRole::Length:
            if (edge)
                edge->radius = t.toDouble(i);
            break;
        case HatchRole::Angle:
        case HatchRole::Param:
            if (edge)
                (t.code(i) == 50 ? edge->start : edge->end) = t.toDouble(i) * kDegToRad;
            break;
        case HatchRole::LineAngle:
            g.lines.emplace_back();
            line = &g.lines.back();
            line->angle = t.toDouble(i) * kDegToRad;
            break;
        case HatchRole::Dash:
            if (line)
                line->dashes.push_back(t.toDouble(i));
            break;
        default:
            break;
        }
    });
    // Ellipse edges keep their ratio in 40, read as a radius above.
    for (HatchLoop& l : g.loops)
        for (HatchEdge& ed : l.edges)
            if (ed.type == 3) {
                ed.ratio = ed.radius;
                ed.radius = 0;
            }
    return g;
}

namespace {

// The groups of a circular or elliptic edge, found from its group 72 (-1: absent).
struct ConicEdge {
    int centre = -1, axis = -1, length = -1, start = -1, end = -1, ccw = -1;
};

ConicEdge findConicEdge(const TagList& t, int i, int e)
{
    ConicEdge c;
    for (int k = i + 1; k < e && t.code(k) != 72 && t.code(k) != 97 && t.code(k) != 92; ++k) {
        switch (t.code(k)) {
        case 10:
            c.centre = k + 1 < e && t.code(k + 1) == 20 ? k : -1;
            break;
        case 11:
            c.axis = k + 1 < e && t.code(k + 1) == 21 ? k : -1;
            break;
        case 40:
            c.length = k;
            break;
        case 50:
            c.start = k;
            break;
        case 51:
            c.end = k;
            break;
        case 73:
            c.ccw = k;
            break;
        default:
            break;
        }
    }
    return c;
}

// Stores a start and end (radians, end after start) as degrees with the start in [0, 360).
void writeRange(TagList& t, const ConicEdge& c, double a0, double a1)
{
    const double turns = std::floor(a0 / (2 * kPi)) * 2 * kPi;
    if (c.start >= 0)
        t.setDouble(c.start, (a0 - turns) / kDegToRad);
    if (c.end >= 0)
        t.setDouble(c.end, (a1 - turns) / kDegToRad);
}

// The groups of an edge loop of lines and ellipse arcs that follows a bulged polyline loop.
// Arcs become ellipse edges with equal axes so the map below treats every conic alike.
TagList edgeLoop(int flags, bool closed, const std::vector<HatchLoop::Vertex>& v)
{
    TagList edges;
    int count = 0;
    const size_t n = v.size();
    const size_t segs = closed ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < segs; ++i) {
        const Point2d a = v[i].p, b = v[(i + 1) % n].p;
        BulgeArc arc;
        if (arcFromBulge(a, b, v[i].bulge, arc)) {
            // Clockwise edges keep their range mirrored: t from -start down to -end.
            const bool ccw = arc.sweep > 0;
            double a0 = ccw ? arc.start : -arc.start;
            double a1 = a0 + std::fabs(arc.sweep);
            const double turns = std::floor(a0 / (2 * kPi)) * 2 * kPi;
            a0 -= turns;
            a1 -= turns;
            edges.appendInt(72, 3);
            edges.appendDouble(10, arc.centre.x);
            edges.appendDouble(20, arc.centre.y);
            edges.appendDouble(11, arc.radius);
            edges.appendDouble(21, 0.0);
            edges.appendDouble(40, 1.0);
            edges.appendDouble(50, a0 / kDegToRad);
            edges.appendDouble(51, a1 / kDegToRad);
            edges.appendInt(73, ccw ? 1 : 0);
        } else {
            if (a == b)
                continue;
            edges.appendInt(72, 1);
            edges.appendDouble(10, a.x);
            edges.appendDouble(20, a.y);
            edges.appendDouble(11, b.x);
            edges.appendDouble(21, b.y);
        }
        ++count;
    }
    TagList out;
    out.appendInt(92, flags & ~2);
    out.appendInt(93, count);
    out.append(edges);
    return out;
}

// Rewrites the boundary in the hatch's own plane for a map that scales the plane unequally:
// circular-arc edges become ellipse edges and polyline loops with bulges become edge loops.
// The shape is unchanged; only ellipses can carry it through such a map.
void ellipticBoundary(TagList& t, int b, int e)
{
    struct Edit {
        int from, to;
        TagList add;
    };
    std::vector<Edit> edits;
    int loopAt = -1, vertexEnd = -1, flags = 0;
    bool closed = true, bulged = false;
    std::vector<HatchLoop::Vertex> vertices;
    auto endLoop = [&] {
        if (loopAt >= 0 && bulged)
            edits.push_back({loopAt, vertexEnd, edgeLoop(flags, closed, vertices)});
        loopAt = -1;
    };
    walkHatch(t, b, e, [&](HatchRole role, int i) {
        switch (role) {
        case HatchRole::LoopBegin:
            endLoop();
            flags = int(t.toInt(i));
            if (flags & 2) {
                loopAt = i;
                vertexEnd = i + 1;
                const int c = t.find(73, i, std::min(e, i + 4));
                closed = c < 0 || t.toInt(c) != 0;
                bulged = false;
                vertices.clear();
            }
            break;
        case HatchRole::EdgeBegin:
            if (t.toInt(i) == 2) {
                // A circle of radius r is the ellipse with major axis (r, 0) and ratio 1; its
                // parameters are the arc's angles.
                const ConicEdge c = findConicEdge(t, i, e);
                if (c.centre < 0 || c.length < 0)
                    break;
                TagList axis;
                axis.appendDouble(11, t.toDouble(c.length));
                axis.appendDouble(21, 0.0);
                t.setInt(i, 3);
                t.setDouble(c.length, 1.0);
                edits.push_back({c.centre + 2, c.centre + 2, axis});
            }
            break;
        case HatchRole::Point:
            if (loopAt >= 0 && t.code(i) == 10) {
                HatchLoop::Vertex v;
                v.p = {t.toDouble(i), t.toDouble(i + 1)};
                vertexEnd = i + 2;
                if (vertexEnd < e && t.code(vertexEnd) == 42) {
                    v.bulge = t.toDouble(vertexEnd++);
                    bulged = bulged || v.bulge != 0.0;
                }
                vertices.push_back(v);
            }
            break;
        default:
            break;
        }
    });
    endLoop();
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        if (it->to > it->from)
            t.remove(it->from, it->to);
        t.insert(it->from, it->add);
    }
}

// Maps an ellipse edge through an unequal in-plane map: the images of two conjugate
// semi-diameters give the new axes, ratio and parameter range.
void mapEllipseEdge(TagList& t, const ConicEdge& c, const Matrix3d& ocsMap, double elev)
{
    if (c.centre < 0 || c.axis < 0)
        return;
    const double ratio = c.length >= 0 ? t.toDouble(c.length) : 1.0;
    const bool ccw = c.ccw < 0 || t.toInt(c.ccw) != 0;
    const double s = c.start >= 0 ? t.toDouble(c.start) * kDegToRad : 0.0;
    const double f = c.end >= 0 ? t.toDouble(c.end) * kDegToRad : 2 * kPi;
    // The counter-clockwise range; clockwise edges store theirs mirrored.
    double a0 = ccw ? s : -f, a1 = ccw ? f : -s;
    const bool full = std::fabs(f - s) >= 2 * kPi - 1e-9;
    if (full)
        a0 = 0, a1 = 2 * kPi;
    else if (a1 < a0)
        a1 += 2 * kPi;
    const Vector3d major{t.toDouble(c.axis), t.toDouble(c.axis + 1), 0};
    const Vector3d minor = Vector3d{-major.y, major.x, 0} * ratio;
    const Point3d centre = ocsMap.apply({t.toDouble(c.centre), t.toDouble(c.centre + 1), elev});
    const EllipseGeom g = ellipseFromConjugate(centre, ocsMap.applyVector(major), ocsMap.applyVector(minor), a0, a1);
    t.setDouble(c.centre, g.center.x);
    t.setDouble(c.centre + 1, g.center.y);
    t.setDouble(c.axis, g.major.x);
    t.setDouble(c.axis + 1, g.major.y);
    if (c.length >= 0)
        t.setDouble(c.length, g.ratio);
    if (full)
        writeRange(t, c, 0.0, 2 * kPi);
    else if (ccw)
        writeRange(t, c, g.start, g.end);
    else
        writeRange(t, c, -g.end, -g.start);
}

}  // namespace

void transformHatch(Hatch* h, const Matrix3d& m)
{
    const Vector3d n = h->normal();
    const PlaneMap pm(m, n);
    const double elev = h->elevation();
    int b, e;
    h->segment("AcDbHatch", b, e);
    TagList& t = h->groups();
    if (!pm.uniform) {
        ellipticBoundary(t, b, e);
        h->segment("AcDbHatch", b, e);
    }
    const double s = pm.inPlaneScale;
    const Point3d d0 = pm.ocsMap.applyVector({1, 0, 0});
    const double turn = std::atan2(d0.y, d0.x) / kDegToRad;
    double newElev = pm.ocsMap.apply({0, 0, elev}).z;
    // Edge groups are visited in order. Under equal scaling ellipse edges keep their
    // parameters and map their axis; otherwise each is mapped whole at its group 72.
    int conicEnd = -1;    // groups before this index belong to an ellipse edge already mapped
    bool arcCcw = true;    // the current circular-arc edge runs counter-clockwise
    bool arcFull = false;  // and is a whole circle (0 to 360 stays so)
    walkHatch(t, b, e, [&](HatchRole role, int i) {
        switch (role) {
        case HatchRole::EdgeBegin: {
            const int type = int(t.toInt(i));
            if (type == 2) {
                const ConicEdge c = findConicEdge(t, i, e);
                arcCcw = c.ccw < 0 || t.toInt(c.ccw) != 0;
                arcFull = c.start >= 0 && c.end >= 0 && std::fabs(t.toDouble(c.end) - t.toDouble(c.start)) >= 360.0 - 1e-9;
            } else if (type == 3 && !pm.uniform) {
                mapEllipseEdge(t, findConicEdge(t, i, e), pm.ocsMap, elev);
                conicEnd = i + 1;
                while (conicEnd < e && t.code(conicEnd) != 72 && t.code(conicEnd) != 97 && t.code(conicEnd) != 92)
                    ++conicEnd;
            }
            break;
        }
        case HatchRole::Point:
        case HatchRole::Seed: {
            if (i < conicEnd)
                break;
            const Point3d p = pm.ocsMap.apply({t.toDouble(i), t.toDouble(i + 1), elev});
            t.setDouble(i, p.x);
            t.setDouble(i + 1, p.y);
            break;
        }
        case HatchRole::Vector: {
            if (i < conicEnd)
                break;
            const Point3d v = pm.ocsMap.applyVector({t.toDouble(i), t.toDouble(i + 1), 0});
            t.setDouble(i, v.x);
            t.setDouble(i + 1, v.y);
            break;
        }
        case HatchRole::Length:
        case HatchRole::Dash:
        case HatchRole::PatternScale:
            t.setDouble(i, t.toDouble(i) * s);
            break;
        case HatchRole::Angle:
        case HatchRole::PatternAngle:
        case HatchRole::LineAngle: {
            if (role == HatchRole::Angle && arcFull)
                break;
            // Clockwise arcs store their angles mirrored, so they turn the other way.
            double a = t.toDouble(i) + (role == HatchRole::Angle && !arcCcw ? -turn : turn);
            while (a >= 360.0)
                a -= 360.0;
            while (a < 0.0)
                a += 360.0;
            t.setDouble(i, a);
            break;
        }
        default:
            break;
        }
    });
    // The elevation point.
    const int ep = t.find(10, b, e);
    if (ep >= 0 && ep + 2 < e && t.code(ep + 2) == 30)
        t.setDouble(ep + 2, newElev);
    setPointIf(h, 210, pm.newNormal, {0, 0, 1}, "AcDbHatch");
}

}  // namespace kit::ops_detail
