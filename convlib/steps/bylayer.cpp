// ByLayer colours: entities that take their colour from their layer, and block definitions whose
// ByLayer properties are resolved to the values of their layers.
#include "steps/entity_steps.h"

#include <QHash>

#include "job/job.h"
#include "kit/database.h"
#include "steps/drawing_helpers.h"
#include "steps/step_guard.h"

namespace {

// The kinds whose colour goes ByLayer; dimensions, attribute definitions and attributes never.
bool takesByLayerColour(const kit::Entity* e)
{
    using namespace kit;
    // The exclusions come first so that they hold even where one of these classes also counts as a
    // kind in the list below. A kind in neither list keeps its colour.
    if (e->isKindOf<Dimension>() || e->isKindOf<AttributeDefinition>() || e->isKindOf<Attribute>())
        return false;
    return e->isKindOf<Line>() || e->isKindOf<PointEntity>() || e->isKindOf<Solid>() || e->isKindOf<Shape>() ||
           e->isKindOf<Trace>() || e->isKindOf<Spline>() || e->isKindOf<Leader>() || e->isKindOf<Xline>() ||
           e->isKindOf<Ray>() || e->isKindOf<Face>() || e->isKindOf<Ellipse>() || e->isKindOf<Arc>() ||
           e->isKindOf<Circle>() || e->isKindOf<Polyline>() || e->isKindOf<Polyline2d>() ||
           e->isKindOf<Polyline3d>() || e->isKindOf<BlockReference>() || e->isKindOf<Hatch>() ||
           e->isKindOf<Mline>() || e->isKindOf<Text>() || e->isKindOf<MText>();
}

void setByLayer(kit::Entity* e)
{
    e->setColor(kit::Color::byLayer(), true);
}

// The layer of a colour of the split mode: "LAYER-index" or "LAYER-red-green-blue".
QString colourLayerName(const QString& layer, const kit::Color& c)
{
    // On layer "WALL", colour index 3 gives "WALL-3" and the RGB value 255, 0, 0 gives
    // "WALL-255-0-0".
    if (c.method() == kit::Color::Method::ByColor || c.method() == kit::Color::Method::ByBook)
        return QStringLiteral("%1-%2-%3-%4").arg(layer).arg(c.red()).arg(c.green()).arg(c.blue());
    return QStringLiteral("%1-%2").arg(layer).arg(c.colorIndex());
}

}  // namespace

bool ZelResolveByLayerInBlocks(ZelTheigaConversion& job, kit::Database& db, bool force)
{
    if (!job.m_b13_ByLayerNo && !force)
        return false;
    // The mask adds 1 for colour, 2 for linetype and 4 for lineweight, so 5 resolves colour and
    // lineweight. A value outside 1 to 7 counts as 0 and resolves nothing, unless force turns on
    // all three.
    const int mask = job.m_i13_ByLayerNo >= 1 && job.m_i13_ByLayerNo <= 7 ? job.m_i13_ByLayerNo : 0;
    const bool colour = force || (mask & 1);
    const bool linetype = force || (mask & 2);
    const bool lineweight = force || (mask & 4);
    job.view().setProgressRange(0, 100);
    GuardDrawingStep(job, db, [&] {
        kit::SymbolTable* layers = db.layerTable();
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            // Records whose names begin with "*" are passed over, so only named block definitions
            // are resolved.
            if (!record || record->isErased() || record->name().startsWith(u'*'))
                continue;
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                kit::Entity* e = it.entity();
                if (e->isKindOf<kit::Text>() || e->isKindOf<kit::Dimension>())
                    continue;
                // Without a layer record there are no values to resolve to, so the entity keeps
                // its ByLayer properties.
                auto* layer = layers->getAt(e->layer()).as<kit::LayerTableRecord>();
                if (!layer)
                    continue;
                if (lineweight && e->lineWeight() == kit::ByLayerWeight)
                    e->setLineWeight(layer->lineWeight(), true);
                if (linetype && e->linetype().compare(u"ByLayer", Qt::CaseInsensitive) == 0) {
                    const QString name = layer->linetypeName();
                    // A layer without a linetype name gives "Continuous", so the entity never
                    // receives an empty name.
                    e->setLinetype(name.isEmpty() ? QStringLiteral("Continuous") : name, true);
                }
                if (colour && e->color().isByLayer())
                    e->setColor(layer->color(), true);
            }
        }
    });
    job.view().setProgressPos(100);
    return true;
}

