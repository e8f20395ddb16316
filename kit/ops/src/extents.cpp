#include "kit/ops/extents.h"

#include "conic.h"
#include "hatchdata.h"
#include "kit/database.h"
#include "mtextparse.h"
#include "tagutil.h"
#include "textbox.h"
#include "transform_impl.h"

namespace kit {

using namespace ops_detail;

// Adds geometry given in world coordinates, placed by a matrix, to the calculator's box.
class ExtentsWalker {
public:
    ExtentsWalker(ExtentsCalculator& calc, const Matrix3d& m) : c(calc), m(m) {}

    void point(const Point3d& p) { c.m_ext.addPoint(m.apply(p)); }

    // centre + u cos t + v sin t, t in [a, b] (b >= a).
    void ellipseArc(const Point3d& centre, const Vector3d& u0, const Vector3d& v0, double a, double b)
    {
        const Point3d cc = m.apply(centre);
        const Vector3d u = m.applyVector(u0), v = m.applyVector(v0);
        auto at = [&](double t) { return cc + u * std::cos(t) + v * std::sin(t); };
        c.m_ext.addPoint(at(a));
        c.m_ext.addPoint(at(b));
        const double uc[3] = {u.x, u.y, u.z}, vc[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            if (uc[k] == 0.0 && vc[k] == 0.0)
                continue;
            const double t0 = std::atan2(vc[k], uc[k]);
            for (double t : {t0, t0 + kPi}) {
                // Bring t into [a, a + 2pi).
                double tt = t;
                while (tt < a)
                    tt += 2 * kPi;
                while (tt >= a + 2 * kPi)
                    tt -= 2 * kPi;
                if (tt <= b)
                    c.m_ext.addPoint(at(tt));
            }
        }
    }

    // A bulged segment of a polyline in an OCS plane (points in OCS).
    void bulgeSegment(const Point3d& p0, const Point3d& p1, double bulge, const Vector3d& n)
    {
        point(ocsToWcs(p0, n));
        point(ocsToWcs(p1, n));
        ops_detail::BulgeArc arc;
        if (!ops_detail::arcFromBulge({p0.x, p0.y}, {p1.x, p1.y}, bulge, arc))
            return;
        // The arc counter-clockwise from its smaller angle.
        const double a0 = std::min(arc.start, arc.start + arc.sweep), a1 = std::max(arc.start, arc.start + arc.sweep);
        Vector3d x, y;
        ocsAxes(n, x, y);
        ellipseArc(ocsToWcs({arc.centre.x, arc.centre.y, p0.z}, n), x * arc.radius, y * arc.radius, a0, a1);
    }

    void entity(const Entity* e);

private:
    void extruded(const Entity* e, double thickness, const Vector3d& n);
    void curveOf(const Entity* e);
    void text(const Text* t);
    void mtext(const MText* t);
    void reference(const BlockReference* r);
    void hatch(const Hatch* h);

