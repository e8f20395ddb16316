#pragma once
// Table helpers the steps share: the layer of a cleaned name (made when missing) and the text
// style of a name.
#include <QString>

#include <functional>

#include "kit/color.h"
#include "kit/object.h"

namespace kit {
class Database;
class LayerTableRecord;
class Entity;
class Text;
}

// The name with ",", ";", ".", "#", "//", "\", ">", "<" and "~" (in this order) replaced by
// "_"; an empty name is "0".
QString CleanLayerName(const QString& name);

// The layer of the cleaned name; an existing one is switched on or off by `off` (its colour
// stays), a missing one is made with the colour (index 7 for ByLayer and ByBlock) and `off`.
kit::LayerTableRecord* GetOrCreateLayer(kit::Database& db, const QString& name, const kit::Color& color, bool off);

// The text style of that name, or "STANDARD" when the table has none of that name.
kit::ObjectId GetTextStyleId(const kit::Database& db, const QString& name);

// The layer of that name (names compare without case), or null when the drawing has none.
kit::LayerTableRecord* FindLayer(const kit::Database& db, const QString& name);

// Whether the entity, held by the block record of that name, is of the numbered kind: 1 every
// entity; 2 dimensions, or anything in a block whose name begins with "*D"; 3 hatches, or
// anything in a block whose name begins with "*X" (both prefixes case-sensitive); 4 texts
// (attributes and attribute definitions too) and multiline texts; 5 curves; 6 non-curves; any
// other kind none.
bool IsObjectOfKind(const kit::Entity* e, int kind, const QString& blockName);

// Puts the entity and its sub-entities on the layer; with the switches its colour becomes
// ByLayer, its linetype the given one, its lineweight ByLayer.
void PutEntityOnLayer(kit::Entity* e, const QString& layer, bool colourByLayer, bool setLinetype,
                      const QString& linetype, bool lineweightByLayer);

// Calls fn on every text (attribute definitions included, visible or not) of every live block
// record, model and paper space included.
void ForEachText(kit::Database& db, const std::function<void(kit::Text*)>& fn);