bool ZelSetAllByLayer(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b13_ByLayerAll)
        return false;
    const bool split = job.m_b13_ByLayerAllSplit;
    const bool first = job.m_b13_ByLayerAllFirst;
    if (split || first) {
        // Block definitions keep how they look: their ByLayer properties are resolved first.
        const bool byLayerNo = job.m_b13_ByLayerNo;
        const int mask = job.m_i13_ByLayerNo;
        // The job's own settings are borrowed to resolve all three properties, then put back
        // before the failure test, so the early return leaves them as they were. Block entities
        // resolved here reach the walk below with colours of their own.
        job.m_b13_ByLayerNo = true;
        job.m_i13_ByLayerNo = 7;
        ZelResolveByLayerInBlocks(job, db, false);
        job.m_b13_ByLayerNo = byLayerNo;
        job.m_i13_ByLayerNo = mask;
        if (job.m_bFailed)
            return true;
    }
    job.view().setProgressRange(0, 100);
    GuardDrawingStep(job, db, [&] {
        kit::SymbolTable* layers = db.layerTable();
        // Keys are case-folded, so spellings of a layer name that differ only in case share one
        // entry.
        QHash<QString, kit::Color> firstColours;  // layers whose colour this step set, by name
        const size_t recordCount = db.blockTable()->records().size();
        for (size_t i = 0; i < recordCount; ++i) {
            auto* record = kit::cast<kit::BlockTableRecord>(db.blockTable()->records()[i]);
            if (!record || record->isErased())
                continue;
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                kit::Entity* e = it.entity();
                if (!takesByLayerColour(e))
                    continue;
                const QString layerName = e->layer();
                auto* layer = layers->getAt(layerName).as<kit::LayerTableRecord>();
                // Entities on frozen or switched-off layers keep their colour. One whose layer is
                // not found goes on.
                if (layer && (layer->isFrozen() || layer->isOff()))
                    continue;
                const kit::Color c = e->color();
                if (c.isByLayer())
                    continue;
                // With neither mode set, the entity's own colour is simply given up for that of
                // its layer.
                if (!split && !first) {
                    setByLayer(e);
                    continue;
                }
                if (first) {
                    const QString key = layerName.toCaseFolded();
                    const auto known = firstColours.constFind(key);
                    if (known == firstColours.constEnd()) {
                        // A layer cannot take ByBlock, so it gets index 7 instead. The map still
                        // remembers the entity's original colour, so later ByBlock entities on
                        // this layer match and go ByLayer as well.
                        if (layer)
                            layer->setColor(c.isByBlock() ? kit::Color::fromIndex(7) : c);
                        setByLayer(e);
                        firstColours.insert(key, c);
                    } else if (*known == c) {
                        setByLayer(e);
                    }
                }
                // The colour is read again because the first-colour mode may just have set it to
                // ByLayer. With both modes on, entities of index 1, 1 and 3 on "WALL" give the
                // layer colour 1, leave the first two there and move the third to "WALL-3".
                // Without split, the third stays on "WALL" with its own colour.
                if (split && !e->color().isByLayer()) {
                    kit::LayerTableRecord* target = GetOrCreateLayer(db, colourLayerName(layerName, c), c, false);
                    // The layer changes before the colour goes ByLayer, so the entity takes its
                    // colour from the target layer, not from the one it leaves.
                    e->setLayer(target->name(), true);
                    setByLayer(e);
                }
            }
        }
    });
    job.view().setProgressPos(100);
    return true;
}
