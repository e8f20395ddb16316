/*
 * Finds the circle through three points and narrows it to an arc between the outer two. The arc
 * fit first needs a circle, then rejects arcs that are too flat or too short. Results go out
 * through the reference parameters, which may already be overwritten when false is returned.
 */
#include "steps/curve_fit.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "util/plane_geometry.h"

namespace {

double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

}  // namespace

bool CircleThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         double& radius, double& cx, double& cy)
{
    const double t = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    // The exact zero test protects the divisions by t when the tolerance is 0 or negative.
    if (std::fabs(t) < tolerance || t == 0.0)
        return false;
    // x^2 + y^2 + A x + B y + E = 0 through the three points, by Cramer's rule.
    const double k0 = -(x0 * x0 + y0 * y0), k1 = -(x1 * x1 + y1 * y1), k2 = -(x2 * x2 + y2 * y2);
    const double a = det3(k0, y0, 1, k1, y1, 1, k2, y2, 1) / t;
    const double b = det3(x0, k0, 1, x1, k1, 1, x2, k2, 1) / t;
    const double e = det3(x0, y0, k0, x1, y1, k1, x2, y2, k2) / t;
    cx = -a / 2;
    cy = -b / 2;
    const double squared = cx * cx + cy * cy - e;
    if (squared < 0)
        return false;
    radius = std::sqrt(squared);
    return radius != 0.0;
}

bool FitArcThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         double& radius, double& cx, double& cy, double& startAngle, double& endAngle)
{
    const double h = GetPointLineDistance(x0, y0, x1, y1, x2, y2);
    if (!CircleThroughPoints(x0, y0, x1, y1, x2, y2, tolerance, radius, cx, cy))
        return false;
    const double theta = GetVectorAngle(x0, y0, x2, y2);
    const double w = GetDistance(x0, y0, x2, y2);
    double mx = cx - x0, my = cy - y0;
    RotatePointBack(mx, my, theta);
    const double e = std::fabs(my);
    // The arc's height over its chord, radius - e, is doubled, taken as a percentage of the chord
    // and divided by the radius: a half circle of radius 10 has e = 0 and w = 20, which gives 10.
    // Here w is not 0, because coinciding end points make t 0 and fail the circle.
    const double bulge = (radius - e) * 2 / w * 100 / radius;
    if (tolerance > bulge)
        return false;
    // The side of the chord on which the middle point lies decides which end comes first, so that
    // the counter-clockwise sweep passes through that point.
    if (h > 0) {
        startAngle = GetVectorAngle(cx, cy, x2, y2);
        endAngle = GetVectorAngle(cx, cy, x0, y0);
    } else {
        startAngle = GetVectorAngle(cx, cy, x0, y0);
        endAngle = GetVectorAngle(cx, cy, x2, y2);
    }
    // Angles next to 0, from either side, are 0.
    for (double* angle : {&startAngle, &endAngle})
        if (std::fabs(*angle) < 0.000001 || std::fabs(*angle - 2 * std::numbers::pi) < 0.000001)
            *angle = 0;
    return std::fabs(startAngle - endAngle) >= std::numbers::pi / 180;
}
