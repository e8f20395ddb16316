#pragma once
// The plane geometry of circles and arcs whose extrusion direction is not the world Z axis:
// an arc tessellated in its own plane, and point lists carried from the plane of an extrusion
// direction (the DXF arbitrary axis algorithm) into world coordinates.
#include <array>

#include "kit/geometry.h"

class CExtrusionHelper {
public:
    // The size the point arrays of the callers have: enough for a full circle.
    static constexpr int kMaxPoints = 1000;
    using Coordinates = std::array<double, kMaxPoints>;
    using Matrix = double[4][4];

    CExtrusionHelper();

    // The points of the arc of centre c (its X and Y) and radius r from the start to the end
    // angle (radians, the end above the start): the start point, the angles of a grid of 2π/999
    // strictly between, and the end point; at most 1000. Returns how many were written.
    int TessellateArc(const kit::Point3d& c, double r, double start, double end, Coordinates& x, Coordinates& y) const;

    // Writes the X axis of the plane of n and returns the length of the cross product it was
    // made from, before it was normalised.
    double GetArbitraryXAxis(kit::Vector3d& axis, const kit::Vector3d& n) const;
    // The frame matrix of n: X axis, Y axis and n as the first three columns, no translation.
    void BuildOcsMatrix(const kit::Vector3d& n, Matrix& m) const;
    static void SetIdentity(Matrix& m);
    // p.x·a + p.y·b + p.z·c.
    static void ApplyAxes(kit::Point3d& out, const kit::Point3d& p, const kit::Vector3d& a, const kit::Vector3d& b,
                          const kit::Vector3d& c);
    // The point p of the plane of n in world coordinates.
    void TransformPoint(const kit::Point3d& p, kit::Point3d& out, const kit::Vector3d& n) const;
    // Carries the first count points (X, Y, 0) of the plane of n into world coordinates, adds
    // the offset p and writes the world X and Y back (the world Z is dropped).
    void ArcPointsToWorld(const kit::Point3d& p, int count, Coordinates& x, Coordinates& y, const kit::Vector3d& n) const;

private:
    kit::Vector3d m_yAxis;
    kit::Vector3d m_zAxis;
};
