#pragma once
// SOLID and TRACE: four corners in the plane of the normal at one elevation (the z of the DXF's
// corners), thickness and normal.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct TraceFields {
    Point3 corners[4];
    double thickness = 0;
    Point3 normal = kUnitZ;

    template <class Io>
    void dwg(Io& io)
    {
        io.BT(thickness);
        double elevation = corners[0].z;
        io.BD(elevation);
        for (Point3& c : corners) {
            Point2 p{c.x, c.y};
            io.RD2(p);
            c = Point3{p.x, p.y, elevation};
        }
        io.BE(normal);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbTrace");
        for (int k = 0; k < 4; ++k)
            io.point(10 + k, corners[k]);
        kinds::thickness(io, thickness);
        kinds::normal(io, normal);
    }
};

struct Solid : TraceFields {
    static constexpr const char* kName = "SOLID";
    static constexpr int kType = fixedTypeCode(kName);
};

struct Trace : TraceFields {
    static constexpr const char* kName = "TRACE";
    static constexpr int kType = fixedTypeCode(kName);
};

}  // namespace kit::dwg::detail::kinds
