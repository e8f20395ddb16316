#include "drivers/zoom_extents.h"

#include "kit/database.h"
#include "kit/ops/services.h"

void ZelZoomExtents(ZelTheigaConversion&, kit::Database& db)
{
    try {
        kit::zoomExtents(&db);
    } catch (...) {
        // The view stays as the drawing had it.
    }
}