    ExtentsCalculator& c;
    Matrix3d m;
};

void ExtentsWalker::extruded(const Entity* e, double thickness, const Vector3d& n)
{
    curveOf(e);
    if (thickness != 0.0) {
        ExtentsWalker top(c, m * Matrix3d::translation(normalized(n) * thickness));
        top.curveOf(e);
    }
}

// The geometry of kinds that may carry a thickness (drawn once, or twice when extruded).
void ExtentsWalker::curveOf(const Entity* e)
{
    if (auto* l = cast<Line>(e)) {
        point(l->startPoint());
        point(l->endPoint());
    } else if (auto* p = cast<PointEntity>(e)) {
        point(p->position());
    } else if (auto* a = cast<Arc>(e)) {
        Vector3d x, y;
        ocsAxes(a->normal(), x, y);
        double a0 = a->startAngle(), a1 = a->endAngle();
        if (a1 < a0)
            a1 += 2 * kPi;
        ellipseArc(ocsToWcs(a->center(), a->normal()), x * a->radius(), y * a->radius(), a0, a1);
    } else if (auto* ci = cast<Circle>(e)) {
        Vector3d x, y;
        ocsAxes(ci->normal(), x, y);
        ellipseArc(ocsToWcs(ci->center(), ci->normal()), x * ci->radius(), y * ci->radius(), 0, 2 * kPi);
    } else if (auto* pl = cast<Polyline>(e)) {
        const auto v = pl->vertices();
        const double z = pl->elevation();
        const Vector3d n = pl->normal();
        const size_t cnt = v.size();
        for (size_t i = 0; i < cnt; ++i) {
            const bool last = i + 1 == cnt;
            if (last && !pl->isClosed()) {
                point(ocsToWcs({v[i].point.x, v[i].point.y, z}, n));
                break;
            }
            const auto& q = v[last ? 0 : i + 1];
            bulgeSegment({v[i].point.x, v[i].point.y, z}, {q.point.x, q.point.y, z}, v[i].bulge, n);
        }
    } else if (auto* p2 = cast<Polyline2d>(e)) {
        const Vector3d n = p2->normal();
        std::vector<const Entity*> vs;
        for (const Entity* s : p2->subEntities())
            if (s->isKindOf<Vertex>() && !s->isErased() && !(s->getInt(70) & 16))  // spline frame points out
                vs.push_back(s);
        const double z = p2->elevation();
        for (size_t i = 0; i < vs.size(); ++i) {
            Point3d a = vs[i]->getPoint(10);
            a.z = z;
            const bool last = i + 1 == vs.size();
            if (last && !p2->isClosed()) {
                point(ocsToWcs(a, n));
                break;
            }
            Point3d b = vs[last ? 0 : i + 1]->getPoint(10);
            b.z = z;
            bulgeSegment(a, b, vs[i]->getDouble(42), n);
        }
    } else if (e->isKindOf<Solid>() || e->isKindOf<Trace>()) {
        const Vector3d n = e->getPoint(210, {0, 0, 1});
        const double z = e->getPoint(10).z;
        for (int k = 0; k < 4; ++k) {
            if (!e->hasGroup(10 + k))
                continue;
            Point3d p = e->getPoint(10 + k);
            p.z = z;
            point(ocsToWcs(p, n));
        }
    }
}

void ExtentsWalker::text(const Text* t)
{
    if (t->textString().isEmpty())
        return;
    for (const Point3d& p : textBox(t, c.measurer()))
        point(p);
}

void ExtentsWalker::mtext(const MText* t)
{
    for (const Point3d& p : mtextBox(t, c.measurer()))
        point(p);
}

void ExtentsWalker::reference(const BlockReference* r)
{
    auto* btr = r->blockTableRecord().as<BlockTableRecord>();
    // A block that contains itself is walked once: the reference inside it adds nothing.
    const BlockPathEntry entry(c.m_path, btr && c.m_path.depth() < 64 ? btr : nullptr);
    if (entry.entered()) {
        int cols = 1, rows = 1;
        if (auto* mi = cast<MInsertBlock>(r)) {
            cols = std::max(1, mi->columns());
            rows = std::max(1, mi->rows());
        }
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                ExtentsWalker inner(c, m * blockTransform(r, col, row));
                for (const Entity* e : btr->entities()) {
                    if (e->isErased())
                        continue;
                    if (auto* ad = cast<AttributeDefinition>(e); ad && !ad->isConstant())
                        continue;
                    inner.entity(e);
                }
            }
    }
    for (const Entity* a : r->subEntities()) {
        if (a->isErased() || !a->isKindOf<Attribute>() || static_cast<const Attribute*>(a)->isInvisible())
            continue;
        entity(a);
    }
}

