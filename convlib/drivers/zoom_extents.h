#pragma once
// The zoom to the drawing's extents before a drawing is saved.
class ZelTheigaConversion;
namespace kit {
class Database;
}

// Sets the drawing's extents from its model-space geometry and makes the active viewport show
// them. An empty model space, or a drawing without an active viewport, stays as it is; errors
// of the kit are caught here, since a drawing that cannot be zoomed is still worth saving.
void ZelZoomExtents(ZelTheigaConversion& job, kit::Database& db);
