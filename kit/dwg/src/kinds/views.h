#pragma once
// The records of views and coordinate systems: VIEW (a named view), VPORT (a model-space viewport
// configuration) and UCS (a named coordinate system), with the parts views and viewports share.
#include "table_record.h"

namespace kit::dwg::detail::kinds {

// The view mode: perspective, front clip, back clip (DXF 1, 2, 4), then "front clip at the eye",
// which DXF holds inverted as 16 ("front clip not at the eye").
template <class Io>
void viewMode(Io& io, int& mode)
{
    flagBit(io, mode, 1);
    flagBit(io, mode, 2);
    flagBit(io, mode, 4);
    bool atEye = !(mode & 16);
    io.B(atEye);
    mode = atEye ? mode & ~16 : mode | 16;
}

// What views and viewports show, in their stored order (a viewport's width is its aspect ratio
// times its height).
struct ViewGeometry {
    double height = 0, width = 0;
    Point2 center;
    Point3 target, direction = kUnitZ;
    double twist = 0, lens = 50, front = 0, back = 0;
    int mode = 0, render = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD(height);
        io.BD(width);
        io.RD2(center);
        io.BD3(target);
        io.BD3(direction);
        io.BD(twist);
        io.BD(lens);
        io.BD(front);
        io.BD(back);
        viewMode(io, mode);
        if (io.since(Version::R2000))
            io.RC(render);
    }
};

// The default lighting of a view or viewport (from R2007); AutoCAD's values when the DXF gives
// none.
struct ViewLighting {
    bool defaultLighting = true;
    int type = 1;
    double brightness = 0, contrast = 0;
    Color ambient = darkGrey();

    static Color darkGrey()
    {
        Color c;
        c.index = 250;
        c.hasRgb = true;
        c.rgb = 0x333333;
        return c;
    }

    template <class Io>
    void dwg(Io& io)
    {
        io.B(defaultLighting);
        io.RC(type);
        io.BD(brightness);
        io.BD(contrast);
        io.bookColor(ambient);
    }

    template <class Io>
    void dxf(Io& io)
    {
        int on = defaultLighting ? 1 : 0;
        io.integer(292, on, 1);
        defaultLighting = on != 0;
        io.integer(282, type, 1);
        io.real(141, brightness);
        io.real(142, contrast);
        io.bookColor(63, 421, 431, ambient, 250);
    }
};

// The coordinate system of a view or viewport (from R2000).
struct ViewUcs {
    Point3 origin, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double elevation = 0;
    int ortho = 0;

    template <class Io>
    void dwg(Io& io)
    {
        io.BD3(origin);
        io.BD3(xAxis);
        io.BD3(yAxis);
        io.BD(elevation);
        io.BS(ortho);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.point(110, origin);
        io.point(111, xAxis, {1, 0, 0});
        io.point(112, yAxis, {0, 1, 0});
        io.integer(79, ortho);
        io.real(146, elevation);
    }
};

// A reference the DXF gives only when there is one.
template <class Io>
void shownHandle(Io& io, int code, uint64_t& h)
{
    if (io.shows(h != 0))
        io.handle(code, h);
}

struct View : TableRecord {
    static constexpr const char* kName = "VIEW";
    static constexpr int kType = fixedTypeCode(kName);
    // flags: 1 a paper-space view
    ViewGeometry geometry;
    ViewLighting lighting;  // the DXF gives none of it
    bool ucs = false;
    ViewUcs u;
    int cameraPlottable = 0;
    uint64_t background = 0, visualStyle = 0, sun = 0, namedUcs = 0, baseUcs = 0, liveSection = 0;

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        geometry.dwg(io);
        if (io.since(Version::R2007))
            lighting.dwg(io);
        flagBit(io, flags, 1);
        if (io.since(Version::R2000)) {
            io.B(ucs);
            if (ucs)
                u.dwg(io);
        }
        if (io.since(Version::R2007)) {
            bit(io, cameraPlottable);
            io.H(background, kSoftPointer);
            io.H(visualStyle, kHardPointer);
            io.H(sun, kHardOwner);
        }
        if (io.since(Version::R2000) && ucs) {
            io.H(namedUcs, kHardPointer);
            io.H(baseUcs, kHardPointer);
        }
        if (io.since(Version::R2007))
            io.H(liveSection, kSoftPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbViewTableRecord");
        ViewGeometry& g = geometry;
        io.real(40, g.height);
        io.point2(10, g.center);
        io.real(41, g.width);
        io.point(11, g.direction, kUnitZ);
        io.point(12, g.target);
        io.real(42, g.lens, 50);
        io.real(43, g.front);
        io.real(44, g.back);
        io.angle(50, g.twist);
        io.integer(71, g.mode);
        if (io.since(Version::R2000)) {
            io.integer(281, g.render);
            int associated = ucs ? 1 : 0;
            io.integer(72, associated);
            ucs = associated != 0;
            if (io.shows(ucs)) {
                u.dxf(io);
                shownHandle(io, 345, namedUcs);
                shownHandle(io, 346, baseUcs);
            }
        }
        if (io.since(Version::R2007)) {
            io.integer(73, cameraPlottable);
            shownHandle(io, 332, background);
            shownHandle(io, 334, liveSection);
            shownHandle(io, 348, visualStyle);
            shownHandle(io, 361, sun);
        }
    }
};

