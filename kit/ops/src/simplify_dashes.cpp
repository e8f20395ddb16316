// Curves drawn with a dashed linetype cut into one entity a dash, for simplifyDrawing.
#include <cmath>

#include "conic.h"
#include "curvesample.h"
#include "kit/ops/curvepoints.h"
#include "kit/ops/entitytools.h"
#include "kit/symboltables.h"
#include "newparts.h"
#include "simplify_impl.h"
#include "tagutil.h"

namespace kit::ops_detail {

namespace {

// More dashes than this for one curve: the pattern is too fine to be meant, the curve stays.
constexpr double kMaxPieces = 100000;

// A curve as a chain of straight and circular segments: in the plane of normal at elevation
// (2D points, bulges) or in world coordinates (straight segments only).
struct Path {
    // For a closed path the first point is not repeated at the end; segmentOf wraps round to it.
    std::vector<Point3d> points;
    std::vector<double> bulges;  // per point: the segment that starts there
    bool closed = false;
    bool planar = false;
    Vector3d normal{0, 0, 1};
    double elevation = 0;
    bool restartAtVertices = false;  // the pattern starts again at every vertex

    // Four points give four segments when closed and three when open. The test for an empty list
    // keeps the unsigned size from wrapping below zero.
    std::size_t segments() const { return closed ? points.size() : (points.empty() ? 0 : points.size() - 1); }
};

// One step of a path with its length worked out once. The arc is filled in only when curved is
// true; otherwise the segment is the straight line from a to b.
struct Segment {
    Point3d a, b;
    double bulge = 0;
    BulgeArc arc;
    bool curved = false;
    double length = 0;

