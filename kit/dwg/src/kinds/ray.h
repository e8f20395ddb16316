#pragma once
// RAY and XLINE: a point and a unit direction.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct RayFields {
    Point3 at, direction;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(at);
        io.BD3(direction);
    }

    template <class Io>
    void points(Io& io)
    {
        io.point(10, at);
        io.point(11, direction);
    }
};

struct Ray : RayFields {
    static constexpr const char* kName = "RAY";
    static constexpr int kType = fixedTypeCode(kName);
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbRay");
        points(io);
    }
};

struct Xline : RayFields {
    static constexpr const char* kName = "XLINE";
    static constexpr int kType = fixedTypeCode(kName);
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbXline");
        points(io);
    }
};

}  // namespace kit::dwg::detail::kinds
