#pragma once
// TEXT: placement, alignment point, height, text, angles, width and the justifications; from
// R2000 behind a mask of the fields left out at their defaults (bit 1 elevation 0, 2 no
// alignment point, 4 oblique 0, 8 rotation 0, 16 width 1, 32 generation 0, 64 and 128 left and
// base-line justification), the alignment point as differences from the insertion point. The
// fields ATTRIB and ATTDEF start with too.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

struct TextFields {
    Point3 at, alignment;  // both at the text's elevation
    bool aligned = false;  // the alignment point is stored
    Point3 normal = kUnitZ;
    double thickness = 0, oblique = 0, rotation = 0, height = 0, width = 1;  // angles in radians
    QByteArray value;
    int generation = 0, halign = 0, valign = 0;

    template <class Io>
    void dwg(Io& io)
    {
        double elevation = at.z;
        // Before R2000 the alignment point is stored for every text: zero when there is none.
        Point2 p{at.x, at.y}, a = aligned || io.since(Version::R2000) ? Point2{alignment.x, alignment.y} : Point2{};
        if (!io.since(Version::R2000)) {
            io.BD(elevation);
            io.RD2(p);
            io.RD2(a);
            io.BD3(normal);
            io.BD(thickness);
            io.BD(oblique);
            io.BD(rotation);
            io.BD(height);
            io.BD(width);
            io.T(value);
            io.BS(generation);
            io.BS(halign);
            io.BS(valign);
        } else {
            int flags = (elevation == 0 ? 1 : 0) | (!aligned ? 2 : 0) | (oblique == 0 ? 4 : 0) | (rotation == 0 ? 8 : 0)
                        | (width == 1 ? 16 : 0) | (generation == 0 ? 32 : 0) | (halign == 0 ? 64 : 0)
                        | (valign == 0 ? 128 : 0);
            io.RC(flags);
            if (!(flags & 1))
                io.RD(elevation);
            io.RD2(p);
            if (!(flags & 2)) {
                io.DD(a.x, p.x);
                io.DD(a.y, p.y);
            }
            io.BE(normal);
            io.BT(thickness);
            if (!(flags & 4))
                io.RD(oblique);
            if (!(flags & 8))
                io.RD(rotation);
            io.RD(height);
            if (!(flags & 16))
                io.RD(width);
            io.T(value);
            if (!(flags & 32))
                io.BS(generation);
            if (!(flags & 64))
                io.BS(halign);
            if (!(flags & 128))
                io.BS(valign);
        }
        at = Point3{p.x, p.y, elevation};
        alignment = Point3{a.x, a.y, elevation};
    }

    // The groups of AcDbText; the vertical justification is the caller's (TEXT gives it in a
    // second AcDbText, the attributes in their own subclass). The DXF gives the alignment point
    // for a justified text only; it is stored when the DXF gives it.
    template <class Io>
    void dxf(Io& io, uint64_t& style)
    {
        io.marker("AcDbText");
        kinds::thickness(io, thickness);
        io.point(10, at);
        io.real(40, height);
        io.text(1, value);
        io.angle(50, rotation, Omit::AtFallback);
        io.real(41, width, 1, Omit::AtFallback);
        io.angle(51, oblique, Omit::AtFallback);
        io.record(7, "STYLE", style, "STANDARD");
        io.integer(71, generation, 0, Omit::AtFallback);
        io.integer(72, halign, 0, Omit::AtFallback);
        io.optionalPoint(11, alignment, halign != 0 || valign != 0, aligned, at);
        kinds::normal(io, normal);
    }
};

struct Text : TextFields {
    static constexpr const char* kName = "TEXT";
    static constexpr int kType = fixedTypeCode(kName);
    uint64_t style = 0;

    template <class Io>
    void dwg(Io& io)
    {
        TextFields::dwg(io);
        io.H(style, kHardPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        TextFields::dxf(io, style);
        io.marker("AcDbText");
        io.integer(73, valign, 0, Omit::AtFallback);
    }
};

}  // namespace kit::dwg::detail::kinds
