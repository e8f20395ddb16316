#pragma once
// The symbol tables of a DWG file in the order DXF writes them: table name, type code of the
// table's control object, type code of its records. Shared by the reader and the writer.
namespace kit::dwg::detail {

struct TableKind {
    const char* name;
    int control;
    int record;
};

inline constexpr TableKind kTableKinds[] = {
    {"VPORT", 64, 65}, {"LTYPE", 56, 57}, {"LAYER", 50, 51}, {"STYLE", 52, 53}, {"VIEW", 60, 61},
    {"UCS", 62, 63},   {"APPID", 66, 67}, {"DIMSTYLE", 68, 69}, {"BLOCK_RECORD", 48, 49},
};

}  // namespace kit::dwg::detail
