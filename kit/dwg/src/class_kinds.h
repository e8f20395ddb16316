#pragma once
// HELIX, an entity kind DWG stores under a class number: the fields of its own part after its
// spline, in the order of the object data, each with the DXF group it becomes. One description,
// read by the reader (map/map_more_entities.cpp) and written by the writer
// (write/write_more_entities.cpp). The other class kinds are described in kinds/.
#include <span>
#include <string_view>

#include "kit/dwg/types.h"

namespace kit::dwg::detail {

enum class FieldType : uint8_t {
    Bit,       // B
    BitShort,  // BS
    Real,      // BD
    Point,     // 3BD, groups code, code + 10, code + 20
};

struct ClassField {
    FieldType type;
    int16_t code;
    double fallback = 0;  // the value a DXF without the group means
    Point3 point{};       // the same for points
};

struct ClassKind {
    std::string_view name;    // DXF name of the class
    std::string_view marker;  // subclass marker of the own fields (after the spline's)
    std::span<const ClassField> fields;
};

// The kind of that DXF name, or nullptr.
const ClassKind* classKind(std::string_view dxfName);

}  // namespace kit::dwg::detail
