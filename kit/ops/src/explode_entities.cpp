// Explode of MTEXT, polylines, meshes and the "geometry" kinds.
#include "curvesample.h"
#include "explode_impl.h"
#include "kit/database.h"
#include "kit/ops/textmetrics.h"
#include "newparts.h"
#include "tagutil.h"
#include "textbox.h"

namespace kit::ops_detail {

OpStatus explodeMText(const MText* t, std::vector<Entity*>& parts)
{
    TextMeasurer measurer;
    const MTextLayout L = layoutMText(t, measurer);
    const double rot = angleInPlane(L.dir, L.normal);
    const QString style = t->styleName();
    for (const PlacedRun& r : L.runs) {
        if (r.run->text.trimmed().isEmpty())
            continue;
        const Point3d pos = wcsToOcs(L.toWorld(r.x, r.y), L.normal);
        Text* x = newText(t, pos, r.height, rot, r.run->text, style, L.normal);
        if (std::fabs(r.widthFactor - 1.0) > 1e-12)
            x->setWidthFactor(r.widthFactor);
        if (r.run->oblique != 0.0)
            x->setOblique(r.run->oblique * kDegToRad);
        if (r.run->colorIndex >= 0 && r.run->colorIndex <= 256)
            x->setColorIndex(r.run->colorIndex);
        parts.push_back(x);
    }
    return OpStatus::Ok;
}

OpStatus explodePolyline(const Entity* e, std::vector<Entity*>& parts)
{
    if (auto* pl = cast<Polyline>(e)) {
        const auto v = pl->vertices();
        const Vector3d n = pl->normal();
        const double z = pl->elevation(), th = pl->thickness();
        const size_t cnt = v.size();
        const size_t segs = pl->isClosed() ? cnt : (cnt ? cnt - 1 : 0);
        for (size_t i = 0; i < segs; ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % cnt];
            segmentParts(e, {a.point.x, a.point.y, z}, {b.point.x, b.point.y, z}, a.bulge, n, th, parts);
        }
        return OpStatus::Ok;
    }
    // Old-style polylines: spline frame points (flag 16) are not drawn.
    std::vector<const Entity*> vs;
    for (const Entity* s : e->subEntities())
        if (s->isKindOf<Vertex>() && !s->isErased() && !(s->getInt(70) & 16))
            vs.push_back(s);
    const bool closed = e->getInt(70) & 1;
    const size_t cnt = vs.size();
    const size_t segs = closed ? cnt : (cnt ? cnt - 1 : 0);
    if (auto* p2 = cast<Polyline2d>(e)) {
        const Vector3d n = p2->normal();
        const double z = p2->elevation(), th = p2->thickness();
        for (size_t i = 0; i < segs; ++i) {
            Point3d a = vs[i]->getPoint(10), b = vs[(i + 1) % cnt]->getPoint(10);
            a.z = b.z = z;
            segmentParts(e, a, b, vs[i]->getDouble(42), n, th, parts);
        }
        return OpStatus::Ok;
    }
    for (size_t i = 0; i < segs; ++i) {
        const Point3d a = vs[i]->getPoint(10), b = vs[(i + 1) % cnt]->getPoint(10);
        if (!(a == b))
            parts.push_back(newLine(e, a, b));
    }
    return OpStatus::Ok;
}

