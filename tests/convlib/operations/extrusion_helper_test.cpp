// The extrusion helper: frames of the arbitrary axis algorithm (with its strict threshold),
// points carried into world coordinates, and the tessellation's first, grid and last points.
#include <gtest/gtest.h>

#include "operations/extrusion_helper.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kEps = 1e-12;

bool near(const kit::Point3d& a, const kit::Point3d& b, double tol = kEps)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

}  // namespace

TEST(ExtrusionHelper, FramesFollowTheArbitraryAxisAlgorithm)
{
    const CExtrusionHelper h;
    struct Case {
        kit::Vector3d n;
        kit::Vector3d xAxis;
        kit::Point3d world;  // of the plane point (2, 3, 0)
    };
    const double t = 1.0 / 64.0;
    const double l = std::sqrt(1 - t * t);
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {2, 3, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {-2, 3, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 2, 3}},
        // On the threshold the world Z axis makes the cross product: (0, 0, 1) x n.
        {{t, 0, l}, {0, 1, 0}, {-3 * l, 2, 3 * t}},
    };
    for (const Case& c : cases) {
        kit::Vector3d axis;
        h.GetArbitraryXAxis(axis, c.n);
        EXPECT_TRUE(near(axis, c.xAxis)) << c.n.x << " " << c.n.y << " " << c.n.z;
        kit::Point3d world;
        h.TransformPoint({2, 3, 0}, world, c.n);
        EXPECT_TRUE(near(world, c.world)) << c.n.x << " " << c.n.y << " " << c.n.z;
        CExtrusionHelper::Coordinates x{}, y{};
        x[0] = 2;
        y[0] = 3;
        h.ArcPointsToWorld({0, 0, 0}, 1, x, y, c.n);
        EXPECT_NEAR(x[0], c.world.x, kEps);
        EXPECT_NEAR(y[0], c.world.y, kEps);
    }
    // The offset is a point of the plane as well.
    CExtrusionHelper::Coordinates x{}, y{};
    x[0] = 1;
    h.ArcPointsToWorld({5, 6, 7}, 1, x, y, {0, 0, -1});
    EXPECT_NEAR(x[0], -6, kEps);
    EXPECT_NEAR(y[0], 6, kEps);
}

TEST(ExtrusionHelper, TessellationHasTheEndsAndTheGridAnglesStrictlyBetween)
{
    const CExtrusionHelper h;
    CExtrusionHelper::Coordinates x{}, y{};
    const double pi = std::numbers::pi;
    const double step = std::atan(1.0) * 8.0 / 999.0;  // the grid as the helper computes it

    // A full circle: the start, the 998 grid angles between, the end on the start.
    int n = h.TessellateArc({1, 2, 9}, 2, 0, 2 * pi, x, y);
    ASSERT_EQ(n, 1000);
    EXPECT_NEAR(x[0], 3, kEps);
    EXPECT_NEAR(y[0], 2, kEps);
    EXPECT_NEAR(x[1], 1 + 2 * std::cos(step), kEps);
    EXPECT_NEAR(x[999], x[0], 1e-9);
    EXPECT_NEAR(y[999], y[0], 1e-9);

    // Shorter than a step, between two grid angles: its two ends only.
    n = h.TessellateArc({0, 0, 0}, 1, 1.1 * step, 1.9 * step, x, y);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(x[1], std::cos(1.9 * step), kEps);

    // Ends on grid angles are not added twice.
    n = h.TessellateArc({0, 0, 0}, 1, 2 * step, 5 * step, x, y);
    EXPECT_EQ(n, 4);

    // An arc over the zero angle (the end raised by a turn) reaches past 2π.
    n = h.TessellateArc({0, 0, 0}, 1, 1.5 * pi, 2.5 * pi, x, y);
    EXPECT_NEAR(x[n - 1], 0, kEps);
    EXPECT_NEAR(y[n - 1], 1, kEps);
    EXPECT_GT(n, 400);
}
