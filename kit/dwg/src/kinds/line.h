#pragma once
// LINE: two end points; from R2000 the x, y and z of the end given as differences from the start,
// the z pair left out for a line in the XY plane.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Line {
    static constexpr const char* kName = "LINE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 start, end;
    double thickness = 0;
    Point3 normal = kUnitZ;

    template <class Io>
    void dwg(Io& io)
    {
        if (!io.since(Version::R2000)) {
            io.BD3(start);
            io.BD3(end);
        } else {
            bool flat = start.z == 0 && end.z == 0;
            io.B(flat);
            io.RD(start.x);
            io.DD(end.x, start.x);
            io.RD(start.y);
            io.DD(end.y, start.y);
            if (!flat) {
                io.RD(start.z);
                io.DD(end.z, start.z);
            }
        }
        io.BT(thickness);
        io.BE(normal);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbLine");
        kinds::thickness(io, thickness);
        io.point(10, start);
        io.point(11, end);
        kinds::normal(io, normal);
    }
};

}  // namespace kit::dwg::detail::kinds
