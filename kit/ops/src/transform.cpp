// transformBy for every geometric kind. Points live in the entities' groups; world points are
// mapped directly, points of an object coordinate system (OCS) go through a PlaneMap.
#include "kit/ops/transform.h"

#include "conic.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "tagutil.h"
#include "transform_impl.h"

namespace kit {

using namespace ops_detail;

namespace {

void transformThickness(Entity* e, const Vector3d& n, const Vector3d& newN, const Matrix3d& m, std::string_view sub)
{
    if (!e->hasGroup(39, sub))
        return;
    const double th = e->getDouble(39, 0.0, sub);
    e->setDouble(39, th * dot(m.applyVector(normalized(n)), newN), sub);
}

// Line, point: world points, an extrusion direction with thickness.
void transformExtruded(Entity* e, const Matrix3d& m, std::string_view sub, std::initializer_list<int> codes)
{
    for (int c : codes)
        transformPoints(e, c, m, sub);
    const Vector3d n = e->getPoint(210, {0, 0, 1}, sub);
    const Vector3d img = m.applyVector(normalized(n));
    const Vector3d newN = length(img) > 0 ? cleanNormal(normalized(img)) : n;
    if (e->hasGroup(39, sub))
        e->setDouble(39, e->getDouble(39, 0.0, sub) * length(img), sub);
    setPointIf(e, 210, newN, {0, 0, 1}, sub);
}

Ellipse* makeEllipse(const Entity* from, const EllipseGeom& g)
{
    auto* el = from->database()->create<Ellipse>();
    copyCommonProperties(el, from);
    el->setPoint(10, g.center, "AcDbEllipse");
    el->setPoint(11, g.major, "AcDbEllipse");
    el->setPoint(210, g.normal, "AcDbEllipse");
    el->setDouble(40, g.ratio, "AcDbEllipse");
    el->setDouble(41, g.start, "AcDbEllipse");
    el->setDouble(42, g.end, "AcDbEllipse");
    return el;
}

OpStatus transformCircular(Entity* e, const Matrix3d& m, bool arc, Entity** replacement, BlockTableRecord* owner)
{
    const char* sub = "AcDbCircle";
    const Vector3d n = e->getPoint(210, {0, 0, 1}, sub);
    const PlaneMap pm(m, n);
    const Point3d c = e->getPoint(10, {}, sub);
    const double r = e->getDouble(40, 0.0, sub);
    double a0 = 0, a1 = 2 * kPi;
    if (arc) {
        a0 = e->getDouble(50, 0.0, "AcDbArc") * kDegToRad;
        a1 = e->getDouble(51, 0.0, "AcDbArc") * kDegToRad;
        if (a1 < a0)
            a1 += 2 * kPi;
    }
    if (!pm.uniform) {
        const Point3d cw = m.apply(ocsToWcs(c, n));
        const EllipseGeom g = ellipseFromConjugate(cw, pm.xImage * r, pm.yImage * r, a0, a1);
        Ellipse* el = makeEllipse(e, g);
        if (!owner)
            owner = cast<BlockTableRecord>(e->ownerId().object());
        if (owner) {
            owner->appendEntity(el);
            e->erase();
        }
        if (replacement)
            *replacement = el;
        return OpStatus::Replaced;
    }
    e->setPoint(10, pm.ocsMap.apply(c), sub);
    e->setDouble(40, r * pm.inPlaneScale, sub);
    if (arc) {
        const Point3d s = pm.ocsMap.applyVector({std::cos(a0), std::sin(a0), 0});
        const Point3d t = pm.ocsMap.applyVector({std::cos(a1), std::sin(a1), 0});
        e->setDouble(50, std::atan2(s.y, s.x) / kDegToRad, "AcDbArc");
        e->setDouble(51, std::atan2(t.y, t.x) / kDegToRad, "AcDbArc");
    }
    transformThickness(e, n, pm.newNormal, m, sub);
    setPointIf(e, 210, pm.newNormal, {0, 0, 1}, sub);
    return OpStatus::Ok;
}

void transformEllipse(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbEllipse";
    const Point3d c = e->getPoint(10, {}, sub);
    const Vector3d maj = e->getPoint(11, {}, sub);
    const Vector3d n = normalized(e->getPoint(210, {0, 0, 1}, sub));
    const double ratio = e->getDouble(40, 1.0, sub);
    const Vector3d minor = normalized(cross(n, maj)) * (length(maj) * ratio);
    double a = e->getDouble(41, 0.0, sub), b = e->getDouble(42, 2 * kPi, sub);
    if (b < a)
        b += 2 * kPi;
    const EllipseGeom g = ellipseFromConjugate(m.apply(c), m.applyVector(maj), m.applyVector(minor), a, b);
    e->setPoint(10, g.center, sub);
    e->setPoint(11, g.major, sub);
    e->setDouble(40, g.ratio, sub);
    e->setDouble(41, g.start, sub);
    e->setDouble(42, g.end, sub);
    setPointIf(e, 210, g.normal, {0, 0, 1}, sub);
}

void transformSpline(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbSpline";
    transformPoints(e, 10, m, sub);
    transformPoints(e, 11, m, sub);
    transformUnitVectors(e, 12, m, sub);
    transformUnitVectors(e, 13, m, sub);
    if (e->hasGroup(210, sub))
        e->setPoint(210, cleanNormal(m.applyNormal(e->getPoint(210, {0, 0, 1}, sub))), sub);
}

// LWPOLYLINE: 2D vertices in the OCS at an elevation.
void transformLwPolyline(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbPolyline";
    const Vector3d n = e->getPoint(210, {0, 0, 1}, sub);
    const PlaneMap pm(m, n);
    const double elev = e->getDouble(38, 0.0, sub);
    int b, end;
    e->segment(sub, b, end);
    TagList& t = e->groups();
    double newElev = elev;
    bool first = true;
    for (int i = b; i < end; ++i) {
        const int c = t.code(i);
        if (c == 10 && i + 1 < end && t.code(i + 1) == 20) {
            const Point3d p = pm.ocsMap.apply({t.toDouble(i), t.toDouble(i + 1), elev});
            t.setDouble(i, p.x);
            t.setDouble(i + 1, p.y);
            if (first)
                newElev = p.z;
            first = false;
            ++i;
        } else if (c == 40 || c == 41 || c == 43) {
            t.setDouble(i, t.toDouble(i) * pm.inPlaneScale);
        }
    }
    setDoubleIf(e, 38, newElev, 0.0, sub);
    transformThickness(e, n, pm.newNormal, m, sub);
    setPointIf(e, 210, pm.newNormal, {0, 0, 1}, sub);
}

// Old-style polylines: 2D ones have OCS vertices, 3D ones and meshes world vertices.
void transformPolyline(Entity* e, const Matrix3d& m)
{
    if (e->isKindOf<Polyline2d>()) {
        const Vector3d n = e->getPoint(210, {0, 0, 1});
        const PlaneMap pm(m, n);
        const double elev = e->getPoint(10).z;
        double newElev = elev;
        bool first = true;
        for (Entity* v : e->subEntities()) {
            if (!v->isKindOf<Vertex>())
                continue;
            Point3d p = v->getPoint(10);
            p.z = elev;
            p = pm.ocsMap.apply(p);
            if (first)
                newElev = p.z;
            first = false;
            v->setPoint(10, {p.x, p.y, newElev});
            for (int c : {40, 41})
                if (v->hasGroup(c))
                    v->setDouble(c, v->getDouble(c) * pm.inPlaneScale);
        }
        e->setPoint(10, {0, 0, newElev});
        for (int c : {40, 41})
            if (e->hasGroup(c))
                e->setDouble(c, e->getDouble(c) * pm.inPlaneScale);
        transformThickness(e, n, pm.newNormal, m, {});
        setPointIf(e, 210, pm.newNormal, {0, 0, 1}, {});
        return;
    }
    for (Entity* v : e->subEntities()) {
        if (v->isKindOf<Vertex>() && !v->isKindOf<FaceRecord>())
            v->setPoint(10, m.apply(v->getPoint(10)));
    }
}

// SOLID and TRACE: four OCS corners.
void transformSolid(Entity* e, const Matrix3d& m)
{
    const Vector3d n = e->getPoint(210, {0, 0, 1});
    const PlaneMap pm(m, n);
    int b, end;
    e->segment("AcDbTrace", b, end);
    double elev = 0;
    forPoints(e->groups(), b, end, 10, [&](const Point3d& p) {
        elev = p.z;
        return pm.ocsMap.apply(p);
    });
    for (int c : {11, 12, 13})
        forPoints(e->groups(), b, end, c, [&](const Point3d& p) { return pm.ocsMap.apply({p.x, p.y, elev}); });
    transformThickness(e, n, pm.newNormal, m, "AcDbTrace");
    setPointIf(e, 210, pm.newNormal, {0, 0, 1}, "AcDbTrace");
}

// Texts and shapes: OCS insertion (and alignment) points, height, rotation, width factor and
// oblique angle follow the images of the text's direction and up vectors.
void transformTextLike(Entity* e, const Matrix3d& m, std::string_view sub, bool alignment)
{
    const Vector3d n = e->getPoint(210, {0, 0, 1}, sub);
    const PlaneMap pm(m, n);
    const double rot = e->getDouble(50, 0.0, sub) * kDegToRad;
    const double h = e->getDouble(40, 0.0, sub);
    const double wf = e->getDouble(41, 1.0, sub);
    const double obl = e->getDouble(51, 0.0, sub) * kDegToRad;
    const Vector3d d = pm.ocsMap.applyVector({std::cos(rot), std::sin(rot), 0});
    const Vector3d u = pm.ocsMap.applyVector({-std::sin(rot), std::cos(rot), 0});
    const double dl = std::hypot(d.x, d.y);
    if (dl <= 0)
        return;
    const Vector3d dh{d.x / dl, d.y / dl, 0};
    const double hs = std::fabs(dh.x * u.y - dh.y * u.x);  // up image across the direction
    const double along = u.x * dh.x + u.y * dh.y;
    e->setPoint(10, pm.ocsMap.apply(e->getPoint(10, {}, sub)), sub);
    if (alignment && e->hasGroup(11, sub))
        e->setPoint(11, pm.ocsMap.apply(e->getPoint(11, {}, sub)), sub);
    double newRot = std::atan2(d.y, d.x);
    if (newRot < 0)
        newRot += 2 * kPi;
    setDoubleIf(e, 50, newRot / kDegToRad, 0.0, sub);
    if (hs > 0) {
        e->setDouble(40, h * hs, sub);
        setDoubleIf(e, 41, wf * dl / hs, 1.0, sub);
        const double tanObl = (along + std::tan(obl) * dl) / hs;
        setDoubleIf(e, 51, std::atan(tanObl) / kDegToRad, 0.0, sub);
    }
    transformThickness(e, n, pm.newNormal, m, sub);
    setPointIf(e, 210, pm.newNormal, {0, 0, 1}, sub);
}

void transformMText(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbMText";
    const Vector3d n = normalized(e->getPoint(210, {0, 0, 1}, sub));
    Vector3d d;
    if (e->hasGroup(11, sub)) {
        d = normalized(e->getPoint(11, {}, sub));
    } else {
        const double rot = e->getDouble(50, 0.0, sub) * kDegToRad;
        d = ocsToWcs({std::cos(rot), std::sin(rot), 0}, n);
    }
    const Vector3d u = cross(n, d);
    const Vector3d d2 = m.applyVector(d), u2 = m.applyVector(u);
    const double dl = length(d2);
    if (dl <= 0)
        return;
    const Vector3d c = cross(d2, u2);
    const Vector3d n2 = length(c) > 0 ? cleanNormal(normalized(c)) : n;
    const double hs = length(c) / dl;
    e->setPoint(10, m.apply(e->getPoint(10, {}, sub)), sub);
    e->setDouble(40, e->getDouble(40, 0.0, sub) * hs, sub);
    for (int code : {41, 46})
        if (e->hasGroup(code, sub))
            e->setDouble(code, e->getDouble(code, 0.0, sub) * dl, sub);
    if (e->hasGroup(11, sub) || !e->hasGroup(50, sub))
        e->setPoint(11, d2 * (1.0 / dl), sub);
    if (e->hasGroup(50, sub))
        e->setDouble(50, angleInPlane(d2, n2) / kDegToRad, sub);
    setPointIf(e, 210, n2, {0, 0, 1}, sub);
}

void transformXlineRay(Entity* e, const Matrix3d& m, std::string_view sub)
{
    transformPoints(e, 10, m, sub);
    transformUnitVectors(e, 11, m, sub);
}

void transformLeader(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbLeader";
    transformPoints(e, 10, m, sub);
    const double s = m.scale();
    for (int c : {40, 41})
        if (e->hasGroup(c, sub))
            e->setDouble(c, e->getDouble(c, 0.0, sub) * s, sub);
    if (e->hasGroup(210, sub))
        e->setPoint(210, cleanNormal(m.applyNormal(e->getPoint(210, {0, 0, 1}, sub))), sub);
    transformUnitVectors(e, 211, m, sub);
    transformPoints(e, 212, m, sub, true);
    transformPoints(e, 213, m, sub, true);
}

void transformMline(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbMline";
    const double s = m.scale();
    transformPoints(e, 10, m, sub);
    transformPoints(e, 11, m, sub);
    transformUnitVectors(e, 12, m, sub);
    transformUnitVectors(e, 13, m, sub);
    if (e->hasGroup(40, sub))
        e->setDouble(40, e->getDouble(40, 1.0, sub) * s, sub);
    if (e->hasGroup(210, sub))
        e->setPoint(210, cleanNormal(m.applyNormal(e->getPoint(210, {0, 0, 1}, sub))), sub);
}

void transformImage(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbRasterImage";
    e->setPoint(10, m.apply(e->getPoint(10, {}, sub)), sub);
    e->setPoint(11, m.applyVector(e->getPoint(11, {}, sub)), sub);
    e->setPoint(12, m.applyVector(e->getPoint(12, {}, sub)), sub);
}

void transformViewport(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbViewport";
    const double s = m.scale();
    e->setPoint(10, m.apply(e->getPoint(10, {}, sub)), sub);
    for (int c : {40, 41})
        e->setDouble(c, e->getDouble(c, 0.0, sub) * s, sub);
}

void transformTolerance(Entity* e, const Matrix3d& m)
{
    const char* sub = "AcDbFcf";
    transformPoints(e, 10, m, sub);
    transformUnitVectors(e, 11, m, sub);
    if (e->hasGroup(210, sub))
        e->setPoint(210, cleanNormal(m.applyNormal(e->getPoint(210, {0, 0, 1}, sub))), sub);
}

void transformSubDMesh(Entity* e, const Matrix3d& m)
{
    int b, end;
    e->segment("AcDbSubDMesh", b, end);
    TagList& t = e->groups();
    const int count = t.find(92, b, end);
    if (count < 0)
        return;
    int left = int(t.toInt(count));
    for (int i = count + 1; i < end && left > 0;) {
        if (t.code(i) != 10)
            break;
        int next;
        writePointAt(t, i, end, m.apply(readPointAt(t, i, end, next)));
        i = next;
        --left;
    }
}

void transformOle(Entity* e, const Matrix3d& m)
{
    transformPoints(e, 10, m, "AcDbOle2Frame");
    transformPoints(e, 11, m, "AcDbOle2Frame");
}

}  // namespace

OpStatus transformBy(Entity* e, const Matrix3d& m, Entity** replacement, BlockTableRecord* owner)
{
    if (replacement)
        *replacement = nullptr;
    if (!e)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("null entity"));
    if (e->isKindOf<Line>())
        transformExtruded(e, m, "AcDbLine", {10, 11});
    else if (e->isKindOf<PointEntity>())
        transformExtruded(e, m, "AcDbPoint", {10});
    else if (e->isKindOf<Arc>())
        return transformCircular(e, m, true, replacement, owner);
    else if (e->isKindOf<Circle>())
        return transformCircular(e, m, false, replacement, owner);
    else if (e->isKindOf<Ellipse>())
        transformEllipse(e, m);
    else if (e->isKindOf<Spline>())
        transformSpline(e, m);
    else if (e->isKindOf<Polyline>())
        transformLwPolyline(e, m);
    else if (e->isKindOf<Polyline2d>() || e->isKindOf<Polyline3d>() || e->isKindOf<PolygonMesh>()
             || e->isKindOf<PolyFaceMesh>())
        transformPolyline(e, m);
    else if (e->isKindOf<Solid>() || e->isKindOf<Trace>())
        transformSolid(e, m);
    else if (e->isKindOf<Face>())
        transformPoints(e, 10, m, "AcDbFace"), transformPoints(e, 11, m, "AcDbFace"),
            transformPoints(e, 12, m, "AcDbFace"), transformPoints(e, 13, m, "AcDbFace");
    else if (e->isKindOf<Shape>())
        transformTextLike(e, m, "AcDbShape", false);
    else if (e->isKindOf<Xline>())
        transformXlineRay(e, m, "AcDbXline");
    else if (e->isKindOf<Ray>())
        transformXlineRay(e, m, "AcDbRay");
    else if (e->isKindOf<Text>())
        transformTextLike(e, m, "AcDbText", true);
    else if (e->isKindOf<MText>())
        transformMText(e, m);
    else if (auto* ref = cast<BlockReference>(e))
        transformBlockReference(ref, m);
    else if (auto* dim = cast<Dimension>(e))
        transformDimension(dim, m);
    else if (e->isKindOf<Leader>())
        transformLeader(e, m);
    else if (auto* h = cast<Hatch>(e))
        transformHatch(h, m);
    else if (e->isKindOf<Mline>())
        transformMline(e, m);
    else if (e->isKindOf<RasterImage>())
        transformImage(e, m);
    else if (e->isKindOf<Viewport>())
        transformViewport(e, m);
    else if (e->isKindOf<Tolerance>())
        transformTolerance(e, m);
    else if (e->isKindOf<SubDMesh>())
        transformSubDMesh(e, m);
    else if (e->isKindOf<Ole2Frame>())
        transformOle(e, m);
    else
        return OpStatus::NotApplicable;
    return OpStatus::Ok;
}