void ExtentsWalker::hatch(const Hatch* h)
{
    const HatchGeom g = readHatch(h);
    const Vector3d n = g.normal;
    Vector3d x, y;
    ocsAxes(n, x, y);
    const double z = g.elevation;
    for (const HatchLoop& l : g.loops) {
        const size_t cnt = l.vertices.size();
        for (size_t i = 0; i < cnt; ++i) {
            const auto& a = l.vertices[i];
            const auto& b = l.vertices[(i + 1) % cnt];
            if (i + 1 == cnt && !l.closed) {
                point(ocsToWcs({a.p.x, a.p.y, z}, n));
                break;
            }
            bulgeSegment({a.p.x, a.p.y, z}, {b.p.x, b.p.y, z}, a.bulge, n);
        }
        for (const HatchEdge& ed : l.edges) {
            switch (ed.type) {
            case 1:
                point(ocsToWcs({ed.a.x, ed.a.y, z}, n));
                point(ocsToWcs({ed.b.x, ed.b.y, z}, n));
                break;
            case 2:
            case 3: {
                double a0 = ed.start, a1 = ed.end;
                if (!ed.ccw) {
                    a0 = -ed.end;
                    a1 = -ed.start;
                }
                if (a1 < a0)
                    a1 += 2 * kPi;
                if (std::fabs(ed.end - ed.start) >= 2 * kPi - 1e-9)
                    a0 = 0, a1 = 2 * kPi;
                Vector3d u, v;
                if (ed.type == 2) {
                    u = x * ed.radius;
                    v = y * ed.radius;
                } else {
                    const Vector3d maj = x * ed.b.x + y * ed.b.y;
                    u = maj;
                    v = normalized(cross(n, maj)) * (length(maj) * ed.ratio);
                }
                ellipseArc(ocsToWcs({ed.a.x, ed.a.y, z}, n), u, v, a0, a1);
                break;
            }
            case 4:
                for (const Point2d& p : ed.points.empty() ? ed.fit : ed.points)
                    point(ocsToWcs({p.x, p.y, z}, n));
                break;
            default:
                break;
            }
        }
    }
}

