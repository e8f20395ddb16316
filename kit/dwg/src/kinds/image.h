#pragma once
// IMAGE and WIPEOUT (classes): a raster placed by its corner and the vectors of one pixel across
// and up, its size in pixels, display flags, brightness, contrast and fade, from R2010 the clip
// mode, and the clip boundary (two corners, or a polygon), then the image definition and its
// reactor. The DWG stores a polygon's vertices once each; the DXF closes it with its first vertex
// again.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

template <bool Wipeout>
struct ImageKind {
    static constexpr const char* kName = Wipeout ? "WIPEOUT" : "IMAGE";  // a class
    static constexpr bool kReused = true;

    int classVersion = 0;
    Point3 at, u, v;
    Point2 size;
    int display = 0, clipping = 0, brightness = 50, contrast = 50, fade = 0, clipMode = 0;
    int clipType = 1, vertexCount = 0;
    Many<Point2> boundary;
    uint64_t definition = 0, reactor = 0;

    // Whether the boundary is a polygon closed with its first vertex again (as the DXF gives it).
    bool closedPolygon() const
    {
        const int n = boundary.size();
        return clipType != 1 && n >= 4 && boundary[0].x == boundary[n - 1].x && boundary[0].y == boundary[n - 1].y;
    }

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(classVersion);
        io.BD3(at);
        io.BD3(u);
        io.BD3(v);
        io.RD2(size);
        io.BS(display);
        bit(io, clipping);
        io.RC(brightness);
        io.RC(contrast);
        io.RC(fade);
        if (io.since(Version::R2010))
            bit(io, clipMode);
        io.BS(clipType);
        if (clipType == 1) {
            // Two opposite corners (the origin where the groups give fewer).
            Point2 corners[2];
            for (int i = 0; i < std::min(2, boundary.size()); ++i)
                corners[i] = boundary[i];
            io.RD2(corners[0]);
            io.RD2(corners[1]);
            io.sized(boundary, 2);
            for (int i = 0; i < std::min(2, boundary.size()); ++i)
                boundary[i] = corners[i];
        } else {
            int stored = boundary.size() - (closedPolygon() ? 1 : 0);
            io.countBL(stored, 128);
            io.sized(boundary, stored);
            for (int i = 0; i < stored; ++i)
                io.RD2(boundary[i]);
        }
        io.H(definition, kHardPointer);
        io.H(reactor, kHardOwner);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker(Wipeout ? "AcDbWipeout" : "AcDbRasterImage");
        io.integer(90, classVersion);
        io.point(10, at);
        io.point(11, u);
        io.point(12, v);
        io.point2(13, size);
        io.handle(340, definition);
        io.integer(70, display);
        io.integer(280, clipping);
        io.integer(281, brightness, 50);
        io.integer(282, contrast, 50);
        io.integer(283, fade);
        if (io.since(Version::R2010))
            io.integer(290, clipMode);
        io.handle(360, reactor);
        io.integer(71, clipType, 1);
        // The DXF closes a polygon with its first vertex (the fields read hold it once; taking
        // groups, the list is still empty here).
        if (clipType != 1 && boundary.size() >= 3 && !closedPolygon()) {
            const Point2 first = boundary[0];
            boundary.add() = first;
        }
        vertexCount = boundary.size();
        io.integer(91, vertexCount);
        io.items(boundary, vertexCount, [&](Point2& p) { io.point2(14, p); });
    }
};

using Image = ImageKind<false>;
using Wipeout = ImageKind<true>;

}  // namespace kit::dwg::detail::kinds
