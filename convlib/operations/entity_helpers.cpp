/*
 * Shared entity helpers: a kind test, a layer lookup and a move onto a layer. They keep no state.
 * A step would look the layer up with FindLayer and hand the id to PutEntityOnLayer, which turns
 * ids back into names because the kit setters take names.
 */
#include "operations/entity_helpers.h"

#include "kit/database.h"
#include "kit/ops/entitytools.h"

bool IsObjectOfKind(const kit::Entity* e, int kind, const QString& blockName)
{
    switch (kind) {
    case kAnyObject:
        return true;
    case kDimensionKind:
        return e->isKindOf<kit::Dimension>() || (blockName.size() >= 2 && blockName.startsWith(u"*D"));
    case kHatchKind:
        return e->isKindOf<kit::Hatch>() || (blockName.size() >= 2 && blockName.startsWith(u"*X"));
    case kTextKind:
        return e->isKindOf<kit::Text>() || e->isKindOf<kit::MText>();
    case kCurveKind:
        return e->isKindOf<kit::Curve>();
    case kNotCurveKind:
        return !e->isKindOf<kit::Curve>();
    default:
        return false;
    }
}

kit::ObjectId FindLayer(const kit::Database& db, const QString& name, bool& found)
{
    const kit::ObjectId id = db.layerTable()->getAt(name);
    found = !id.isNull();
    return id;
}

void PutEntityOnLayer(kit::Entity* e, kit::ObjectId layerId, bool colorByLayer, bool setLinetype,
                      kit::ObjectId linetypeId, bool lineweightByLayer)
{
    // An id that gives no table record leaves the layer as it is; the switches below still apply.
    if (auto* layer = layerId.as<kit::SymbolTableRecord>())
        kit::setLayerWithSubEntities(e, layer->name());
    if (colorByLayer)
        kit::setColorWithSubEntities(e, kit::Color::byLayer());
    // A linetype id without a record is passed over in the same way.
    if (setLinetype)
        if (auto* linetype = linetypeId.as<kit::SymbolTableRecord>())
            kit::setLinetypeWithSubEntities(e, linetype->name());
    if (lineweightByLayer)
        kit::setLineWeightWithSubEntities(e, kit::ByLayerWeight);
}
