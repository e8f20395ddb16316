#pragma once
// INSERT and MINSERT: insertion point, scale (from R2000 one of four forms: 3 all 1, 2 one value
// for all three, 1 x 1 and y, z as differences from it, 0 x and y, z as differences from x),
// rotation, normal, whether attributes follow (from R2004 their count), a MINSERT's columns and
// rows; the block record, then the attributes and their SEQEND. The DXF names both INSERT; a
// MINSERT's groups are those of AcDbMInsertBlock.
#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A block reference's scale (an INSERT's, a table's): before R2000 three values, then one of the
// four forms.
template <class Io>
void referenceScale(Io& io, Point3& scale)
{
    if (!io.since(Version::R2000)) {
        io.BD3(scale);
        return;
    }
    int form = scale.x == 1 && scale.y == 1 && scale.z == 1 ? 3
               : scale.x == scale.y && scale.x == scale.z ? 2
               : scale.x == 1                             ? 1
                                                          : 0;
    io.BB(form);
    if (form == 3) {
        scale = Point3{1, 1, 1};
    } else if (form == 2) {
        io.RD(scale.x);
        scale.y = scale.z = scale.x;
    } else {
        if (form == 1)
            scale.x = 1;
        else
            io.RD(scale.x);
        io.DD(scale.y, scale.x);
        io.DD(scale.z, scale.x);
    }
}

// The placement a block reference's data opens with (an INSERT's, a table's): insertion point,
// scale, rotation, normal, and whether attributes follow.
template <class Io>
void referencePlacement(Io& io, Point3& at, Point3& scale, double& rotation, Point3& normal, bool& attributes)
{
    io.BD3(at);
    referenceScale(io, scale);
    io.BD(rotation);
    io.BD3(normal);
    io.B(attributes);
}

// A reference's insertion point, scales and rotation in the DXF (an INSERT's, a table's, an
// underlay's): groups 10, 41 to 43 and 50.
template <class Io>
void referencePlacementGroups(Io& io, Point3& at, Point3& scale, double& rotation)
{
    io.point(10, at);
    io.real(41, scale.x, 1, Omit::AtFallback);
    io.real(42, scale.y, 1, Omit::AtFallback);
    io.real(43, scale.z, 1, Omit::AtFallback);
    io.angle(50, rotation, Omit::AtFallback);
}

template <int Type, bool Multiple>
struct InsertKind {
    static constexpr const char* kName = "INSERT";
    static constexpr int kType = Type;
    static constexpr const char* kMarker = Multiple ? "AcDbMInsertBlock" : "AcDbBlockReference";
    // The writer picks the kind of an INSERT by its subclass.
    template <class Groups>
    static bool fits(const Groups& own)
    {
        return own.hasMarker("AcDbMInsertBlock") == Multiple;
    }

    Point3 at, scale{1, 1, 1};
    double rotation = 0;  // radians
    Point3 normal = kUnitZ;
    bool attributes = false;
    int attributeCount = 0;
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    uint64_t block = 0;

    template <class Io>
    void dwg(Io& io)
    {
        referencePlacement(io, at, scale, rotation, normal, attributes);
        if (io.since(Version::R2004) && attributes)
            io.BL(attributeCount);
        if (Multiple) {
            io.BS(columns);
            io.BS(rows);
            io.BD(columnSpacing);
            io.BD(rowSpacing);
        }
        io.H(block, kHardPointer);
        io.sequence(attributes, attributeCount);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker(kMarker);
        io.owned(66, attributes, attributeCount);
        io.record(2, "BLOCK_RECORD", block, "");
        referencePlacementGroups(io, at, scale, rotation);
        if (Multiple) {
            io.integer(70, columns, 1);
            io.integer(71, rows, 1);
            io.real(44, columnSpacing);
            io.real(45, rowSpacing);
        }
        kinds::normal(io, normal);
    }
};

using Insert = InsertKind<fixedTypeCode("INSERT"), false>;
using MInsert = InsertKind<fixedTypeCode("MINSERT"), true>;

}  // namespace kit::dwg::detail::kinds
