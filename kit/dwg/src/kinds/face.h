#pragma once
// 3DFACE: four corners and the flags of its invisible edges; from R2000 the corners after the
// first as differences from the one before, the first's z left out in the XY plane, the flags
// left out when there are none.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Face {
    static constexpr const char* kName = "3DFACE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 corners[4];
    int invisibleEdges = 0;

    template <class Io>
    void dwg(Io& io)
    {
        if (!io.since(Version::R2000)) {
            for (Point3& c : corners)
                io.BD3(c);
            io.BS(invisibleEdges);
            return;
        }
        bool noFlags = invisibleEdges == 0;
        io.B(noFlags);
        bool flat = corners[0].z == 0;
        io.B(flat);
        io.RD(corners[0].x);
        io.RD(corners[0].y);
        if (!flat)
            io.RD(corners[0].z);
        for (int k = 1; k < 4; ++k) {
            io.DD(corners[k].x, corners[k - 1].x);
            io.DD(corners[k].y, corners[k - 1].y);
            io.DD(corners[k].z, corners[k - 1].z);
        }
        if (!noFlags)
            io.BS(invisibleEdges);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbFace");
        for (int k = 0; k < 4; ++k)
            io.point(10 + k, corners[k]);
        io.integer(70, invisibleEdges, 0, Omit::AtFallback);
    }
};

}  // namespace kit::dwg::detail::kinds
