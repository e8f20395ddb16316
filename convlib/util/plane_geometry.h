#pragma once
// Plane geometry on coordinate pairs, angles in radians. Points are passed as separate doubles;
// functions that move a point take it by reference.

// Direction of the vector from (x1, y1) to (x2, y2) in [0, 2*pi); 0 for the null vector.
double GetVectorAngle(double x1, double y1, double x2, double y2);
// Euclidean distance of the two points.
double GetDistance(double x1, double y1, double x2, double y2);
// Rotates (x, y) about the origin counter-clockwise by the angle; returns the new x.
double RotatePoint(double& x, double& y, double angle);
// Rotates (x, y) about the origin clockwise by the angle (the inverse of RotatePoint); returns
// the new x.
double RotatePointBack(double& x, double& y, double angle);
// Signed distance of (px, py) from the line through (x1, y1) and (x2, y2): positive on the left
// of the direction from the first point to the second. A line given by two equal points runs
// along the x axis.
double GetPointLineDistance(double x1, double y1, double px, double py, double x2, double y2);
// True, with the crossing in (x, y), when the segment (x1, y1)-(x2, y2) and the segment
// (x3, y3)-(x4, y4) meet, within an absolute tolerance of 1e-6 drawing units. Parallel and
// collinear segments, and a second segment of zero length, never meet; a first segment of zero
// length meets a second segment that passes through its point. When the result is false, x and
// y hold intermediate values that are not to be used.
bool IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4, double& x, double& y);
