#pragma once
// Circles and arcs through three points of the plane, for approximating curves by arcs.

// The circle through the three points: false when twice the signed area of their triangle is
// below the tolerance in size (nearly collinear points) or no circle with a radius results.
bool CircleThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         double& radius, double& cx, double& cy);

// The arc from (x0, y0) through (x1, y1) to (x2, y2), counter-clockwise from the start to the
// end angle (radians, 0 to 2 pi): false when there is no circle, when the arc bulges less than
// the tolerance (percent of the chord, relative to the radius) or spans less than one degree.
bool FitArcThroughPoints(double x0, double y0, double x1, double y1, double x2, double y2, double tolerance,
                         double& radius, double& cx, double& cy, double& startAngle, double& endAngle);
