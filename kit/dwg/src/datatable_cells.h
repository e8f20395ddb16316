#pragma once
// The cell types of a DATATABLE column and the DXF group of each cell, for the reader
// (map/map_datatable.cpp) and the writer (write/write_datatable.cpp).

namespace kit::dwg::detail::datatable {

enum CellType {
    Integer = 1,
    Double = 2,
    Text = 3,
    Point = 4,
    ObjectId = 5,
    HardOwner = 6,
    SoftOwner = 7,
    HardPointer = 8,
    SoftPointer = 9,
    Bool = 10,
    Vector = 11,
};

// The group code of a reference cell, 0 for the other types.
constexpr int referenceCode(int type)
{
    switch (type) {
    case ObjectId: return 331;
    case HardOwner: return 360;
    case SoftOwner: return 350;
    case HardPointer: return 340;
    case SoftPointer: return 330;
    default: return 0;
    }
}

// The group code of a value cell (BL, BD, T, B in the object), 0 for the types not decoded
// (points and vectors: which point groups the DXF gives them is not known) and references.
constexpr int valueCode(int type)
{
    switch (type) {
    case Integer: return 93;
    case Double: return 40;
    case Text: return 3;
    case Bool: return 71;
    default: return 0;
    }
}

}  // namespace kit::dwg::detail::datatable
