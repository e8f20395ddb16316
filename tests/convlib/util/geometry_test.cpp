// Plane geometry: angles (also across 0/360 degrees), distances, rotations, point-line
// distances and segment crossings, with the degenerate cases.
#include <gtest/gtest.h>

#include "util/plane_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-12;

}  // namespace

TEST(PlaneGeometry, VectorAngleLiesInZeroToTwoPi)
{
    struct Case {
        double x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0.0},
        {0, 0, 1, 1, kPi / 4},
        {0, 0, 0, 1, kPi / 2},
        {0, 0, -1, 1, 3 * kPi / 4},
        {0, 0, -1, 0, kPi},
        {0, 0, -1, -1, 5 * kPi / 4},
        {0, 0, 0, -1, 3 * kPi / 2},
        {0, 0, 1, -1, 7 * kPi / 4},
        {1, 1, 1, 1, 0.0},           // null vector
        {5, 5, 6, 5 + 1e-9, 1e-9},   // just above 0 degrees
        {5, 5, 6, 5 - 1e-9, 2 * kPi - 1e-9},  // just below 360 degrees
        {2, 3, 2 - 1e-9, 4, kPi / 2 + 1e-9},
    };
    for (const Case& c : cases) {
        const double a = GetVectorAngle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(a, c.angle, 1e-9) << c.x2 << "," << c.y2;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * kPi);
    }
}

TEST(PlaneGeometry, Distance)
{
    struct Case {
        double x1, y1, x2, y2, d;
    };
    const Case cases[] = {
        {0, 0, 3, 4, 5}, {1, 1, 1, 1, 0}, {-1, -1, 2, 3, 5}, {0, 0, 1e200, 1e200, std::sqrt(2.0) * 1e200},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetDistance(c.x1, c.y1, c.x2, c.y2), c.d);
}

TEST(PlaneGeometry, RotationsAboutTheOriginAndTheirInverse)
{
    struct Case {
        double x, y, angle, rx, ry;  // RotatePoint result
    };
    const Case cases[] = {
        {1, 0, kPi / 2, 0, 1},
        {1, 0, -kPi / 2, 0, -1},
        {0, 2, kPi, 0, -2},
        {1, 1, 2 * kPi, 1, 1},       // a full turn
        {1, 0, 5 * kPi / 2, 0, 1},   // more than a full turn
        {0, 0, 1.234, 0, 0},
    };
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        EXPECT_NEAR(RotatePoint(x, y, c.angle), c.rx, kEps);
        EXPECT_NEAR(x, c.rx, kEps);
        EXPECT_NEAR(y, c.ry, kEps);
        EXPECT_NEAR(RotatePointBack(x, y, c.angle), c.x, kEps);
        EXPECT_NEAR(y, c.y, kEps);
        // Clockwise by a is counter-clockwise by -a.
        double bx = c.x, by = c.y, fx = c.x, fy = c.y;
        RotatePointBack(bx, by, c.angle);
        RotatePoint(fx, fy, -c.angle);
        EXPECT_NEAR(bx, fx, kEps);
        EXPECT_NEAR(by, fy, kEps);
    }
}

TEST(PlaneGeometry, PointLineDistanceIsPositiveOnTheLeft)
{
    struct Case {
        double x1, y1, px, py, x2, y2, d;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0, 1},
        {0, 0, 0, -1, 1, 0, -1},
        {0, 0, 1, 2, 0, 5, -1},    // right of an upward line
        {0, 0, -3, 9, 0, 5, 3},
        {0, 0, 2, 2, 4, 4, 0},     // on the line, beyond the second point too
        {1, 1, 3, 3, 0, 0, 0},
        {0, 0, 0, 1, -1, 0, -1},   // direction reversed
        {2, 2, 5, 7, 2, 2, 5},     // both points equal: the line runs along the x axis
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetPointLineDistance(c.x1, c.y1, c.px, c.py, c.x2, c.y2), c.d, kEps)
            << c.px << "," << c.py;
}

TEST(PlaneGeometry, SegmentCrossings)
{
    struct Case {
        const char* what;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        bool meet;
        double x, y;
    };
    const Case cases[] = {
        {"crossing", 0, 0, 2, 0, 1, -1, 1, 1, true, 1, 0},
        {"crossing, first reversed", 2, 0, 0, 0, 1, -1, 1, 1, true, 1, 0},
        {"diagonals", 0, 0, 2, 2, 0, 2, 2, 0, true, 1, 1},
        {"beside the first segment", 0, 0, 2, 0, 3, -1, 3, 1, false, 0, 0},
        {"second does not reach the line", 0, 0, 2, 0, 1, 0.5, 1, 1, false, 0, 0},
        {"second ends on the first", 0, 0, 2, 0, 1, 0, 1, 1, true, 1, 0},
        {"touch at end points", 0, 0, 2, 0, 2, 0, 2, 2, true, 2, 0},
        {"touch within 1e-6", 0, 0, 2, 0, 2 + 3e-7, -1, 2 + 3e-7, 1, true, 2 + 3e-7, 0},
        {"miss by more than 1e-6", 0, 0, 2, 0, 2 + 1e-5, -1, 2 + 1e-5, 1, false, 0, 0},
        {"parallel", 0, 0, 2, 0, 0, 1, 2, 1, false, 0, 0},
        {"collinear, overlapping", 0, 0, 2, 0, 1, 0, 3, 0, false, 0, 0},
        {"collinear, same segment", 0, 0, 2, 0, 0, 0, 2, 0, false, 0, 0},
        {"second of zero length on the first", 0, 0, 2, 0, 1, 0, 1, 0, false, 0, 0},
        {"first of zero length on the second", 1, 0, 1, 0, 0, -1, 2, 1, true, 1, 0},
        {"first of zero length beside the second", 1, 5, 1, 5, 0, -1, 2, 1, false, 0, 0},
        {"both of zero length", 1, 1, 1, 1, 1, 1, 1, 1, false, 0, 0},
        {"crossing across the 0/360 direction", 0, 0, 4, -1e-9, 2, -1, 2, 1, true, 2, 0},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1;
        const bool meet = IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y);
        EXPECT_EQ(meet, c.meet) << c.what;
        if (meet && c.meet) {
            EXPECT_NEAR(x, c.x, 1e-9) << c.what;
            EXPECT_NEAR(y, c.y, 1e-9) << c.what;
        }
    }
}
