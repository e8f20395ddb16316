#pragma once
// POINT: position, thickness, normal and the angle of the x axis of its display (the DXF leaves
// the angle out at 0).
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct PointKind {
    static constexpr const char* kName = "POINT";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 at;
    double thickness = 0;
    Point3 normal = kUnitZ;
    double xAxisAngle = 0;  // radians

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(at);
        io.BT(thickness);
        io.BE(normal);
        io.BD(xAxisAngle);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbPoint");
        io.point(10, at);
        kinds::thickness(io, thickness);
        kinds::normal(io, normal);
        io.angle(50, xAxisAngle, Omit::AtFallback);
    }
};

}  // namespace kit::dwg::detail::kinds
