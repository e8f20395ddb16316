#include "kit/ops/curvepoints.h"

#include "curvesample.h"

namespace kit {

std::vector<Point3d> splinePoints(const Spline* s, int perSpan)
{
    const std::vector<Point3d> control = s->controlPoints();
    if (control.empty())
        return s->fitPoints();
    return ops_detail::sampleSpline(control, s->knots(), s->weights(), s->degree(), perSpan);
}

}  // namespace kit
