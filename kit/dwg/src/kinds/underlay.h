#pragma once
// PDFUNDERLAY, DWFUNDERLAY and DGNUNDERLAY (classes): a reference to an underlay definition, placed
// by its normal, insertion point, rotation and scale, with its flags, contrast, fade and clip
// boundary.
#include <climits>

#include "insert.h"
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

template <int Format>
struct UnderlayKind {
    static constexpr const char* kName = Format == 0 ? "PDFUNDERLAY" : Format == 1 ? "DWFUNDERLAY" : "DGNUNDERLAY";
    static constexpr bool kReused = true;

    Point3 normal = kUnitZ, at, scale{1, 1, 1};
    double rotation = 0;  // radians
    int flags = 0, contrast = 100, fade = 0, clipCount = 0;
    Many<Point2> clip;
    uint64_t definition = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(normal);
        io.BD3(at);
        io.BD(rotation);
        io.BD3(scale);
        io.RC(flags);
        io.RC(contrast);
        io.RC(fade);
        clipCount = clip.size();
        io.countBL(clipCount, 128);
        io.sized(clip, clipCount);
        for (Point2& p : clip)
            io.RD2(p);
        io.H(definition, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbUnderlayReference");
        io.handle(340, definition);
        referencePlacementGroups(io, at, scale, rotation);
        kinds::normal(io, normal);
        io.integer(280, flags);
        io.integer(281, contrast, 100);
        io.integer(282, fade);
        // The DXF gives no count: the vertices are the groups 11 that follow (as many as there
        // are, when taking groups).
        clipCount = clip.empty() ? INT_MAX : clip.size();
        io.items(clip, clipCount, [&](Point2& p) { io.point2(11, p); });
    }
};

using PdfUnderlay = UnderlayKind<0>;
using DwfUnderlay = UnderlayKind<1>;
using DgnUnderlay = UnderlayKind<2>;

}  // namespace kit::dwg::detail::kinds
