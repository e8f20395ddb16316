#pragma once
// TOLERANCE: before R2000 three fields of the style's (the writer stores zeros: the style's
// values), then the insertion point, x direction, normal, the text of the frames and the
// dimension style.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct Tolerance {
    static constexpr const char* kName = "TOLERANCE";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 at, xDirection{1, 0, 0}, normal = kUnitZ;
    QByteArray contents;
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        if (!io.since(Version::R2000)) {
            int unknown = 0;
            double height = 0, gap = 0;
            io.BS(unknown);
            io.BD(height);
            io.BD(gap);
        }
        io.BD3(at);
        io.BD3(xDirection);
        io.BD3(normal);
        io.T(contents);
        io.H(style, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbFcf");
        io.record(3, "DIMSTYLE", style, "STANDARD");
        io.point(10, at);
        io.text(1, contents);
        kinds::normal(io, normal);
        io.point(11, xDirection, Point3{1, 0, 0});
    }
};

}  // namespace kit::dwg::detail::kinds