OpStatus explodeMesh(const Entity* e, std::vector<Entity*>& parts)
{
    if (auto* pm = cast<PolygonMesh>(e)) {
        std::vector<Point3d> pts;
        for (const Entity* s : e->subEntities())
            if (s->isKindOf<Vertex>() && !s->isErased())
                pts.push_back(s->getPoint(10));
        const int flags = int(e->getInt(70));
        const int m = pm->mCount(), n = pm->nCount();
        if (m < 1 || n < 1 || size_t(m) * size_t(n) > pts.size())
            return OpStatus::Ok;
        const bool closedM = flags & 1, closedN = flags & 32;
        const int mi = closedM ? m : m - 1, ni = closedN ? n : n - 1;
        for (int i = 0; i < mi; ++i)
            for (int j = 0; j < ni; ++j) {
                const int i1 = (i + 1) % m, j1 = (j + 1) % n;
                const Point3d c[4] = {pts[size_t(i * n + j)], pts[size_t(i1 * n + j)], pts[size_t(i1 * n + j1)],
                                      pts[size_t(i * n + j1)]};
                parts.push_back(newFace(e, c));
            }
        return OpStatus::Ok;
    }
    // Polyface: vertices (flag 64) and face records with 1-based indices, negative = hidden edge.
    std::vector<Point3d> pts;
    std::vector<const Entity*> faces;
    for (const Entity* s : e->subEntities()) {
        if (s->isErased())
            continue;
        if (s->isKindOf<FaceRecord>() || (s->isKindOf<Vertex>() && (s->getInt(70) & 192) == 128))
            faces.push_back(s);
        else if (s->isKindOf<Vertex>())
            pts.push_back(s->getPoint(10));
    }
    for (const Entity* f : faces) {
        int idx[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k)
            idx[k] = int(f->getInt(71 + k));
        Point3d c[4];
        int invisible = 0, used = 0;
        for (int k = 0; k < 4; ++k) {
            const int v = idx[k] == 0 ? idx[k > 0 ? k - 1 : 0] : idx[k];
            const int a = v < 0 ? -v : v;
            if (a < 1 || size_t(a) > pts.size())
                break;
            c[k] = pts[size_t(a - 1)];
            if (idx[k] < 0)
                invisible |= 1 << k;
            ++used;
        }
        if (used == 4)
            parts.push_back(newFace(e, c, invisible));
    }
    return OpStatus::Ok;
}

namespace {

void explodeSpline(const Spline* s, std::vector<Entity*>& parts)
{
    std::vector<Point3d> pts = sampleSpline(s->controlPoints(), s->knots(), s->weights(), s->degree());
    if (pts.empty())
        pts = s->fitPoints();
    if (pts.size() == 2) {
        parts.push_back(newLine(s, pts[0], pts[1]));
        return;
    }
    if (pts.size() > 2)
        parts.push_back(newPolyline3d(s, pts, false));
}

void explodeEllipse(const Ellipse* el, std::vector<Entity*>& parts)
{
    const Vector3d maj = el->majorAxis();
    const Vector3d minor = normalized(cross(normalized(el->normal()), maj)) * (length(maj) * el->radiusRatio());
    double a = el->startParam(), b = el->endParam();
    const bool closed = el->isClosed();
    if (closed)
        a = 0, b = 2 * kPi;
    if (b < a)
        b += 2 * kPi;
    std::vector<Point3d> pts = sampleEllipse(el->center(), maj, minor, a, b);
    if (closed)
        pts.pop_back();
    parts.push_back(newPolyline3d(el, pts, closed));
}

void explodeMline(const Entity* e, std::vector<Entity*>& parts)
{
    int b, end;
    e->segment("AcDbMline", b, end);
    const TagList& t = e->groups();
    const int elems = std::max(0, int(e->getInt(73, 0, "AcDbMline")));
    // Per element: the offset point at each vertex.
    std::vector<std::vector<Point3d>> lines(static_cast<size_t>(elems));
    Point3d vertex, miter;
    int elem = -1;
    for (int i = b; i < end;) {
        const int c = t.code(i);
        int next = i + 1;
        if (c == 11) {
            vertex = readPointAt(t, i, end, next);
            elem = -1;
        } else if (c == 13) {
            miter = readPointAt(t, i, end, next);
        } else if (c == 74) {
            ++elem;
            const int np = int(t.toInt(i));
            if (elem < elems && np > 0 && i + 1 < end && t.code(i + 1) == 41)
                lines[size_t(elem)].push_back(vertex + miter * t.toDouble(i + 1));
        }
        i = next;
    }
    const bool closed = e->getInt(71, 0, "AcDbMline") & 2;
    for (const auto& pts : lines) {
        const size_t n = pts.size();
        const size_t segs = closed ? n : (n ? n - 1 : 0);
        for (size_t k = 0; k < segs; ++k)
            if (!(pts[k] == pts[(k + 1) % n]))
                parts.push_back(newLine(e, pts[k], pts[(k + 1) % n]));
    }
}

void explodeSubD(const Entity* e, std::vector<Entity*>& parts)
{
    int b, end;
    e->segment("AcDbSubDMesh", b, end);
    const TagList& t = e->groups();
    const int vc = t.find(92, b, end);
    if (vc < 0)
        return;
    std::vector<Point3d> pts;
    int i = vc + 1;
    for (int left = int(t.toInt(vc)); left > 0 && i < end && t.code(i) == 10; --left) {
        int next;
        pts.push_back(readPointAt(t, i, end, next));
        i = next;
    }
    const int fc = t.find(93, i, end);
    if (fc < 0)
        return;
    int total = int(t.toInt(fc));
    i = fc + 1;
    std::vector<int> face;
    while (total > 0 && i < end && t.code(i) == 90) {
        const int n = int(t.toInt(i++));
        --total;
        face.clear();
        for (int k = 0; k < n && i < end && t.code(i) == 90; ++k, --total)
            face.push_back(int(t.toInt(i++)));
        auto at = [&](int k) { return face[size_t(k)] >= 0 && size_t(face[size_t(k)]) < pts.size() ? pts[size_t(face[size_t(k)])] : Point3d{}; };
        for (int k = 1; k + 1 < int(face.size()); k += 2) {
            const Point3d c[4] = {at(0), at(k), at(k + 1), k + 2 < int(face.size()) ? at(k + 2) : at(k + 1)};
            parts.push_back(newFace(e, c));
        }
    }
}

}  // namespace

