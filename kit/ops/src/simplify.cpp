// Simplifying a drawing down to basic objects: the walk over the spaces, the explosion of the
// composite kinds and the removal of the layer structure.
#include "kit/ops/simplify.h"

#include "kit/block_cycles.h"
#include "kit/entities.h"
#include "kit/error.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/explode.h"
#include "kit/ops/usage.h"
#include "explode_impl.h"
#include "simplify_impl.h"

namespace kit {

namespace {

using namespace ops_detail;

bool isLayerZero(const QString& name) { return name == QLatin1StringView("0"); }

// The parts of a block reference or a dimension take what it gives them: ByBlock properties and
// the layer of parts on layer "0"; an invisible source gives invisible parts.
void inheritFrom(const Entity* source, const std::vector<Entity*>& parts)
{
    const QString layer = source->layer();
    const QString linetype = source->linetype();
    const Color color = source->color();
    const int weight = source->lineWeight();
    const bool visible = source->isVisible();
    auto inherit = [&](Entity* x) {
        if (x->color().isByBlock())
            x->setColor(color);
        if (x->linetype().compare(QLatin1StringView("ByBlock"), Qt::CaseInsensitive) == 0)
            x->setLinetype(linetype);
        if (x->lineWeight() == ByBlockWeight)
            x->setLineWeight(weight);
        if (isLayerZero(x->layer()))
            x->setLayer(layer);
        if (!visible)
            x->setVisible(false);
    };
    for (Entity* p : parts) {
        inherit(p);
        for (Entity* sub : p->subEntities())
            inherit(sub);
    }
}

class Simplifier {
public:
    Simplifier(Database& db, const SimplifyOptions& options)
        : m_db(db), m_options(options), m_cycles(db)
    {
        if (options.textsToLines)
            m_outliner = std::make_unique<TextOutliner>();
        if (options.dashesToPieces)
            m_dashes = std::make_unique<DashSplitter>(db);
    }

    void walk(BlockTableRecord* space)
    {
        for (EntityIterator it(space); !it.done(); it.step())
            simplify(it.entity(), space);
    }

    void removeLayers();
    SimplifyResult result;

private:
    // A composite entity replaced by its parts (appended to the space, walked later); false for
    // basic kinds and for composites left as they are.
    bool explodeComposite(Entity* e, BlockTableRecord* space);
    // A pattern hatch replaced by its pattern lines: its boundary is not drawn, so it gives no
    // lines. A hatch without pattern lines stays.
    bool explodePattern(Hatch* h, BlockTableRecord* space);
    void simplify(Entity* e, BlockTableRecord* space);

