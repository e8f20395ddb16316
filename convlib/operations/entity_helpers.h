#pragma once
// Entity and table helpers that many conversion steps share: the test of an entity against a
// numbered entity kind, the lookup of a layer by name, and moving an entity onto a layer. The
// layer of a cleaned name and the text style of a name are in steps/drawing_helpers.h, the zoom
// to the extents in drivers/zoom_extents.h.
#include <QString>

#include "kit/object.h"
#include "steps/drawing_helpers.h"

namespace kit {
class Database;
class Entity;
}

// The entity kinds of IsObjectOfKind.
enum ObjectKindNumber {
    kAnyObject = 1,      // every entity
    kDimensionKind = 2,  // dimensions, and every entity of a block whose name begins with "*D"
    kHatchKind = 3,      // hatches, and every entity of a block whose name begins with "*X"
    kTextKind = 4,       // TEXT (attributes and attribute definitions included) and MTEXT
    kCurveKind = 5,      // curves
    kNotCurveKind = 6,   // everything that is not a curve
};

// Whether the entity is of the kind; blockName is the name of the block record the caller is
// walking (its prefix compared case-sensitively). Any other kind number matches nothing.
bool IsObjectOfKind(const kit::Entity* entity, int kind, const QString& blockName);

// The layer of that name (the table's own lookup); a null id and found false when there is
// none. Never creates a layer.
kit::ObjectId FindLayer(const kit::Database& db, const QString& name, bool& found);

// Puts the entity on the layer and, as switched, its colour to ByLayer, its linetype to the
// given one and its lineweight to ByLayer; each setting reaches its sub-entities too.
void PutEntityOnLayer(kit::Entity* entity, kit::ObjectId layerId, bool colorByLayer, bool setLinetype,
                      kit::ObjectId linetypeId, bool lineweightByLayer);
