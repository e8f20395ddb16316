#pragma once
// Points that follow a curve closely, for measuring it and walking along it.
#include <vector>

#include "kit/entities.h"

namespace kit {

// Points along a spline from its start to its end: perSpan samples in each knot span of its
// control-point form, or its fit points when it has no control-point form.
std::vector<Point3d> splinePoints(const Spline* s, int perSpan = 32);

}  // namespace kit
