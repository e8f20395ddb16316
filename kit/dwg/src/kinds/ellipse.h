#pragma once
// ELLIPSE: centre, end of the major axis (relative to the centre), normal, the minor to major
// ratio and the start and end parameters.
#include <numbers>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Ellipse {
    static constexpr const char* kName = "ELLIPSE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 center, majorAxis;
    Point3 normal = kUnitZ;
    double ratio = 0, startParameter = 0, endParameter = 2 * std::numbers::pi;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(center);
        io.BD3(majorAxis);
        io.BD3(normal);
        io.BD(ratio);
        io.BD(startParameter);
        io.BD(endParameter);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbEllipse");
        io.point(10, center);
        io.point(11, majorAxis);
        io.point(210, normal, kUnitZ);
        io.real(40, ratio);
        io.real(41, startParameter);
        io.real(42, endParameter, 2 * std::numbers::pi);
    }
};

}  // namespace kit::dwg::detail::kinds