struct Viewport : TableRecord {
    static constexpr const char* kName = "VPORT";
    static constexpr int kType = fixedTypeCode(kName);
    ViewGeometry geometry;  // its mode's bit 8: the UCS follows the view
    ViewLighting lighting;
    Point2 lowerLeft, upperRight{1, 1};
    int circleZoom = 1000, fastZoom = 1, ucsIcon = 3, gridOn = 0;
    Point2 gridSpacing;
    int snapOn = 0, snapStyle = 0, isoPair = 0;
    double snapRotation = 0;
    Point2 snapBase, snapSpacing{10, 10};
    bool ucsAtOrigin = false;  // not in the DXF
    int ucsPerViewport = 0;
    ViewUcs u;
    int gridFlags = 3, gridMajor = 5;
    uint64_t background = 0, visualStyle = 0, sun = 0, namedUcs = 0, baseUcs = 0;

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        geometry.dwg(io);
        if (io.since(Version::R2007))
            lighting.dwg(io);
        io.RD2(lowerLeft);
        io.RD2(upperRight);
        flagBit(io, geometry.mode, 8);
        io.BS(circleZoom);
        bit(io, fastZoom);
        flagBit(io, ucsIcon, 1);
        flagBit(io, ucsIcon, 2);
        bit(io, gridOn);
        io.RD2(gridSpacing);
        bit(io, snapOn);
        bit(io, snapStyle);
        io.BS(isoPair);
        io.BD(snapRotation);
        io.RD2(snapBase);
        io.RD2(snapSpacing);
        if (io.since(Version::R2000)) {
            io.B(ucsAtOrigin);
            bit(io, ucsPerViewport);
            u.dwg(io);
        }
        if (io.since(Version::R2007)) {
            io.BS(gridFlags);
            io.BS(gridMajor);
            io.H(background, kSoftPointer);
            io.H(visualStyle, kHardPointer);
            io.H(sun, kHardOwner);
        }
        if (io.since(Version::R2000)) {
            io.H(namedUcs, kHardPointer);
            io.H(baseUcs, kHardPointer);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbViewportTableRecord");
        ViewGeometry& g = geometry;
        io.point2(10, lowerLeft);
        io.point2(11, upperRight, {1, 1});
        io.point2(12, g.center);
        io.point2(13, snapBase);
        io.point2(14, snapSpacing, {10, 10});
        io.point2(15, gridSpacing);
        io.point(16, g.direction, kUnitZ);
        io.point(17, g.target);
        io.real(40, g.height);
        double aspect = g.height != 0 ? g.width / g.height : g.width;
        io.real(41, aspect);
        g.width = aspect * g.height;
        io.real(42, g.lens, 50);
        io.real(43, g.front);
        io.real(44, g.back);
        io.angle(50, snapRotation);
        io.angle(51, g.twist);
        io.integer(71, g.mode);
        io.integer(72, circleZoom, 1000);
        io.integer(73, fastZoom, 1);
        io.integer(74, ucsIcon, 3);
        io.integer(75, snapOn);
        io.integer(76, gridOn);
        io.integer(77, snapStyle);
        io.integer(78, isoPair);
        if (io.since(Version::R2000)) {
            io.integer(281, g.render);
            io.integer(65, ucsPerViewport);
            u.dxf(io);
            shownHandle(io, 345, namedUcs);
            shownHandle(io, 346, baseUcs);
        }
        if (io.since(Version::R2007)) {
            shownHandle(io, 332, background);
            shownHandle(io, 348, visualStyle);
            io.integer(60, gridFlags, 3);
            io.integer(61, gridMajor, 5);
            lighting.dxf(io);
            shownHandle(io, 361, sun);
        }
    }
};

struct Ucs : TableRecord {
    static constexpr const char* kName = "UCS";
    static constexpr int kType = fixedTypeCode(kName);
    Point3 origin, xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double elevation = 0;
    int orthoView = 0;
    // The orthographic coordinate systems relative to this one (the writer stores none) and the
    // base and named coordinate systems: not in the DXF.
    int orthographicCount = 0;
    uint64_t baseUcs = 0, namedUcs = 0;

    template <class Io>
    void dwg(Io& io)
    {
        record(io);
        io.BD3(origin);
        io.BD3(xAxis);
        io.BD3(yAxis);
        if (io.since(Version::R2000)) {
            io.BD(elevation);
            io.BS(orthoView);
            io.BS(orthographicCount);
            io.H(baseUcs, kHardPointer);
            io.H(namedUcs, kHardPointer);
        }
    }

    template <class Io>
    void dxf(Io& io)
    {
        recordDxf(io, "AcDbUCSTableRecord");
        io.point(10, origin);
        io.point(11, xAxis, {1, 0, 0});
        io.point(12, yAxis, {0, 1, 0});
        if (io.since(Version::R2000)) {
            io.integer(79, orthoView);
            io.real(146, elevation);
        }
    }
};

}  // namespace kit::dwg::detail::kinds
