#pragma once
// Helpers that read and change points kept as groups (x at code c, y at c+10, z at c+20).
#include <numbers>

#include "kit/angles.h"
#include "kit/object.h"
#include "kit/ops/matrix.h"

namespace kit::ops_detail {

constexpr double kPi = std::numbers::pi;
using kit::kDegToRad;

// Reads the point whose x group is at i; sets `next` past its last group.
inline Point3d readPointAt(const TagList& t, int i, int end, int& next)
{
    const int c = t.code(i);
    Point3d p{t.toDouble(i), 0, 0};
    next = i + 1;
    if (next < end && t.code(next) == c + 10) {
        p.y = t.toDouble(next++);
        if (next < end && t.code(next) == c + 20)
            p.z = t.toDouble(next++);
    }
    return p;
}

inline void writePointAt(TagList& t, int i, int end, const Point3d& p)
{
    const int c = t.code(i);
    t.setDouble(i, p.x);
    if (i + 1 < end && t.code(i + 1) == c + 10) {
        t.setDouble(i + 1, p.y);
        if (i + 2 < end && t.code(i + 2) == c + 20)
            t.setDouble(i + 2, p.z);
    }
}

// Applies f to every point with the x code in [b, e) of the groups.
template <class F> void forPoints(TagList& t, int b, int e, int code, F f)
{
    for (int i = b; i < e;) {
        if (t.code(i) != code) {
            ++i;
            continue;
        }
        int next;
        const Point3d p = readPointAt(t, i, e, next);
        writePointAt(t, i, e, f(p));
        i = next;
    }
}

// Transforms the points (or direction vectors) with the code in the segment of subclass.
inline void transformPoints(Object* o, int code, const Matrix3d& m, std::string_view subclass, bool vector = false)
{
    int b, e;
    o->segment(subclass, b, e);
    forPoints(o->groups(), b, e, code, [&](const Point3d& p) { return vector ? m.applyVector(p) : m.apply(p); });
}

inline void transformUnitVectors(Object* o, int code, const Matrix3d& m, std::string_view subclass)
{
    int b, e;
    o->segment(subclass, b, e);
    forPoints(o->groups(), b, e, code, [&](const Point3d& p) { return normalized(m.applyVector(p)); });
}

// Sets a point group only when the object has it or the value differs from the default.
inline void setPointIf(Object* o, int code, const Point3d& p, const Point3d& def, std::string_view subclass)
{
    if (o->hasGroup(code, subclass) || !(p == def))
        o->setPoint(code, p, subclass);
}
inline void setDoubleIf(Object* o, int code, double v, double def, std::string_view subclass)
{
    if (o->hasGroup(code, subclass) || v != def)
        o->setDouble(code, v, subclass);
}

// The angle of a direction in the plane of a normal (radians, 0..2pi).
inline double angleInPlane(const Vector3d& dir, const Vector3d& normal)
{
    Vector3d x, y;
    ocsAxes(normal, x, y);
    double a = std::atan2(dot(dir, y), dot(dir, x));
    if (a < 0)
        a += 2 * kPi;
    return a;
}

// Snaps a normal that is within rounding of the z axis onto it.
inline Vector3d cleanNormal(Vector3d n)
{
    if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12)
        return {0, 0, n.z < 0 ? -1.0 : 1.0};
    return n;
}

// How a matrix maps a plane (given by its normal) onto the plane of the result: the new
// normal and the matrix from old object coordinates to new object coordinates.
struct PlaneMap {
    Vector3d oldNormal, newNormal;
    Vector3d xImage, yImage;  // images of the old plane's unit axes (world)
    Matrix3d ocsMap;          // old OCS -> new OCS
    double inPlaneScale = 1;  // sqrt of the area factor
    bool uniform = true;      // equal scaling in the plane, no shear
    PlaneMap(const Matrix3d& m, const Vector3d& normal)
    {
        oldNormal = normal;
        Vector3d x, y;
        ocsAxes(normal, x, y);
        xImage = m.applyVector(x);
        yImage = m.applyVector(y);
        const Vector3d c = cross(xImage, yImage);
        const double cl = length(c);
        newNormal = cl > 1e-300 ? cleanNormal(c * (1.0 / cl)) : cleanNormal(normalized(m.applyVector(normalized(normal))));
        const Matrix3d toOld = Matrix3d::planeToWorld(normal);
        const Matrix3d toNew = Matrix3d::planeToWorld(newNormal);
        Matrix3d inv = toNew;  // orthonormal: inverse is the transpose
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                inv(i, j) = toNew(j, i);
        ocsMap = inv * m * toOld;
        inPlaneScale = std::sqrt(cl);
        const double lx = length(xImage), ly = length(yImage);
        const double s = std::fmax(lx, ly);
        uniform = s > 0 && std::fabs(lx - ly) <= 1e-9 * s && std::fabs(dot(xImage, yImage)) <= 1e-9 * s * s;
    }
};

}  // namespace kit::ops_detail