    Database& m_db;
    const SimplifyOptions& m_options;
    BlockCycles m_cycles;
    std::unique_ptr<TextOutliner> m_outliner;
    std::unique_ptr<DashSplitter> m_dashes;
    std::vector<Entity*> m_parts;
};

bool Simplifier::explodeComposite(Entity* e, BlockTableRecord* space)
{
    bool inherits = false;
    if (auto* ref = cast<BlockReference>(e)) {
        const auto* block = ref->blockTableRecord().as<BlockTableRecord>();
        // An external reference's content is not in this drawing; a block that contains itself
        // would come apart without end.
        if (!block || block->isFromExternalReference() || block->isDependent() || m_cycles.isCyclic(block)) {
            ++result.kept;
            return false;
        }
    } else if (auto* ad = cast<AttributeDefinition>(e)) {
        // Outside a block an attribute definition shows its tag.
        Text* t = textFromTextEntity(ad, ad->tag());
        space->appendEntity(t);
        e->erase();
        ++result.exploded;
        return true;
    } else if (e->isKindOf<Dimension>()) {
        inherits = true;
    } else if (auto* h = cast<Hatch>(e)) {
        return !h->isSolidFill() && explodePattern(h, space);
    } else if (!e->isKindOf<MText>() && !e->isKindOf<Leader>() && !e->isKindOf<Mline>() &&
               !e->isKindOf<PolygonMesh>() && !e->isKindOf<PolyFaceMesh>() && !e->isKindOf<SubDMesh>() &&
               !e->isKindOf<ProxyEntity>() &&
               !e->isKindOf<MLeader>() && !e->isKindOf<Tolerance>() && !e->isKindOf<ArcAlignedText>()) {
        return false;
    }
    m_parts.clear();
    OpStatus status = OpStatus::NotApplicable;
    try {
        status = explodeToOwnerSpace(e, &m_parts, space);
    } catch (const Error&) {
        status = OpStatus::NotApplicable;
    }
    if (status == OpStatus::NotApplicable) {
        ++result.kept;
        return false;
    }
    if (inherits)
        inheritFrom(e, m_parts);
    else if (!e->isVisible())
        for (Entity* p : m_parts)
            p->setVisible(false, true);
    ++result.exploded;
    return true;
}

bool Simplifier::explodePattern(Hatch* h, BlockTableRecord* space)
{
    m_parts.clear();
    std::size_t boundary = 0;
    try {
        explodeHatch(h, m_parts, &boundary);
    } catch (const Error&) {
        boundary = m_parts.size();
    }
    if (boundary >= m_parts.size()) {
        ++result.kept;
        return false;
    }
    const bool visible = h->isVisible();
    for (std::size_t i = boundary; i < m_parts.size(); ++i) {
        if (!visible)
            m_parts[i]->setVisible(false);
        space->appendEntity(m_parts[i]);
    }
    h->erase();
    ++result.exploded;
    return true;
}

void Simplifier::simplify(Entity* e, BlockTableRecord* space)
{
    if (explodeComposite(e, space))
        return;
    if (m_outliner && m_outliner->available()) {
        if (auto* t = cast<Text>(e)) {
            if (m_outliner->outline(t, space))
                ++result.textsOutlined;
            return;
        }
    }
    if (m_dashes && m_dashes->split(e, space)) {
        ++result.dashedSplit;
        return;
    }
    if (m_options.arcsToPolylines && flattenArcs(e, space))
        ++result.arcsFlattened;
}

// The entity's ByLayer properties made its own, then layer "0".
void moveToLayerZero(Entity* e, const QHash<QString, const LayerTableRecord*>& layers, bool resolve)
{
    if (resolve) {
        if (const LayerTableRecord* layer = layers.value(e->layer().toCaseFolded())) {
            if (e->color().isByLayer())
                e->setColor(layer->color());
            if (e->linetype().compare(QLatin1StringView("ByLayer"), Qt::CaseInsensitive) == 0) {
                const QString lt = layer->linetypeName();
                e->setLinetype(lt.isEmpty() ? QStringLiteral("Continuous") : lt);
            }
            if (e->lineWeight() == ByLayerWeight)
                e->setLineWeight(layer->lineWeight());
            if (layer->isOff() || layer->isFrozen())
                e->setVisible(false);
        }
    }
    if (!isLayerZero(e->layer()))
        e->setLayer(QStringLiteral("0"));
}

void Simplifier::removeLayers()
{
    QHash<QString, const LayerTableRecord*> layers;
    for (SymbolTableRecord* r : m_db.layerTable()->records())
        if (auto* layer = cast<LayerTableRecord>(r); layer && !layer->isErased())
            layers.insert(layer->name().toCaseFolded(), layer);
    for (SymbolTableRecord* r : m_db.blockTable()->records()) {
        auto* block = cast<BlockTableRecord>(r);
        if (!block || block->isErased())
            continue;
        // In a block definition an entity on layer "0" takes the layer of the reference that
        // shows it: that stays so.
        const bool layout = block->isLayout();
        for (Entity* e : block->entities()) {
            if (e->isErased())
                continue;
            const bool resolve = layout || !isLayerZero(e->layer());
            moveToLayerZero(e, layers, resolve);
            for (Entity* sub : e->subEntities())
                moveToLayerZero(sub, layers, resolve);
            // A viewport freezes layers by handle: with one layer left there is nothing to freeze.
            if (e->isKindOf<Viewport>()) {
                TagList& groups = e->groups();
                for (int i = groups.size() - 1; i >= 0; --i)
                    if (groups.code(i) == 331)
                        groups.remove(i, i + 1);
            }
        }
        if (block->blockBegin() && !isLayerZero(block->blockBegin()->layer()))
            block->blockBegin()->setLayer(QStringLiteral("0"));
        if (block->blockEnd() && !isLayerZero(block->blockEnd()->layer()))
            block->blockEnd()->setLayer(QStringLiteral("0"));
    }
    if (auto* zero = m_db.layerTable()->getAt(QStringLiteral("0")).as<LayerTableRecord>()) {
        zero->setIsOff(false);
        zero->setIsFrozen(false);
        zero->setIsLocked(false);
    }
    if (m_db.header().has(QStringLiteral("$CLAYER")))
        m_db.header().setString(QStringLiteral("$CLAYER"), QStringLiteral("0"));
    result.layersRemoved = int(purge(&m_db, PurgeLayers).size());
}

}  // namespace

SimplifyResult simplifyDrawing(Database& db, const SimplifyOptions& options)
{
    Simplifier simplifier(db, options);
    std::vector<BlockTableRecord*> spaces;
    for (SymbolTableRecord* r : db.blockTable()->records())
        if (auto* block = cast<BlockTableRecord>(r); block && !block->isErased() && block->isLayout())
            spaces.push_back(block);
    for (BlockTableRecord* space : spaces)
        simplifier.walk(space);
    if (options.removeLayers)
        simplifier.removeLayers();
    simplifier.result.blocksRemoved = int(purge(&db, PurgeBlocks).size());
    return simplifier.result;
}

}  // namespace kit
