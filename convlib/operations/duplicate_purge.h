#pragma once
// Duplicate purge: lines, circles, arcs, lightweight polylines, solids and block references that
// lie on top of an equal entity of the same kind (within the tolerance "[RV-DOUBLE-TOL]") are
// erased or moved to the duplicates layer. Only entities whose extents' centres share one cell
// of a 100 x 100 grid over their block record are compared.
class ZelTheigaConversion;
namespace kit {
class Database;
class Entity;
}

// The step (m_b07_ActivateDouble); kit errors pass to the caller.
void ZelPurgeDoubles(ZelTheigaConversion& job, kit::Database& db);

// Whether b is a duplicate of a: both lines, circles, arcs, lightweight polylines, solids or block
// references, with equal properties and geometry within the tolerance h.
bool IsDuplicateOf(const kit::Entity* a, const kit::Entity* b, double h);

// Same layer, colour number, linetype, lineweight and exactly the same linetype scale.
bool EqualProperties(const kit::Entity* a, const kit::Entity* b);

// Column and row (0..9) of a point in the ten-by-ten grid over a box; true when both were
// found. An output not found stays 0; both stay 0 for a point outside the box (its border is
// inside).
bool LocateCell(double minX, double minY, double maxX, double maxY, double x, double y, int& column, int& row);
