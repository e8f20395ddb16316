/*
 * Turns arcs into point lists and carries such lists from the plane of an extrusion direction into
 * world X and Y. TessellateArc writes points in the arc's own plane; ArcPointsToWorld then
 * overwrites the same arrays with world values. The plane's axes come from GetArbitraryXAxis
 * through BuildOcsMatrix and TransformPoint. The only state is two fixed axes set by the
 * constructor.
 */
#include "operations/extrusion_helper.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this, both X and Y of a direction count as zero (the arbitrary axis algorithm).
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;
// Grid angles tried: ten turns of the grid.
constexpr int kGridAngles = 10000;

kit::Vector3d crossProduct(const kit::Vector3d& a, const kit::Vector3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double norm(const kit::Vector3d& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

kit::Vector3d divided(const kit::Vector3d& v, double l)
{
    // A vector of length 0 comes back unchanged, so nothing is divided by zero.
    return l > 0.0 ? kit::Vector3d{v.x / l, v.y / l, v.z / l} : v;
}

}  // namespace

CExtrusionHelper::CExtrusionHelper() : m_yAxis{0, 1, 0}, m_zAxis{0, 0, 1} {}

int CExtrusionHelper::TessellateArc(const kit::Point3d& c, double r, double start, double end, Coordinates& x,
                                    Coordinates& y) const
{
    const double step = std::atan(1.0) * 8.0 / 999.0;
    int n = 0;
    x[n] = c.x + r * std::cos(start);
    y[n] = c.y + r * std::sin(start);
    ++n;
    // The limit of 999 keeps the last place free for the end point. A full circle from 0 writes
    // the start, 998 grid angles and the end: 1000 points.
    for (int i = 0; i < kGridAngles && n < 999; ++i) {
        const double angle = i * step;
        if (angle >= end)
            break;
        if (angle > start) {
            x[n] = c.x + r * std::cos(angle);
            y[n] = c.y + r * std::sin(angle);
            ++n;
        }
    }
    x[n] = c.x + r * std::cos(end);
    y[n] = c.y + r * std::sin(end);
    return n + 1;
}

double CExtrusionHelper::GetArbitraryXAxis(kit::Vector3d& axis, const kit::Vector3d& n) const
{
    // Close to world Z, the cross product with Z would almost vanish, so world Y is used. For n =
    // (0, 0, 1) this gives (1, 0, 0).
    if (std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit)
        axis = crossProduct(m_yAxis, n);
    else
        axis = crossProduct(m_zAxis, n);
    const double l = norm(axis);
    axis = divided(axis, l);
    return l;
}

void CExtrusionHelper::SetIdentity(Matrix& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

void CExtrusionHelper::BuildOcsMatrix(const kit::Vector3d& n, Matrix& m) const
{
    kit::Vector3d xAxis;
    GetArbitraryXAxis(xAxis, n);
    // n may not have unit length, so the product is normalised; n itself enters the third column
    // unscaled.
    const kit::Vector3d yAxis = divided(crossProduct(n, xAxis), norm(crossProduct(n, xAxis)));
    SetIdentity(m);
    const kit::Vector3d columns[3] = {xAxis, yAxis, n};
    for (int c = 0; c < 3; ++c) {
        m[0][c] = columns[c].x;
        m[1][c] = columns[c].y;
        m[2][c] = columns[c].z;
    }
}

void CExtrusionHelper::ApplyAxes(kit::Point3d& out, const kit::Point3d& p, const kit::Vector3d& a,
                                 const kit::Vector3d& b, const kit::Vector3d& c)
{
    out = {p.x * a.x + p.y * b.x + p.z * c.x, p.x * a.y + p.y * b.y + p.z * c.y, p.x * a.z + p.y * b.z + p.z * c.z};
}

void CExtrusionHelper::TransformPoint(const kit::Point3d& p, kit::Point3d& out, const kit::Vector3d& n) const
{
    Matrix m;
    BuildOcsMatrix(n, m);
    out = {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
           m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
           m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

void CExtrusionHelper::ArcPointsToWorld(const kit::Point3d& p, int count, Coordinates& x, Coordinates& y,
                                        const kit::Vector3d& n) const
{
    kit::Point3d e1, e2, e3;
    TransformPoint({1, 0, 0}, e1, n);
    TransformPoint({0, 1, 0}, e2, n);
    TransformPoint({0, 0, 1}, e3, n);
    // Normalising again brings e3 to length 1 even when n is longer or shorter.
    e1 = divided(e1, norm(e1));
    e2 = divided(e2, norm(e2));
    e3 = divided(e3, norm(e3));
    kit::Point3d origin;
    // The offset p is given in the plane's coordinates too, so it is turned into world axes before
    // it is added.
    ApplyAxes(origin, p, e1, e2, e3);
    count = std::clamp(count, 0, kMaxPoints);
    for (int i = 0; i < count; ++i) {
        // Both results are computed before either is stored, since each needs the old x[i] and
        // y[i].
        const double wx = x[i] * e1.x + y[i] * e2.x;
        const double wy = x[i] * e1.y + y[i] * e2.y;
        x[i] = wx + origin.x;
        y[i] = wy + origin.y;
    }
}
