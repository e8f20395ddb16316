#pragma once
// The names of the shapes in a compiled shape file (.shx), which a DWG SHAPE refers to by
// number and a DXF SHAPE by name.
#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <vector>

namespace kit {
class Database;
class HostServices;
}  // namespace kit

namespace kit::dwg::detail {

// Shape number to name; empty when the bytes are not a shape file of the plain form (fonts of
// the Unicode and big-font forms hold no shape names a SHAPE could use).
QHash<int, QByteArray> shapeNames(const QByteArray& shx);

// A SHAPE as the DWG gives it: the entity, the style of its shape file and the shape number.
struct ShapeReference {
    uint64_t entity = 0;
    uint64_t style = 0;
    int number = 0;
};

// Replaces the numbers the DWG reading wrote as the shapes' names by the names in their shape
// files, found through the host's file search; a shape keeps its number when its file or the
// number in it is not found.
void nameShapes(Database& db, const std::vector<ShapeReference>& shapes, HostServices& services);

}  // namespace kit::dwg::detail