void ExtentsWalker::entity(const Entity* e)
{
    if (e->isErased() || !e->isVisible())
        return;
    if (e->isKindOf<Line>()) {
        const auto* l = static_cast<const Line*>(e);
        extruded(e, l->thickness(), l->normal());
    } else if (e->isKindOf<PointEntity>()) {
        const auto* p = static_cast<const PointEntity*>(e);
        extruded(e, p->thickness(), p->normal());
    } else if (e->isKindOf<Circle>() || e->isKindOf<Arc>()) {
        extruded(e, e->getDouble(39, 0.0, "AcDbCircle"), e->getPoint(210, {0, 0, 1}, "AcDbCircle"));
    } else if (auto* pl = cast<Polyline>(e)) {
        extruded(e, pl->thickness(), pl->normal());
    } else if (auto* p2 = cast<Polyline2d>(e)) {
        extruded(e, p2->thickness(), p2->normal());
    } else if (e->isKindOf<Solid>() || e->isKindOf<Trace>()) {
        extruded(e, e->getDouble(39), e->getPoint(210, {0, 0, 1}));
    } else if (e->isKindOf<Polyline3d>() || e->isKindOf<PolygonMesh>() || e->isKindOf<PolyFaceMesh>()) {
        for (const Entity* v : e->subEntities())
            if (v->isKindOf<Vertex>() && !v->isKindOf<FaceRecord>() && !v->isErased())
                point(v->getPoint(10));
    } else if (auto* el = cast<Ellipse>(e)) {
        const Vector3d maj = el->majorAxis();
        const Vector3d minor = normalized(cross(normalized(el->normal()), maj)) * (length(maj) * el->radiusRatio());
        double a = el->startParam(), b = el->endParam();
        if (b < a)
            b += 2 * kPi;
        if (el->isClosed())
            a = 0, b = 2 * kPi;
        ellipseArc(el->center(), maj, minor, a, b);
    } else if (auto* sp = cast<Spline>(e)) {
        auto pts = sp->controlPoints();
        if (pts.empty())
            pts = sp->fitPoints();
        for (const Point3d& p : pts)
            point(p);
    } else if (auto* f = cast<Face>(e)) {
        for (int k = 0; k < 4; ++k)
            point(f->vertexAt(k));
    } else if (auto* sh = cast<Shape>(e)) {
        const double s = sh->size();
        const Vector3d n = sh->getPoint(210, {0, 0, 1}, "AcDbShape");
        const Point3d p = sh->position();
        point(ocsToWcs(p, n));
        point(ocsToWcs({p.x + s, p.y + s, p.z}, n));
    } else if (auto* t = cast<Text>(e)) {
        if (auto* a = cast<Attribute>(e); a && a->isInvisible())
            return;
        text(t);
    } else if (auto* mt = cast<MText>(e)) {
        mtext(mt);
    } else if (auto* r = cast<BlockReference>(e)) {
        reference(r);
    } else if (auto* d = cast<Dimension>(e)) {
        auto* btr = d->dimBlockId().as<BlockTableRecord>();
        const BlockPathEntry entry(c.m_path, btr && c.m_path.depth() < 64 ? btr : nullptr);
        if (entry.entered()) {
            ExtentsWalker inner(c, m * Matrix3d::planeToWorld(d->normal()));
            for (const Entity* x : btr->entities())
                inner.entity(x);
        } else {
            point(d->definitionPoint());
        }
    } else if (auto* ld = cast<Leader>(e)) {
        for (const Point3d& p : ld->vertices())
            point(p);
    } else if (auto* h = cast<Hatch>(e)) {
        hatch(h);
    } else if (e->isKindOf<Mline>()) {
        int b, en;
        e->segment("AcDbMline", b, en);
        const TagList& t = e->groups();
        for (int i = b; i < en;) {
            if (t.code(i) != 11) {
                ++i;
                continue;
            }
            int next;
            point(readPointAt(t, i, en, next));
            i = next;
        }
    } else if (auto* im = cast<RasterImage>(e)) {
        const Point3d o = im->origin();
        const Point2d sz = im->imageSize();
        const Vector3d u = im->uVector() * sz.x, v = im->vVector() * sz.y;
        point(o);
        point(o + u);
        point(o + v);
        point(o + u + v);
    } else if (auto* vp = cast<Viewport>(e)) {
        const Point3d c0 = vp->centerPoint();
        point({c0.x - vp->width() / 2, c0.y - vp->height() / 2, c0.z});
        point({c0.x + vp->width() / 2, c0.y + vp->height() / 2, c0.z});
    } else if (auto* tol = cast<Tolerance>(e)) {
        point(tol->position());
    } else if (auto* at = cast<ArcAlignedText>(e)) {
        const Point3d c0 = at->center();
        const double r = at->radius();
        point({c0.x - r, c0.y - r, c0.z});
        point({c0.x + r, c0.y + r, c0.z});
    } else if (e->isKindOf<Ole2Frame>()) {
        point(e->getPoint(10, {}, "AcDbOle2Frame"));
        point(e->getPoint(11, {}, "AcDbOle2Frame"));
    } else if (e->isKindOf<SubDMesh>()) {
        int b, en;
        e->segment("AcDbSubDMesh", b, en);
        const TagList& t = e->groups();
        const int cnt = t.find(92, b, en);
        int left = cnt < 0 ? 0 : int(t.toInt(cnt));
        for (int i = cnt + 1; cnt >= 0 && i < en && left > 0 && t.code(i) == 10; --left) {
            int next;
            point(readPointAt(t, i, en, next));
            i = next;
        }
    }
}

void ExtentsCalculator::addEntity(const Entity* e, const Matrix3d& m)
{
    ExtentsWalker w(*this, m);
    w.entity(e);
}

void ExtentsCalculator::addBlock(const BlockTableRecord* r, const Matrix3d& m)
{
    const BlockPathEntry entry(m_path, r);
    if (!entry.entered())
        return;
    ExtentsWalker w(*this, m);
    for (const Entity* e : r->entities())
        w.entity(e);
}

bool geometricExtents(const Entity* e, Extents3d& ext)
{
    ExtentsCalculator c;
    c.addEntity(e);
    ext = c.extents();
    return ext.isValid();
}

Extents3d geometricExtents(const BlockTableRecord* r)
{
    ExtentsCalculator c;
    c.addBlock(r);
    return c.extents();
}

std::array<Point3d, 4> textBoundingPoints(const Text* t, TextMeasurer& measurer) { return textBox(t, measurer); }

}  // namespace kit
