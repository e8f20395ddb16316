#pragma once
// DIMENSION in its seven forms (ordinate, linear, aligned, angular by three points, angular by two
// lines, radius, diameter): the fields every form starts with (from R2010 a class version, the
// normal, the text's middle point and elevation, a byte of flags, the user's text, the text's
// rotation, the horizontal direction, the block's insertion scale and rotation, from R2000 the
// text's attachment, line spacing and measurement, from R2007 three more bits, the insertion point
// for clones), then the points of the form, the dimension style and the block. The DXF names every
// form DIMENSION; the low three bits of its flags (70) tell which one it is.
#include <QByteArray>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// The low bits of the DXF flags naming each form, and the arc dimension's.
enum DimensionForm : int {
    kLinearForm = 0,
    kAlignedForm = 1,
    kAngular2LineForm = 2,
    kDiameterForm = 3,
    kRadiusForm = 4,
    kAngular3PointForm = 5,
    kOrdinateForm = 6,
    kArcForm = 8,
};

// What every dimension holds, the arc dimension of the classes too: the common fields, the
// definition point (10), the dimension style and the block.
struct DimensionCommon {
    int classVersion = 0;
    Point3 normal = kUnitZ;
    Point3 textMiddle;  // at the dimension's elevation
    int flags = 0;      // DXF 70: the form, 32 the block is the dimension's own, 128 the text was moved
    QByteArray userText;
    double textRotation = 0, horizontal = 0;  // radians
    Point3 insertionScale{1, 1, 1};
    double insertionRotation = 0;
    int attachment = 5, spacingStyle = 1;
    double spacingFactor = 1, measurement = 0;
    int unknown73 = 0, flipArrow1 = 0, flipArrow2 = 0;
    Point3 clonePoint;
    Point3 definition;
    uint64_t style = 0, block = 0;
    // The releases of the fields the DXF gives from a release on (set by the walk over the bits).
    bool since2000 = true, since2007 = true, since2010 = true;

    // The fields up to the clone insertion point.
    template <class Io>
    void dwgStart(Io& io)
    {
        since2000 = io.since(Version::R2000);
        since2007 = io.since(Version::R2007);
        since2010 = io.since(Version::R2010);
        if (since2010)
            io.RC(classVersion);
        io.BD3(normal);
        Point2 middle{textMiddle.x, textMiddle.y};
        io.RD2(middle);
        io.BD(textMiddle.z);
        textMiddle = Point3{middle.x, middle.y, textMiddle.z};
        // Bit 0: the text sits where the block puts it; bit 1: the block is the dimension's own;
        // AutoCAD sets bit 3 too.
        int stored = ((flags & 128) ? 0 : 1) | 2 | 8;
        io.RC(stored);
        flags = (flags & ~(128 | 32)) | ((stored & 1) ? 0 : 128) | ((stored & 2) ? 32 : 0);
        io.T(userText);
        io.BD(textRotation);
        io.BD(horizontal);
        io.BD3(insertionScale);
        io.BD(insertionRotation);
        if (since2000) {
            io.BS(attachment);
            io.BS(spacingStyle);
            io.BD(spacingFactor);
            io.BD(measurement);
        }
        if (since2007) {
            bit(io, unknown73);
            bit(io, flipArrow1);
            bit(io, flipArrow2);
        }
        Point2 clone{clonePoint.x, clonePoint.y};
        io.RD2(clone);
        clonePoint = Point3{clone.x, clone.y, 0};
    }

    template <class Io>
    void dwgHandles(Io& io)
    {
        io.H(style, kHardPointer);
        io.H(block, kHardPointer);
    }

    // The groups of AcDbDimension.
    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbDimension");
        if (io.shows(since2010))
            io.integer(280, classVersion);
        io.record(2, "BLOCK_RECORD", block, "");
        io.point(10, definition);
        io.point(11, textMiddle);
        io.point(12, clonePoint, {}, Omit::AtFallback);
        io.integer(70, flags);
        if (io.shows(since2000)) {
            io.integer(71, attachment, 5);
            io.integer(72, spacingStyle, 1, Omit::AtFallback);
            io.real(41, spacingFactor, 1, Omit::AtFallback);
            io.real(42, measurement);
        }
        if (io.shows(since2007)) {
            io.integer(73, unknown73);
            io.integer(74, flipArrow1);
            io.integer(75, flipArrow2);
        }
        io.text(1, userText);
        io.angle(53, textRotation, Omit::AtFallback);
        io.angle(51, horizontal, Omit::AtFallback);
        kinds::normal(io, normal);
        io.record(3, "DIMSTYLE", style, "STANDARD");
    }
};

// The part of the arc dimension (a class) its fields of AcDbArcDimension follow.
struct DimensionBase : DimensionCommon {
    DimensionBase() { flags = kArcForm; }

