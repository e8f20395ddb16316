#pragma once
// The entity kinds of the analysis: the classification of an entity (the first class it is of,
// or derives from, in a fixed order) and the kind table with the English and German names of
// every counter, in the order of the lists and the report.
#include <QString>

#include <array>
#include <cstdint>

namespace kit {
class Entity;
}

// The rows of the kind table, in its order.
enum class EntityKind : int {
    Block, LayerTable, Line, Circle, Point, Arc, Ellipse, Ray, Xline, Solid, Polyline2d,
    LwPolyline, Insert, Dimension, Hatch, Text, MText, ArcAlignedText, Spline, Leader,
    Polyline3d, Shape, Trace, Proxy, Region, Viewport, Face, Vertex, Image, PolygonMesh,
    PolyFaceMesh, Solid3d, Body, Mline,
};
inline constexpr int kEntityKindCount = 34;

// One counter per kind row, and the linetype and text-style records.
struct EntityCounters {
    std::array<uint32_t, kEntityKindCount> kinds{};
    uint32_t linetypes = 0;
    uint32_t textStyles = 0;
    uint32_t& operator[](EntityKind kind) { return kinds[static_cast<int>(kind)]; }
    uint32_t operator[](EntityKind kind) const { return kinds[static_cast<int>(kind)]; }
};

// The kind name in German (language id 3) or English.
QString EntityKindName(EntityKind kind, bool german);

// The kind row that counts an entity; false for an entity of none of the classified kinds.
bool ClassifyEntity(const kit::Entity* entity, EntityKind& kind);