namespace ops_detail {
void transformTextEntity(Entity* e, const Matrix3d& m) { transformTextLike(e, m, "AcDbText", true); }
}  // namespace ops_detail

}  // namespace kit

namespace kit {

void transformViewportView(Viewport* vp, const Matrix3d& m)
{
    if (!vp)
        throw Error(ErrorCode::InvalidArgument, QStringLiteral("null viewport"));
    const char* sub = "AcDbViewport";
    const double s = m.scale();
    if (vp->hasGroup(17, sub))
        vp->setPoint(17, m.apply(vp->getPoint(17, {}, sub)), sub);
    if (vp->hasGroup(16, sub)) {
        const Vector3d d = normalized(m.applyVector(vp->getPoint(16, {0, 0, 1}, sub)));
        vp->setPoint(16, d, sub);
    }
    if (vp->hasGroup(12, sub)) {
        const Point3d c = vp->getPoint(12, {}, sub);
        const Vector3d t = m.applyVector({c.x, c.y, 0});
        vp->setPoint(12, {t.x, t.y, 0}, sub, false);
    }
    for (int code : {45, 43, 44}) {
        if (vp->hasGroup(code, sub))
            vp->setDouble(code, vp->getDouble(code, 0.0, sub) * s, sub);
    }
}

}  // namespace kit