    template <class Io>
    void dwg(Io& io)
    {
        dwgStart(io);
        io.BD3(definition);
        dwgHandles(io);
    }
};

template <int Form>
struct DimensionKind : DimensionCommon {
    static constexpr const char* kName = "DIMENSION";
    static constexpr int kType = Form == kOrdinateForm        ? fixedTypeCode("DIMENSION_ORDINATE")
                                 : Form == kLinearForm        ? fixedTypeCode("DIMENSION_LINEAR")
                                 : Form == kAlignedForm       ? fixedTypeCode("DIMENSION_ALIGNED")
                                 : Form == kAngular3PointForm ? fixedTypeCode("DIMENSION_ANG3PT")
                                 : Form == kAngular2LineForm  ? fixedTypeCode("DIMENSION_ANG2LN")
                                 : Form == kRadiusForm        ? fixedTypeCode("DIMENSION_RADIUS")
                                                              : fixedTypeCode("DIMENSION_DIAMETER");
    // The writer picks the form by the low three bits of the flags.
    template <class Groups>
    static bool fits(const Groups& own)
    {
        return (own.integer(70) & 7) == Form;
    }

    // The extension lines' points (13, 14), the arc's or the angle's vertex (15), the arc point
    // of an angle by two lines (16, at the elevation), the extension lines' obliquing and the
    // dimension's rotation, the leader's length (40).
    Point3 p13, p14, p15, p16;
    double obliquing = 0, rotation = 0, leaderLength = 0;

    DimensionKind() { flags = Form; }

    template <class Io>
    void dwg(Io& io)
    {
        dwgStart(io);
        if constexpr (Form == kOrdinateForm) {
            io.BD3(definition);
            io.BD3(p13);
            io.BD3(p14);
            int xType = (flags & 64) ? 1 : 0;
            io.RC(xType);
            flags = (xType & 1) ? flags | 64 : flags & ~64;
        } else if constexpr (Form == kLinearForm || Form == kAlignedForm) {
            io.BD3(p13);
            io.BD3(p14);
            io.BD3(definition);
            io.BD(obliquing);
            if (Form == kLinearForm)
                io.BD(rotation);
        } else if constexpr (Form == kAngular3PointForm) {
            io.BD3(definition);
            io.BD3(p13);
            io.BD3(p14);
            io.BD3(p15);
        } else if constexpr (Form == kAngular2LineForm) {
            Point2 arc{p16.x, p16.y};
            io.RD2(arc);
            p16 = Point3{arc.x, arc.y, textMiddle.z};
            io.BD3(p13);
            io.BD3(p14);
            io.BD3(p15);
            io.BD3(definition);
        } else if constexpr (Form == kRadiusForm) {
            io.BD3(definition);
            io.BD3(p15);
            io.BD(leaderLength);
        } else {
            io.BD3(p15);
            io.BD3(definition);
            io.BD(leaderLength);
        }
        dwgHandles(io);
    }

    template <class Io>
    void dxf(Io& io)
    {
        DimensionCommon::dxf(io);
        if constexpr (Form == kOrdinateForm) {
            io.marker("AcDbOrdinateDimension");
            io.point(13, p13);
            io.point(14, p14);
        } else if constexpr (Form == kLinearForm || Form == kAlignedForm) {
            io.marker("AcDbAlignedDimension");
            io.point(13, p13);
            io.point(14, p14);
            io.angle(52, obliquing, Omit::AtFallback);
            if constexpr (Form == kLinearForm) {
                io.angle(50, rotation, Omit::AtFallback);
                io.marker("AcDbRotatedDimension");
            }
        } else if constexpr (Form == kAngular3PointForm) {
            io.marker("AcDb3PointAngularDimension");
            io.point(13, p13);
            io.point(14, p14);
            io.point(15, p15);
        } else if constexpr (Form == kAngular2LineForm) {
            io.marker("AcDb2LineAngularDimension");
            io.point(13, p13);
            io.point(14, p14);
            io.point(15, p15);
            io.point(16, p16);
        } else {
            io.marker(Form == kRadiusForm ? "AcDbRadialDimension" : "AcDbDiametricDimension");
            io.point(15, p15);
            io.real(40, leaderLength);
        }
    }
};

using DimensionOrdinate = DimensionKind<kOrdinateForm>;
using DimensionLinear = DimensionKind<kLinearForm>;
using DimensionAligned = DimensionKind<kAlignedForm>;
using DimensionAngular3Point = DimensionKind<kAngular3PointForm>;
using DimensionAngular2Line = DimensionKind<kAngular2LineForm>;
using DimensionRadius = DimensionKind<kRadiusForm>;
using DimensionDiameter = DimensionKind<kDiameterForm>;

}  // namespace kit::dwg::detail::kinds
