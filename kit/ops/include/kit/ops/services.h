#pragma once
// Drawing services: groups ("ACAD_GROUP"), draw order (sort-entities tables), registered
// applications and zooming the active viewport to the extents.
#include <vector>

#include "kit/database.h"
#include "kit/ops/matrix.h"

namespace kit {

// The "ACAD_GROUP" dictionary of the named-object dictionary; made when missing and create is
// set (null when it is missing and create is not, or when the drawing has no objects section).
Dictionary* groupDictionary(Database* db, bool create);
// A new named group of entities (they get the group as a reactor). Throws Error when the name
// is taken or the drawing has no objects section.
Group* createGroup(Database* db, const QString& name, const std::vector<Entity*>& members,
                   const QString& description = QString());
// Erases the group dictionary and every group in it; the entities stay, without their links
// to the erased groups. Returns how many groups went.
int eraseGroupDictionary(Database* db);

// The sort-entities table of a block record (in its extension dictionary under
// "ACAD_SORTENTS"); made when missing and create is set. Throws Error when it has to be made
// in a drawing without an objects section (R12).
SortentsTable* sortentsTable(BlockTableRecord* r, bool create);
// The draw order of a block record's live entities: by their sort handle (their own handle
// when the table does not list them), first drawn first.
std::vector<Entity*> drawOrder(const BlockTableRecord* r);
// Reorders the given entities among the places they hold in the draw order (the others keep
// theirs): after it they are drawn in the given order.
void setDrawOrder(BlockTableRecord* r, const std::vector<Entity*>& entities);
// Moves the entities to the bottom of the draw order (drawn first), keeping their order.
void moveToBottom(BlockTableRecord* r, const std::vector<Entity*>& entities);

// Adds a registered application when the drawing has none of that name; true when added.
bool addRegisteredApp(Database* db, const QString& name);

// Zooms the active viewport ("*Active") to the model space's extents: its centre becomes the
// middle of the extents and its height the larger of the extents' height and width divided by
// the viewport's aspect ratio. Also sets $EXTMIN and $EXTMAX when the drawing has them.
// Returns false (nothing changed) when the model space is empty or there is no active viewport.
bool zoomExtents(Database* db);
// The same with extents the caller has already computed; the header is left alone. False when
// the extents are empty or there is no active viewport.
bool zoomToExtents(Database* db, const Extents3d& ext);

}  // namespace kit
