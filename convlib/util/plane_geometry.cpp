#include "util/plane_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 1e-6;

}  // namespace

double GetVectorAngle(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double a = 0.0;
    if (dx != 0.0) {
        a = std::atan(dy / dx);
        if (dx < 0.0)
            a += kPi;
    } else if (dy > 0.0) {
        a = kPi / 2.0;
    } else if (dy < 0.0) {
        a = 3.0 * kPi / 2.0;
    }
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

double GetDistance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

double RotatePoint(double& x, double& y, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double nx = x * c - y * s;
    y = y * c + x * s;
    x = nx;
    return x;
}

double RotatePointBack(double& x, double& y, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double nx = x * c + y * s;
    y = y * c - x * s;
    x = nx;
    return x;
}

double GetPointLineDistance(double x1, double y1, double px, double py, double x2, double y2)
{
    const double a = GetVectorAngle(x1, y1, x2, y2);
    return std::cos(a) * (py - y1) - std::sin(a) * (px - x1);
}

bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4, double& x, double& y)
{
    // Work in the frame of the first segment: t runs along it, w across it.
    const double a = GetVectorAngle(x1, y1, x2, y2);
    const double c = std::cos(a);
    const double s = std::sin(a);
    auto along = [&](double px, double py) { return px * c + py * s; };
    auto across = [&](double px, double py) { return py * c - px * s; };
    const double t1 = along(x1, y1);
    const double t2 = along(x2, y2);
    const double w1 = across(x1, y1);
    const double t3 = along(x3, y3);
    const double w3 = across(x3, y3);
    const double t4 = along(x4, y4);
    const double w4 = across(x4, y4);
    x = t1;
    y = w1;
    // The second segment runs parallel to the first (or has no length across it).
    if (w4 - w3 == 0.0)
        return false;
    // The first segment's line does not pass between the second segment's ends.
    if (std::fabs(w1 - w3) + std::fabs(w4 - w1) - std::fabs(w4 - w3) > kTolerance)
        return false;
    const double tc = t3 + (t4 - t3) * (w1 - w3) / (w4 - w3);
    x = tc;
    // The crossing lies outside the first segment.
    if (std::fabs(t2 - tc) + std::fabs(tc - t1) - std::fabs(t2 - t1) > kTolerance)
        return false;
    x = tc * c - w1 * s;
    y = w1 * c + tc * s;
    return true;
}
