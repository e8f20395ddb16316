#pragma once
// SHAPE: insertion point, scale, rotation, width factor, obliquing angle, thickness, the shape's
// number in the shape file of its style, the normal (three reals in every release) and the style.
// The DXF names the shape instead of numbering it.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Shape {
    static constexpr const char* kName = "SHAPE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 at, normal = kUnitZ;
    double scale = 1, rotation = 0, width = 1, oblique = 0, thickness = 0;  // angles in radians
    int number = 0;
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(at);
        io.BD(scale);
        io.BD(rotation);
        io.BD(width);
        io.BD(oblique);
        io.BD(thickness);
        io.BS(number);
        io.BD3(normal);
        io.H(style, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbShape");
        kinds::thickness(io, thickness);
        io.point(10, at);
        io.real(40, scale, 1);
        io.shape(2, number, style);
        io.angle(50, rotation, Omit::AtFallback);
        io.real(41, width, 1, Omit::AtFallback);
        io.angle(51, oblique, Omit::AtFallback);
        kinds::normal(io, normal);
    }
};

}  // namespace kit::dwg::detail::kinds
