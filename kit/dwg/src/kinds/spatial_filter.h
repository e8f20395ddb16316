#pragma once
// SPATIAL_FILTER: the clip boundary of a block reference or external reference (XCLIP).
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct SpatialFilter {
    static constexpr const char* kName = "SPATIAL_FILTER";
    static constexpr bool kReused = true;
    static constexpr int kMatrixValues = 24;
    int count = 0, displayBoundary = 0, frontClip = 0, backClip = 0, matrixCount = kMatrixValues;
    Many<Point2> points;
    Point3 normal, origin;
    double front = 0, back = 0;
    // The inverse block transformation, then the transformation into the boundary's system: two
    // 3x4 matrices by rows.
    Many<double> matrix;

    // Read only when the data holds these fields and nothing more.
    bool complete() const { return true; }

    // The value of the identity matrices at `i`.
    static double identity(int i) { return i % 12 == 0 || i % 12 == 5 || i % 12 == 10 ? 1.0 : 0.0; }

    template <class Io>
    void dwg(Io& io)
    {
        io.countBS(count, 128);
        io.sized(points, count);
        for (Point2& p : points)
            io.RD2(p);
        io.BD3(normal);
        io.BD3(origin);
        io.BS(displayBoundary);
        io.BS(frontClip);
        if (frontClip)
            io.BD(front);
        io.BS(backClip);
        if (backClip)
            io.BD(back);
        // The groups may hold fewer values: the identity's stand for the missing ones.
        io.sized(matrix, kMatrixValues);
        for (int i = 0; i < kMatrixValues; ++i) {
            double v = i < matrix.size() ? matrix[i] : identity(i);
            io.BD(v);
            if (i < matrix.size())
                matrix[i] = v;
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbFilter");
        io.marker("AcDbSpatialFilter");
        io.integer(70, count);
        io.items(points, count, [&](Point2& p) { io.point2(10, p); });
        io.point(210, normal);
        io.point(11, origin);
        io.integer(71, displayBoundary);
        io.integer(72, frontClip);
        if (frontClip)
            io.real(40, front);
        io.integer(73, backClip);
        if (backClip)
            io.real(41, back);
        matrixCount = kMatrixValues;
        io.items(matrix, matrixCount, [&](double& v) { io.real(40, v); });
    }
};

}  // namespace kit::dwg::detail::kinds