    // The point is found by proportion: s = 5 on a length of 10 gives t = 0.5, the middle of the
    // line or of the arc's sweep. A segment without length answers with a, which avoids dividing
    // by zero.
    Point3d at(double s) const  // s: distance from a
    {
        if (length <= 0)
            return a;
        const double t = s / length;
        if (!curved)
            return a + (b - a) * t;
        const double angle = arc.start + arc.sweep * t;
        return {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle), a.z};
    }
    // The bulge of the part of the segment from s0 to s1.
    double bulgeOf(double s0, double s1) const
    {
        // A bulge is the tangent of a quarter of the sweep, so a part needs its own value: half of
        // a semicircle (bulge 1) gets tan(pi / 8), about 0.414.
        return curved && length > 0 ? std::tan(arc.sweep * (s1 - s0) / length / 4.0) : 0.0;
    }
};

// A bulge that arcFromBulge can't turn into an arc falls back to a straight segment. Planar
// lengths leave z out, as all points share the elevation.
Segment segmentOf(const Path& path, std::size_t i)
{
    Segment s;
    s.a = path.points[i];
    s.b = path.points[(i + 1) % path.points.size()];
    s.bulge = path.planar ? path.bulges[i] : 0.0;
    if (s.bulge != 0.0 && arcFromBulge({s.a.x, s.a.y}, {s.b.x, s.b.y}, s.bulge, s.arc)) {
        s.curved = true;
        s.length = s.arc.radius * std::fabs(s.arc.sweep);
    } else {
        s.length = path.planar ? std::hypot(s.b.x - s.a.x, s.b.y - s.a.y) : length(s.b - s.a);
    }
    return s;
}

// Fills path, which must come in fresh because some branches append to it. On false it may be
// partly filled and must not be used.
bool pathOf(const Entity* e, Path& path)
{
    if (auto* l = cast<Line>(e)) {
        // A line keeps the defaults, not planar and open, so its points stay in world coordinates
        // and need no bulges.
        path.points = {l->startPoint(), l->endPoint()};
        return true;
    }
    if (auto* a = cast<Arc>(e)) {
        const double r = a->radius();
        double sweep = a->endAngle() - a->startAngle();
        // An arc may run through angle zero: from 350 to 10 degrees the difference is -340, and
        // one turn makes it 20. Equal angles become a full turn.
        while (sweep <= 0)
            sweep += 2 * kPi;
        const Point3d c = a->center();
        auto at = [&](double t) { return Point3d{c.x + r * std::cos(t), c.y + r * std::sin(t), c.z}; };
        // Two halves, so that no bulge is near infinite.
        path.points = {at(a->startAngle()), at(a->startAngle() + sweep / 2), at(a->startAngle() + sweep)};
        // Each half sweeps sweep / 2, a quarter of which is sweep / 8. Even a full turn gives a
        // bulge of only 1.
        path.bulges = {std::tan(sweep / 8), std::tan(sweep / 8), 0};
        path.planar = true;
        path.normal = a->normal();
        path.elevation = c.z;
        return r > 0;
    }
    if (auto* c = cast<Circle>(e)) {
        const double r = c->radius();
        const Point3d m = c->center();
        // Two semicircles, each of bulge 1, run counterclockwise from angle zero, which is where
        // the dash pattern begins.
        path.points = {{m.x + r, m.y, m.z}, {m.x - r, m.y, m.z}};
        path.bulges = {1.0, 1.0};
        path.closed = true;
        path.planar = true;
        path.normal = c->normal();
        path.elevation = m.z;
        return r > 0;
    }
    if (auto* p = cast<Polyline>(e)) {
        const double z = p->elevation();
        for (const Polyline::Vertex& v : p->vertices()) {
            path.points.push_back({v.point.x, v.point.y, z});
            path.bulges.push_back(v.bulge);
        }
        path.closed = p->isClosed();
        path.planar = true;
        path.normal = p->normal();
        path.elevation = z;
        path.restartAtVertices = !p->hasPlinegen();
        return path.points.size() >= 2;
    }
    if (e->isKindOf<Polyline2d>() || e->isKindOf<Polyline3d>()) {
        const bool planar = e->isKindOf<Polyline2d>();
        // Erased vertices and those with flag 16 are left out, so the neighbours on either side
        // are joined directly.
        for (const Entity* s : e->subEntities())
            if (auto* v = cast<Vertex>(s); v && !v->isErased() && !(v->flags() & 16)) {
                path.points.push_back(v->position());
                path.bulges.push_back(planar ? v->getDouble(42) : 0.0);
            }
        path.closed = e->getInt(70) & 1;
        path.planar = planar;
        if (planar) {
            const auto* p2 = static_cast<const Polyline2d*>(e);
            path.normal = p2->normal();
            path.elevation = p2->elevation();
            // The vertices' own z is replaced, so that the points agree with the elevation used
            // for the pieces.
            for (Point3d& q : path.points)
                q.z = path.elevation;
            path.restartAtVertices = !(p2->flags() & 128);
        }
        return path.points.size() >= 2;
    }
    if (auto* el = cast<Ellipse>(e)) {
        const Vector3d major = el->majorAxis();
        // The cross product gives only the direction across the major axis; the length comes from
        // the major axis times the ratio.
        const Vector3d minor = normalized(cross(normalized(el->normal()), major)) * (length(major) * el->radiusRatio());
        double a = el->startParam(), b = el->endParam();
        if (el->isClosed())
            a = 0, b = 2 * kPi;
        if (b < a)
            b += 2 * kPi;
        // The samples form a chain of straight segments that is not planar, and the pattern runs
        // on through them without a restart.
        path.points = sampleEllipse(el->center(), major, minor, a, b);
        return path.points.size() >= 2;
    }
    if (auto* s = cast<Spline>(e)) {
        path.points = splinePoints(s);
        return path.points.size() >= 2;
    }
    return false;
}

// Cuts a path into its dashes, appending the pieces to owner.
class Cutter {
public:
    // Keeps a reference to path, which must outlive the cutter.
    Cutter(const Entity* from, const Path& path, BlockTableRecord* owner) : m_from(from), m_path(path), m_owner(owner) {}

