// Transforms of block references and dimensions.
#include "kit/database.h"
#include "kit/ops/blocks.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/transform.h"
#include "tagutil.h"
#include "transform_impl.h"

namespace kit::ops_detail {

Matrix3d blockTransform(const BlockReference* ref, int col, int row)
{
    const Vector3d n = ref->normal();
    const Point3d s = ref->scaleFactors();
    const double rot = ref->rotation();
    Point3d origin;
    if (auto* btr = ref->blockTableRecord().as<BlockTableRecord>())
        origin = btr->origin();
    Matrix3d m = Matrix3d::planeToWorld(n) * Matrix3d::translation(ref->position()) * Matrix3d::rotation(rot);
    if (col != 0 || row != 0) {
        auto* mi = cast<MInsertBlock>(ref);
        if (mi)
            m = m * Matrix3d::translation({col * mi->columnSpacing(), row * mi->rowSpacing(), 0});
    }
    return m * Matrix3d::scaling(s.x, s.y, s.z) * Matrix3d::translation(Point3d{} - origin);
}

void transformBlockReference(BlockReference* ref, const Matrix3d& m)
{
    const char* sub = "AcDbBlockReference";
    const Vector3d n = ref->normal();
    const Point3d s = ref->scaleFactors();
    const double rot = ref->rotation();
    const Matrix3d b =
        m * Matrix3d::planeToWorld(n) * Matrix3d::translation(ref->position()) * Matrix3d::rotation(rot)
        * Matrix3d::scaling(s.x, s.y, s.z);
    const Vector3d X{b(0, 0), b(1, 0), b(2, 0)}, Y{b(0, 1), b(1, 1), b(2, 1)}, Z{b(0, 2), b(1, 2), b(2, 2)};
    const Point3d P{b(0, 3), b(1, 3), b(2, 3)};
    const Vector3d c = cross(X, Y);
    Vector3d n2 = length(c) > 1e-300 ? normalized(c) : normalized(Z);
    if (dot(n2, Z) < 0)
        n2 = n2 * -1.0;
    n2 = cleanNormal(n2);
    const Point3d xo = wcsToOcs(X, n2), yo = wcsToOcs(Y, n2);
    double rot2 = std::atan2(xo.y, xo.x);
    if (rot2 < 0)
        rot2 += 2 * kPi;
    const double sx = std::hypot(xo.x, xo.y);
    const double sy = -std::sin(rot2) * yo.x + std::cos(rot2) * yo.y;
    const double sz = dot(Z, n2);
    ref->setPoint(10, wcsToOcs(P, n2), sub);
    setDoubleIf(ref, 41, sx, 1.0, sub);
    setDoubleIf(ref, 42, sy, 1.0, sub);
    setDoubleIf(ref, 43, sz, 1.0, sub);
    setDoubleIf(ref, 50, rot2 / kDegToRad, 0.0, sub);
    setPointIf(ref, 210, n2, {0, 0, 1}, sub);
    if (auto* mi = cast<MInsertBlock>(ref)) {
        const Matrix3d r = Matrix3d::planeToWorld(n) * Matrix3d::rotation(rot);
        const double cs = length(m.applyVector(r.applyVector({1, 0, 0})));
        const double rs = length(m.applyVector(r.applyVector({0, 1, 0})));
        setDoubleIf(mi, 44, mi->columnSpacing() * cs, 0.0, "AcDbMInsertBlock");
        setDoubleIf(mi, 45, mi->rowSpacing() * rs, 0.0, "AcDbMInsertBlock");
    }
    for (Entity* a : ref->subEntities()) {
        if (a->isKindOf<Text>())
            transformTextEntity(a, m);
    }
}

namespace {
// A copy of a dimension's block with its entities transformed by m.
QString transformedDimensionBlock(Dimension* dim, const Matrix3d& m)
{
    auto* src = dim->dimBlockId().as<BlockTableRecord>();
    if (!src)
        return QString();
    Database* db = dim->database();
    BlockTableRecord* dst =
        createBlockRecord(db, nextAnonymousBlockName(db, QStringLiteral("*D")), src->origin(), src->blockFlags() | 1);
    const std::vector<Entity*>& ents = src->entities();
    const size_t n = ents.size();  // the source may be dst's own entities: fix the count
    for (size_t i = 0; i < n; ++i) {
        if (ents[i]->isErased())
            continue;
        Entity* c = cloneEntity(ents[i]);
        dst->appendEntity(c);
        transformBy(c, m, nullptr, dst);
    }
    return dst->name();
}
}  // namespace

void transformDimension(Dimension* dim, const Matrix3d& m)
{
    const char* sub = "AcDbDimension";
    const Vector3d n = dim->normal();
    const PlaneMap pm(m, n);
    // World points: the definition point (10) and the kind's own points (13-16).
    transformPoints(dim, 10, m, sub);
    for (const char* s : {"AcDbAlignedDimension", "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                          "AcDbRadialDimension", "AcDb3PointAngularDimension", "AcDbOrdinateDimension",
                          "AcDbArcDimension", "AcDbRadialDimensionLarge"}) {
        if (dim->groups().findSubclass(s) < 0)
            continue;
        for (int c : {13, 14, 15, 16})
            transformPoints(dim, c, m, s);
    }
    if (dim->groups().findSubclass("AcDbAlignedDimension") < 0 && dim->groups().findSubclass("AcDbDimension") < 0)
        for (int c : {13, 14, 15, 16})
            transformPoints(dim, c, m, {});
    // OCS points: the text middle (11) and the clone insertion point (12).
    for (int c : {11, 12})
        if (dim->hasGroup(c, sub))
            dim->setPoint(c, pm.ocsMap.apply(dim->getPoint(c, {}, sub)), sub);
    auto turn = [&](int code, std::string_view s) {
        if (!dim->hasGroup(code, s))
            return;
        const double a = dim->getDouble(code, 0.0, s) * kDegToRad;
        const Point3d d = pm.ocsMap.applyVector({std::cos(a), std::sin(a), 0});
        dim->setDouble(code, std::atan2(d.y, d.x) / kDegToRad, s);
    };
    turn(53, sub);
    turn(51, sub);
    turn(50, "AcDbRotatedDimension");
    const int kind = dim->dimensionType() & 7;
    if (kind != 2 && kind != 5 && dim->hasGroup(42, sub))
        dim->setDouble(42, dim->measurement() * pm.inPlaneScale, sub);
    setPointIf(dim, 210, pm.newNormal, {0, 0, 1}, sub);
    const Matrix3d blockMap =
        Matrix3d::planeToWorld(pm.newNormal).inverse() * m * Matrix3d::planeToWorld(n);
    const QString name = transformedDimensionBlock(dim, blockMap);
    if (!name.isEmpty())
        dim->setString(2, name, sub);
}

}  // namespace kit::ops_detail
