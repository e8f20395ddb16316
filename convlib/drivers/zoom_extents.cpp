#include "drivers/zoom_extents.h"

#include "kit/database.h"
#include "kit/ops/extents.h"
#include "kit/ops/services.h"

void ZelZoomExtents(ZelTheigaConversion&, kit::Database& db)
{
    try {
        const kit::BlockTableRecord* model = db.modelSpace();
        if (!model)
            return;
        // An empty model space leaves the empty box: EXTMIN (1e20, 1e20, 1e20), EXTMAX -1e20.
        const kit::Extents3d ext = kit::geometricExtents(model);
        db.header().setPoint(QStringLiteral("$EXTMIN"), ext.minPoint);
        db.header().setPoint(QStringLiteral("$EXTMAX"), ext.maxPoint);
        db.header().setInt(QStringLiteral("$TILEMODE"), 1);
        kit::zoomToExtents(&db, ext);
    } catch (...) {
        // A drawing that cannot be zoomed is still worth saving.
    }
}