    // Walks segments [first, last) with the pattern from its start.
    void walk(const std::vector<Segment>& segs, std::size_t first, std::size_t last, const std::vector<double>& pattern)
    {
        std::size_t seg = first;
        double segStart = 0;  // distance of segs[seg].a from the start of the walk
        double pos = 0;
        double total = 0;
        for (std::size_t i = first; i < last; ++i)
            total += segs[i].length;
        std::size_t k = 0;
        // Pattern {5, -2} over a total of 12 draws 0 to 5, skips to 7 and draws 7 to 12. A dot
        // does not advance pos, so the pattern needs at least one entry with length or the loop
        // would not end.
        while (pos < total) {
            const double d = pattern[k];
            const double end = std::min(total, pos + std::fabs(d));
            // A position exactly on a join belongs to the following segment, so a dash doesn't
            // begin with an empty bit of the one before. The last segment is never passed.
            while (seg + 1 < last && segStart + segs[seg].length <= pos) {
                segStart += segs[seg].length;
                ++seg;
            }
            if (d > 0)
                piece(segs, seg, segStart, last, pos, end);
            else if (d == 0)
                dot(segs[seg].at(pos - segStart));
            pos = end;
            k = (k + 1) % pattern.size();
        }
    }

private:
    Point3d toWorld(const Point3d& p) const
    {
        return m_path.planar ? ocsToWcs({p.x, p.y, m_path.elevation}, m_path.normal) : p;
    }

    void add(Entity* e)
    {
        // The pieces land in the space that is still being walked; with a dashed linetype of their
        // own or from the layer they would be cut again.
        e->setLinetype(QStringLiteral("Continuous"));
        m_owner->appendEntity(e);
    }

    void dot(const Point3d& p) { add(newPoint(m_from, toWorld(p))); }

    // The dash from s0 to s1 (distances from the walk's start), beginning in segment seg.
    void piece(const std::vector<Segment>& segs, std::size_t seg, double segStart, std::size_t last, double s0, double s1)
    {
        m_points.clear();
        m_bulges.clear();
        double from = s0;
        // Each turn stores a start point and the bulge of the stretch covered, then goes on at the
        // next join. With segments of 4 and 6, a dash from 3 to 7 gives points at 3, 4 and 7.
        for (;;) {
            const Segment& s = segs[seg];
            const double segEnd = segStart + s.length;
            const double to = std::min(s1, segEnd);
            m_points.push_back(s.at(from - segStart));
            m_bulges.push_back(s.bulgeOf(from - segStart, to - segStart));
            if (s1 <= segEnd || seg + 1 >= last) {
                m_points.push_back(s.at(to - segStart));
                m_bulges.push_back(0);
                break;
            }
            from = segEnd;
            segStart = segEnd;
            ++seg;
        }
        // Two points mean the dash stayed within one segment, so a simple entity will do instead
        // of a polyline.
        if (m_points.size() == 2) {
            if (m_path.planar) {
                std::vector<Entity*> parts;
                segmentParts(m_from, m_points[0], m_points[1], m_bulges[0], m_path.normal, 0.0, parts);
                for (Entity* p : parts)
                    add(p);
            } else if (!(m_points[0] == m_points[1])) {
                add(newLine(m_from, m_points[0], m_points[1]));
            }
            return;
        }
        if (!m_path.planar) {
            add(newPolyline3d(m_from, m_points, false));
            return;
        }
        auto* p = m_from->database()->create<Polyline>();
        copyCommonProperties(p, m_from);
        std::vector<Polyline::Vertex> v(m_points.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = {{m_points[i].x, m_points[i].y}, 0, 0, m_bulges[i]};
        p->setVertices(v);
        // Elevation and normal are written only where they differ from zero and the Z axis.
        if (m_path.elevation != 0)
            p->setElevation(m_path.elevation);
        if (!(cleanNormal(m_path.normal) == Vector3d{0, 0, 1}))
            p->setPoint(210, m_path.normal, "AcDbPolyline");
        add(p);
    }

    const Entity* m_from;
    const Path& m_path;
    BlockTableRecord* m_owner;
    std::vector<Point3d> m_points;
    std::vector<double> m_bulges;
};

}  // namespace

// Linetypes, layers and scale are read once here; later changes to the tables are not seen by
// split.
DashSplitter::DashSplitter(const Database& db)
{
    for (SymbolTableRecord* r : db.linetypeTable()->records()) {
        auto* lt = cast<LinetypeTableRecord>(r);
        if (!lt || lt->isErased())
            continue;
        std::vector<double> pattern;
        bool dashed = false;
        for (const LinetypeTableRecord::Dash& d : lt->dashes()) {
            pattern.push_back(d.length);
            // A pattern of positive lengths alone has no gap or dot, so it counts as continuous
            // and is not stored.
            dashed = dashed || d.length <= 0;
        }
        double length = 0;
        for (double d : pattern)
            length += std::fabs(d);
        // A pattern of dots alone has no length and could not move the walk forward.
        if (dashed && length > 0)
            m_patterns.insert(lt->name().toCaseFolded(), std::move(pattern));
    }
    for (SymbolTableRecord* r : db.layerTable()->records())
        if (auto* layer = cast<LayerTableRecord>(r); layer && !layer->isErased())
            m_layerLinetypes.insert(layer->name().toCaseFolded(), layer->linetypeName().toCaseFolded());
    if (db.header().has(QStringLiteral("$LTSCALE")))
        m_scale = db.header().getDouble(QStringLiteral("$LTSCALE"));
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(m_scale > 0))
        m_scale = 1.0;
}