OpStatus explodeGeometryKinds(const Entity* e, std::vector<Entity*>& parts)
{
    if (auto* s = cast<Spline>(e)) {
        explodeSpline(s, parts);
    } else if (auto* el = cast<Ellipse>(e)) {
        explodeEllipse(el, parts);
    } else if (auto* ld = cast<Leader>(e)) {
        const auto v = ld->vertices();
        for (size_t i = 0; i + 1 < v.size(); ++i)
            if (!(v[i] == v[i + 1]))
                parts.push_back(newLine(e, v[i], v[i + 1]));
    } else if (e->isKindOf<Mline>()) {
        explodeMline(e, parts);
    } else if (auto* f = cast<Face>(e)) {
        const int hidden = f->invisibleEdges();
        for (int k = 0; k < 4; ++k) {
            const Point3d a = f->vertexAt(k), b = f->vertexAt((k + 1) % 4);
            if (!(hidden & (1 << k)) && !(a == b))
                parts.push_back(newLine(e, a, b));
        }
    } else if (e->isKindOf<Solid>() || e->isKindOf<Trace>()) {
        const Vector3d n = e->getPoint(210, {0, 0, 1});
        const double z = e->getPoint(10).z;
        Point3d c[4];
        for (int k = 0; k < 4; ++k) {
            c[k] = e->hasGroup(10 + k) ? e->getPoint(10 + k) : e->getPoint(12);
            c[k].z = z;
            c[k] = ocsToWcs(c[k], n);
        }
        const int order[4] = {0, 1, 3, 2};  // the outline of a SOLID runs 1-2-4-3
        for (int k = 0; k < 4; ++k) {
            const Point3d a = c[order[k]], b = c[order[(k + 1) % 4]];
            if (!(a == b))
                parts.push_back(newLine(e, a, b));
        }
    } else if (auto* im = cast<RasterImage>(e)) {
        const Point3d o = im->origin();
        const Point2d sz = im->imageSize();
        const Vector3d u = im->uVector() * sz.x, v = im->vVector() * sz.y;
        parts.push_back(newPolyline3d(e, {o, o + u, o + u + v, o + v}, true));
    } else if (e->isKindOf<SubDMesh>()) {
        explodeSubD(e, parts);
    } else {
        return OpStatus::NotApplicable;
    }
    return OpStatus::Ok;
}

}  // namespace kit::ops_detail
