#pragma once
// The zoom to the drawing's extents before a drawing is saved.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Sets the header's EXTMIN and EXTMAX to the model space's extents (the empty box, 1e20 and
// -1e20, for an empty model space), makes the model space current (TILEMODE 1) and zooms the
// active viewport to the extents. Errors of the kit are caught here, since a drawing that
// cannot be zoomed is still worth saving.
void ZelZoomExtents(ZelTheigaConversion& job, kit::Database& db);
