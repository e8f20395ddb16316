#pragma once
// CIRCLE and ARC: centre, radius, thickness and normal; an arc adds its start and end angles.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Circle {
    static constexpr const char* kName = "CIRCLE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 center;
    double radius = 0, thickness = 0;
    Point3 normal = kUnitZ;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(center);
        io.BD(radius);
        io.BT(thickness);
        io.BE(normal);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbCircle");
        kinds::thickness(io, thickness);
        io.point(10, center);
        io.real(40, radius);
        kinds::normal(io, normal);
    }
};

struct Arc : Circle {
    static constexpr const char* kName = "ARC";
    static constexpr int kType = fixedTypeCode(kName);
    double startAngle = 0, endAngle = 0;  // radians

    template <class Io>
    void dwg(Io& io)
    {
        Circle::dwg(io);
        io.BD(startAngle);
        io.BD(endAngle);
    }

    template <class Io>
    void dxf(Io& io)
    {
        Circle::dxf(io);
        io.marker("AcDbArc");
        io.angle(50, startAngle);
        io.angle(51, endAngle);
    }
};

}  // namespace kit::dwg::detail::kinds
