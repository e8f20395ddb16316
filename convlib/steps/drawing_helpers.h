#pragma once
// Table helpers the steps share: the layer of a cleaned name (made when missing) and the text
// style of a name.
#include <QString>

#include "kit/color.h"
#include "kit/object.h"

namespace kit {
class Database;
class LayerTableRecord;
}

// The name with ",", ";", ".", "#", "//", "\", ">", "<" and "~" (in this order) replaced by
// "_"; an empty name is "0".
QString CleanLayerName(const QString& name);

// The layer of the cleaned name; an existing one is switched on or off by `off` (its colour
// stays), a missing one is made with the colour (index 7 for ByLayer and ByBlock) and `off`.
kit::LayerTableRecord* GetOrCreateLayer(kit::Database& db, const QString& name, const kit::Color& color, bool off);

// The text style of that name, or "STANDARD" when the table has none of that name.
kit::ObjectId GetTextStyleId(const kit::Database& db, const QString& name);