const std::vector<double>* DashSplitter::patternOf(const Entity* e) const
{
    QString name = e->linetype().toCaseFolded();
    if (name.isEmpty() || name == u"bylayer")
        name = m_layerLinetypes.value(e->layer().toCaseFolded());
    const auto it = m_patterns.constFind(name);
    // A linetype without a stored pattern gives null, and split then leaves the curve alone. The
    // pointer leads into m_patterns, which is not changed after construction.
    return it == m_patterns.constEnd() ? nullptr : &*it;
}

// All the tests come before the first piece is appended, so a false return leaves the drawing
// unchanged.
bool DashSplitter::split(Entity* e, BlockTableRecord* owner)
{
    if (!e->isKindOf<Curve>() || !e->isVisible())
        return false;
    const std::vector<double>* base = patternOf(e);
    if (!base)
        return false;
    Path path;
    if (!pathOf(e, path))
        return false;
    if (path.planar)
        path.bulges.resize(path.points.size(), 0.0);
    double scale = m_scale * e->linetypeScale();
    if (!(scale > 0))
        scale = m_scale;
    // A copy is scaled, since the stored pattern serves other entities with other scales.
    std::vector<double> pattern(*base);
    double patternLength = 0;
    for (double& d : pattern) {
        d *= scale;
        patternLength += std::fabs(d);
    }
    std::vector<Segment> segs;
    segs.reserve(path.segments());
    double total = 0;
    for (std::size_t i = 0; i < path.segments(); ++i) {
        segs.push_back(segmentOf(path, i));
        total += segs.back().length;
    }
    // A curve no longer than one pattern stays whole. The estimate counts gaps too: a length of
    // 1000 with a two-entry pattern of length 0.01 gives 200000, over the limit.
    if (!(patternLength > 0) || !(total > patternLength) ||
        total / patternLength * double(pattern.size()) > kMaxPieces)
        return false;
    Cutter cutter(e, path, owner);
    if (path.restartAtVertices) {
        for (std::size_t i = 0; i < segs.size(); ++i) {
            if (segs[i].length <= 0)
                continue;
            // With {5, -2}, a segment of 12 is cut into two dashes, while one of 6 gets the
            // single-entry pattern {6} and comes out as one piece.
            if (segs[i].length > patternLength)
                cutter.walk(segs, i, i + 1, pattern);
            else
                cutter.walk(segs, i, i + 1, {segs[i].length});  // too short for the pattern: whole
        }
    } else {
        cutter.walk(segs, 0, segs.size(), pattern);
    }
    // The source goes last because the cutter copies its properties into every piece.
    e->erase();
    return true;
}

}  // namespace kit::ops_detail
