// Explode of hatches: the boundary as lines, arcs, ellipses and splines (as 3D polylines),
// and the pattern lines clipped to the boundary.
#include <algorithm>

#include "conic.h"
#include "curvesample.h"
#include "explode_impl.h"
#include "hatchdata.h"
#include "newparts.h"
#include "tagutil.h"

namespace kit::ops_detail {

namespace {

// No more pattern segments than this per hatch (a tiny pattern scale must not run away).
constexpr size_t kMaxPatternParts = 200000;

struct Seg {
    Point2d a, b;
};

void addPolygon(std::vector<Seg>& segs, const std::vector<Point3d>& pts)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        segs.push_back({{pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y}});
}

std::vector<Point3d> bulgePoints(const Point2d& a, const Point2d& b, double bulge)
{
    if (bulge == 0.0)
        return {{a.x, a.y, 0}, {b.x, b.y, 0}};
    BulgeArc arc;
    if (!arcFromBulge(a, b, bulge, arc))
        return {};
    const double r = arc.radius;
    return sampleEllipse({arc.centre.x, arc.centre.y, 0}, {r, 0, 0}, {0, r, 0}, arc.start, arc.start + arc.sweep,
                         0.0872664626);
}

}  // namespace

OpStatus explodeHatch(const Hatch* h, std::vector<Entity*>& parts, std::size_t* boundaryParts)
{
    const std::size_t first = parts.size();
    const HatchGeom g = readHatch(h);
    const Vector3d n = g.normal;
    const double z = g.elevation;
    Vector3d ax, ay;
    ocsAxes(n, ax, ay);
    std::vector<Seg> segs;  // the boundary as straight pieces, for clipping
    for (const HatchLoop& l : g.loops) {
        const size_t cnt = l.vertices.size();
        const size_t nseg = l.closed ? cnt : (cnt ? cnt - 1 : 0);
        for (size_t i = 0; i < nseg; ++i) {
            const auto& a = l.vertices[i];
            const auto& b = l.vertices[(i + 1) % cnt];
            segmentParts(h, {a.p.x, a.p.y, z}, {b.p.x, b.p.y, z}, a.bulge, n, 0.0, parts);
            addPolygon(segs, bulgePoints(a.p, b.p, a.bulge));
        }
        for (const HatchEdge& ed : l.edges) {
            switch (ed.type) {
            case 1:
                if (!(ed.a == ed.b))
                    parts.push_back(newLine(h, ocsToWcs({ed.a.x, ed.a.y, z}, n), ocsToWcs({ed.b.x, ed.b.y, z}, n)));
                segs.push_back({ed.a, ed.b});
                break;
            case 2:
            case 3: {
                double a0 = ed.ccw ? ed.start : -ed.end, a1 = ed.ccw ? ed.end : -ed.start;
                if (std::fabs(ed.end - ed.start) >= 2 * kPi - 1e-9)
                    a0 = 0, a1 = 2 * kPi;
                if (a1 < a0)
                    a1 += 2 * kPi;
                const Point3d c{ed.a.x, ed.a.y, z};
                Vector3d u, v;
                if (ed.type == 2) {
                    parts.push_back(newArc(h, c, ed.radius, a0, a1, n));
                    u = {ed.radius, 0, 0};
                    v = {0, ed.radius, 0};
                } else {
                    u = {ed.b.x, ed.b.y, 0};
                    v = Vector3d{-ed.b.y, ed.b.x, 0} * ed.ratio;
                    parts.push_back(newEllipse(h, ocsToWcs(c, n), ax * u.x + ay * u.y, n, ed.ratio, a0, a1));
                }
                addPolygon(segs, sampleEllipse({c.x, c.y, 0}, u, v, a0, a1));
                break;
            }
            case 4: {
                std::vector<Point3d> ctrl;
                for (const Point2d& p : ed.points.empty() ? ed.fit : ed.points)
                    ctrl.push_back({p.x, p.y, 0});
                std::vector<Point3d> pts = ed.points.empty() ? ctrl : sampleSpline(ctrl, ed.knots, ed.weights, ed.degree);
                addPolygon(segs, pts);
                for (Point3d& p : pts)
                    p = ocsToWcs({p.x, p.y, z}, n);
                if (pts.size() >= 2)
                    parts.push_back(newPolyline3d(h, pts, false));
                break;
            }
            default:
                break;
            }
        }
    }
    if (boundaryParts)
        *boundaryParts = parts.size() - first;
    if (h->isSolidFill() || segs.empty())
        return OpStatus::Ok;
    // Pattern lines: each family is a set of parallel lines through base + k * offset.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Seg& s : segs)
        for (const Point2d& p : {s.a, s.b}) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    const size_t limit = parts.size() + kMaxPatternParts;
    std::vector<double> cuts;
    for (const PatternLine& pl : g.lines) {
        const Point2d d{std::cos(pl.angle), std::sin(pl.angle)};
        const Point2d nn{-d.y, d.x};
        const double step = pl.offset.x * nn.x + pl.offset.y * nn.y;
        if (std::fabs(step) < 1e-12)
            continue;
        const double base = pl.base.x * nn.x + pl.base.y * nn.y;
        double lo = 1e300, hi = -1e300;
        for (const Point2d& c : {Point2d{minX, minY}, Point2d{maxX, minY}, Point2d{minX, maxY}, Point2d{maxX, maxY}}) {
            const double s = c.x * nn.x + c.y * nn.y;
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
        double k0 = std::ceil((lo - base) / step), k1 = std::floor((hi - base) / step);
        if (k0 > k1)
            std::swap(k0, k1);
        if (k1 - k0 > double(kMaxPatternParts))
            continue;
        double patternLen = 0;
        for (double dash : pl.dashes)
            patternLen += std::fabs(dash);
        for (double k = k0; k <= k1 && parts.size() < limit; k += 1) {
            const Point2d o{pl.base.x + k * pl.offset.x, pl.base.y + k * pl.offset.y};
            // Crossings of the line o + t d with the boundary.
            cuts.clear();
            for (const Seg& s : segs) {
                const double ea = (s.a.x - o.x) * nn.x + (s.a.y - o.y) * nn.y;
                const double eb = (s.b.x - o.x) * nn.x + (s.b.y - o.y) * nn.y;
                if ((ea > 0) == (eb > 0))
                    continue;
                const double f = ea / (ea - eb);
                const Point2d p{s.a.x + f * (s.b.x - s.a.x), s.a.y + f * (s.b.y - s.a.y)};
                cuts.push_back((p.x - o.x) * d.x + (p.y - o.y) * d.y);
            }
            std::sort(cuts.begin(), cuts.end());
            auto world = [&](double t) { return ocsToWcs({o.x + t * d.x, o.y + t * d.y, z}, n); };
            for (size_t c = 0; c + 1 < cuts.size(); c += 2) {
                const double t0 = cuts[c], t1 = cuts[c + 1];
                if (pl.dashes.empty() || patternLen <= 0) {
                    parts.push_back(newLine(h, world(t0), world(t1)));
                    continue;
                }
                // Walk the dash pattern from the pattern start before t0.
                double t = std::floor(t0 / patternLen) * patternLen;
                for (size_t di = 0; t < t1 && parts.size() < limit; di = (di + 1) % pl.dashes.size()) {
                    const double dash = pl.dashes[di];
                    const double len = std::fabs(dash);
                    if (dash > 0) {
                        const double a = std::max(t, t0), b = std::min(t + len, t1);
                        if (b > a)
                            parts.push_back(newLine(h, world(a), world(b)));
                    } else if (dash == 0 && t >= t0 && t <= t1) {
                        parts.push_back(newPoint(h, world(t)));
                    }
                    t += len;
                    if (len == 0 && pl.dashes.size() == 1)
                        break;
                }
            }
        }
    }
    return OpStatus::Ok;
}

}  // namespace kit::ops_detail
