#include "operations/polyline_vertices.h"

#include <cmath>
#include <numbers>

#include "util/plane_geometry.h"

namespace {

// The turn at vertex i: the direction of the way on from p(i), seen from the way into p(i),
// folded into 0..pi.
double turnAt(const PolylineVertices& v, size_t i)
{
    const kit::Point2d& p0 = v[i - 1].point;
    const kit::Point2d& p1 = v[i].point;
    const kit::Point2d& p2 = v[i + 1].point;
    const double a = GetVectorAngle(p0.x, p0.y, p1.x, p1.y);
    double x1 = p1.x - p0.x, y1 = p1.y - p0.y;
    double x2 = p2.x - p0.x, y2 = p2.y - p0.y;
    RotatePointBack(x1, y1, a);
    RotatePointBack(x2, y2, a);
    const double t = GetVectorAngle(x1, y1, x2, y2);
    return t > std::numbers::pi ? 2 * std::numbers::pi - t : t;
}

}  // namespace

int RemoveShortKinks(PolylineVertices& v, double minLength, double maxTurn, size_t minCount, size_t lastFromEnd)
{
    int removed = 0;
    // A removal at i changes only the neighbourhood of i: the vertices before i - 1 were tested
    // with the same points and stay, so the new scan can begin at i - 1.
    size_t from = 1;
    while (removed < 100000 && v.size() >= minCount) {
        bool found = false;
        const size_t last = v.size() - lastFromEnd;
        for (size_t i = from; i <= last; ++i) {
            const kit::Point2d& p0 = v[i - 1].point;
            const kit::Point2d& p1 = v[i].point;
            if (GetDistance(p0.x, p0.y, p1.x, p1.y) < minLength && v[i].bulge == 0.0 && turnAt(v, i) < maxTurn) {
                v.erase(v.begin() + std::ptrdiff_t(i));
                ++removed;
                from = i > 1 ? i - 1 : 1;
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }
    return removed;
}
