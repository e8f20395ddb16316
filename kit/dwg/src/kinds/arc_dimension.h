#pragma once
// ARC_DIMENSION (an arc-length dimension, a class): the common dimension fields and the
// definition point, then the extension-line points, the arc's centre, whether the dimension is
// partial and the arc's start and end parameters, whether it has a leader and the leader's two
// points.
#include "dimension.h"

namespace kit::dwg::detail::kinds {

struct ArcDimension {
    static constexpr const char* kName = "ARC_DIMENSION";  // a class

    DimensionBase base;
    Point3 extension1, extension2, centre;
    int partial = 0, hasLeader = 0;
    double start = 0, end = 0;
    Point3 leader1, leader2;

    template <class Io>
    void dwg(Io& io)
    {
        base.dwg(io);
        io.BD3(extension1);
        io.BD3(extension2);
        io.BD3(centre);
        bit(io, partial);
        io.BD(start);
        io.BD(end);
        bit(io, hasLeader);
        io.BD3(leader1);
        io.BD3(leader2);
    }

    template <class Io>
    void dxf(Io& io)
    {
        base.dxf(io);
        io.marker("AcDbArcDimension");
        io.point(13, extension1);
        io.point(14, extension2);
        io.point(15, centre);
        io.integer(70, partial);
        io.real(40, start);
        io.real(41, end);
        io.integer(71, hasLeader);
        io.point(16, leader1);
        io.point(17, leader2);
    }
};

}  // namespace kit::dwg::detail::kinds
