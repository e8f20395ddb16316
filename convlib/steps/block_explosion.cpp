// Block reference explosion: references become the entities they stand for. Parts that are
// attribute definitions are dropped; parts with ByBlock colour or linetype take the reference's,
// parts on layer "0" take its layer. References to dimension ("*D") and hatch ("*X") blocks stay,
// and so do references to blocks that contain themselves (reported once).
#include "steps/entity_steps.h"

#include <unordered_set>
#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/block_cycles.h"
#include "kit/database.h"
#include "kit/ops/explode.h"
#include "kit/ops/usage.h"
#include "steps/step_guard.h"

namespace {

constexpr int kMaxPasses = 20;

// A visible, live block reference whose block is neither a dimension nor a hatch block nor one
// that contains itself (its explosion would bring the reference back).
kit::BlockReference* explodableReference(kit::Entity* e, const kit::BlockCycles& cycles)
{
    if (e->isErased() || !e->isVisible())
        return nullptr;
    auto* ref = kit::cast<kit::BlockReference>(e);
    if (!ref)
        return nullptr;
    const QString name = ref->blockName();
    if (name.startsWith(u"*D") || name.startsWith(u"*X"))
        return nullptr;
    if (!cycles.empty()) {
        const auto* block = ref->blockTableRecord().as<kit::BlockTableRecord>();
        if (block && cycles.isCyclic(block)) {
            block->database()->reportBlockCycle(block);
            return nullptr;
        }
    }
    return ref;
}

// Explodes the reference into parts (cleared first) and gives the parts what they inherit;
// attribute definitions are left out of the parts. Returns whether the explosion gave any
// entity (attribute definitions count).
bool explodeReference(kit::BlockReference* ref, std::vector<kit::Entity*>& parts)
{
    parts.clear();
    kit::explode(ref, parts);
    if (parts.empty())
        return false;
    const kit::Color color = ref->color();
    const QString linetype = ref->linetype();
    const QString layer = ref->layer();
    size_t kept = 0;
    for (kit::Entity* part : parts) {
        if (part->isKindOf<kit::AttributeDefinition>())
            continue;
        if (part->color().isByBlock())
            part->setColor(color, true);
        const QString partLinetype = part->linetype();
        if (partLinetype.compare(u"BYBLOCK", Qt::CaseInsensitive) == 0 ||
            partLinetype.compare(u"VONBLOCK", Qt::CaseInsensitive) == 0)
            part->setLinetype(linetype, true);
        if (part->layer() == u"0")
            part->setLayer(layer, true);
        parts[kept++] = part;
    }
    parts.resize(kept);
    return true;
}

}  // namespace

bool ZelExplodeModelSpaceBlocks(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bExplodeBlocks)
        return false;
    GuardDrawingStep(job, db, [&] {
        kit::BlockTableRecord* model = db.modelSpace();
        if (!model)
            return;
        std::vector<kit::Entity*> parts;
        std::vector<kit::BlockTableRecord*> exploded;  // blocks whose references went, once each
        std::unordered_set<const kit::BlockTableRecord*> seen;
        const kit::BlockCycles cycles(db);
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool again = false;
            for (kit::EntityIterator it = model->newIterator(); !it.done(); it.step()) {
                kit::BlockReference* ref = explodableReference(it.entity(), cycles);
                if (!ref)
                    continue;
                if (!explodeReference(ref, parts))
                    continue;
                auto* block = ref->blockTableRecord().as<kit::BlockTableRecord>();
                if (block && seen.insert(block).second)
                    exploded.push_back(block);
                ref->erase();
                again = true;
                for (kit::Entity* part : parts)
                    model->appendEntity(part);
            }
            if (!again)
                break;
        }
        if (exploded.empty())
            return;
        // The curves of the exploded blocks go, but only from blocks that no reference uses any
        // more: a block still inserted elsewhere keeps its geometry.
        const kit::UsageData usage(db);
        for (kit::BlockTableRecord* block : exploded) {
            if (block->isErased() || usage.isInUse(block))
                continue;
            for (kit::Entity* e : block->entities()) {
                if (!e->isErased() && e->isKindOf<kit::Curve>())
                    e->erase();
            }
        }
    });
    return true;
}

bool ZelExplodeAllBlocks(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bExplodeAllBlockRefs)
        return false;
    GuardDrawingStep(job, db, [&] {
        std::vector<kit::Entity*> parts;
        std::vector<kit::Entity*> collected;
        kit::SymbolTable* blocks = db.blockTable();
        const kit::BlockCycles cycles(db);
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool again = false;
            JobStepProgress progress(job, job.m_nEntities);
            const QString base = job.m_strStepText + QStringLiteral(": ");
            // Records the explosions add (copies of dimension blocks) are not entered.
            const size_t recordCount = blocks->records().size();
            for (size_t i = 0; i < recordCount; ++i) {
                auto* record = kit::cast<kit::BlockTableRecord>(blocks->records()[i]);
                if (!record || record->isErased() || record->isFromExternalReference())
                    continue;
                job.view().setControlText(jobdlg::StepText, base + record->name());
                job.view().repaintNow();
                collected.clear();
                const bool layout = record->isLayout();
                for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                    progress.step();
                    kit::BlockReference* ref = explodableReference(it.entity(), cycles);
                    if (!ref)
                        continue;
                    if (!layout)
                        again = true;
                    if (!explodeReference(ref, parts))
                        continue;
                    collected.insert(collected.end(), parts.begin(), parts.end());
                    ref->erase();
                }
                for (kit::Entity* part : collected)
                    record->appendEntity(part);
            }
            job.view().setProgressPos(100);
            job.view().repaintNow();
            if (!again)
                break;
        }
    });
    return true;
}
