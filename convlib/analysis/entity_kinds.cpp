/*
 * Sorts entities into the rows of the kind table and gives each row its name in English or German.
 * ClassifyEntity walks a list of class tests from the top and returns the kind of the first match;
 * the caller can use that kind to pick a counter and later pass it to EntityKindName. The enum
 * value is the index into the name table, so the enum and the table must keep the same order. The
 * order of the class tests is separate and matters only where one class derives from another.
 */
#include "analysis/entity_kinds.h"

#include "kit/entities.h"

namespace {

struct KindName {
    const char16_t* english;
    const char16_t* german;
};

// One row for each enum value, in the enum's order: EntityKind::Text is 15, so row 15 must hold
// the text names. A missing row at the end would compile and leave null pointers, so extend the
// enum, kEntityKindCount and this table together.
constexpr KindName kKindNames[kEntityKindCount] = {
    {u"Block", u"Block"},
    {u"Layer Table", u"Layerdefinition"},
    {u"Line", u"Linie"},
    {u"Circle", u"Kreis"},
    {u"Point", u"Punkt"},
    {u"Arc", u"Bogen"},
    {u"Ellipse", u"Ellipse"},
    {u"Ray", u"Strahl"},
    {u"Kline", u"Klinie"},
    {u"Solid", u"Solid"},
    {u"Polyline", u"Polylinie"},
    {u"LwPolyline", u"LwPolylinie"},
    {u"Insert", u"Block-Einfügereferenz"},
    {u"Dimension", u"Bemaßung"},
    {u"Hatch", u"Schraffur"},
    {u"Text", u"Text"},
    {u"MultiText", u"MultiText"},
    {u"Text alligned", u"Text angeglichen"},
    {u"Spline", u"Spline"},
    {u"Leader", u"Führung"},
    {u"3DPolyline", u"3DPolylinie"},
    {u"Shape", u"Symbol"},
    {u"Trace", u"Band"},
    {u"ProxyEntity", u"Proxy"},
    {u"Region", u"Region"},
    {u"Viewport", u"Viewport"},
    {u"Face", u"3DFläche"},
    {u"Vertex", u"Vertex"},
    {u"Image", u"Image"},
    {u"Polygon Mesh", u"Polygonnetz"},
    {u"PolyFaceMesh", u"Polyflächen Netz"},
    {u"3DSolid", u"3DSolid"},
    {u"Body", u"Body"},
    {u"Multi line", u"Multilinie"},
};

// Holds the function and not its result, so the class description is fetched when an entity is
// tested and not while static data is being set up.
struct ClassRow {
    const kit::ClassInfo* (*desc)();
    EntityKind kind;
};

// The classification order: the first class an entity is of counts it. Derived classes count
// with their base: a multiple insert or a table as a block reference, every dimension kind as a
// dimension, attributes and attribute definitions as texts, a wipeout as an image.
const ClassRow kClassRows[] = {
    {&kit::Line::desc, EntityKind::Line},
    {&kit::Polyline::desc, EntityKind::LwPolyline},
    {&kit::Polyline2d::desc, EntityKind::Polyline2d},
    {&kit::Circle::desc, EntityKind::Circle},
    {&kit::Arc::desc, EntityKind::Arc},
    {&kit::PointEntity::desc, EntityKind::Point},
    {&kit::Solid::desc, EntityKind::Solid},
    {&kit::Shape::desc, EntityKind::Shape},
    {&kit::Trace::desc, EntityKind::Trace},
    {&kit::Spline::desc, EntityKind::Spline},
    {&kit::Leader::desc, EntityKind::Leader},
    {&kit::Polyline3d::desc, EntityKind::Polyline3d},
    {&kit::Xline::desc, EntityKind::Xline},
    {&kit::Ray::desc, EntityKind::Ray},
    {&kit::ProxyEntity::desc, EntityKind::Proxy},
    {&kit::Region::desc, EntityKind::Region},
    {&kit::Viewport::desc, EntityKind::Viewport},
    {&kit::Face::desc, EntityKind::Face},
    {&kit::Vertex::desc, EntityKind::Vertex},
    {&kit::RasterImage::desc, EntityKind::Image},
    {&kit::PolygonMesh::desc, EntityKind::PolygonMesh},
    {&kit::PolyFaceMesh::desc, EntityKind::PolyFaceMesh},
    {&kit::Solid3d::desc, EntityKind::Solid3d},
    {&kit::Body::desc, EntityKind::Body},
    {&kit::Mline::desc, EntityKind::Mline},
    {&kit::Ellipse::desc, EntityKind::Ellipse},
    {&kit::Dimension::desc, EntityKind::Dimension},
    {&kit::Hatch::desc, EntityKind::Hatch},
    {&kit::BlockReference::desc, EntityKind::Insert},
    {&kit::Text::desc, EntityKind::Text},
    {&kit::MText::desc, EntityKind::MText},
    {&kit::ArcAlignedText::desc, EntityKind::ArcAlignedText},
};

}  // namespace

// The kind is used as an index without a range test, so it must be one of the enum's values.
QString EntityKindName(EntityKind kind, bool german)
{
    const KindName& name = kKindNames[static_cast<int>(kind)];
    return QString::fromUtf16(german ? name.german : name.english);
}

// The entity must not be null. When no row matches, kind keeps the value the caller gave it, so it
// may be used only after true. Block and LayerTable have no class row and are never returned;
// their counters must be raised elsewhere.
bool ClassifyEntity(const kit::Entity* entity, EntityKind& kind)
{
    for (const ClassRow& row : kClassRows) {
        // isKindOf also accepts derived classes, so a class that needs its own count must stand
        // before its base.
        if (entity->isKindOf(row.desc())) {
            kind = row.kind;
            return true;
        }
    }
    return false;
}
