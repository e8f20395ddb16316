// Empty texts and layer purge: texts nobody can read, objects on switched-off or frozen layers,
// then the layers nothing uses.
#include "steps/cleanup_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/usage.h"
#include "steps/step_guard.h"

namespace {

// Single-line text is trimmed before the test, so "   " counts as empty; multiline text is not, so
// contents of blanks alone keep it. Other kinds are never empty.
bool isEmptyText(const kit::Entity* e)
{
    if (const auto* text = kit::cast<kit::Text>(e))
        return text->textString().trimmed().isEmpty();
    if (const auto* mtext = kit::cast<kit::MText>(e))
        return mtext->contents().isEmpty();
    return false;
}

}  // namespace

// False means all four switches are off and nothing was touched; true means the step ran, even if
// it found nothing to erase.
bool ZelDeleteEmptyTexts(ZelTheigaConversion& job, kit::Database& db)
{
    const bool texts = job.m_b01_DelEmptyText;
    const bool off = job.m_b01_Purge_Layer_Off;
    const bool frozen = job.m_b01_Purge_Layer_Frozen;
    if (!texts && !off && !frozen && !job.m_b01_Purge_Layer)
        return false;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_DELETE_EMPTY_TEXT")));
    job.view().setProgressRange(0, 100);
    GuardDrawingStep(job, db, [&] {
        // Set when an object goes because of its layer's state, which makes the purge run even
        // without its own switch. Erasing empty texts alone does not trigger it.
        bool erasedWithLayer = false;
        // With only the layer purge switched on, the walk is skipped.
        if (texts || off || frozen) {
            const kit::SymbolTable* layers = db.layerTable();
            for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
                auto* record = kit::cast<kit::BlockTableRecord>(r);
                if (!record || record->isErased())
                    continue;
                for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                    kit::Entity* e = it.entity();
                    if (off || frozen) {
                        const auto* layer = layers->getAt(e->layer()).as<kit::LayerTableRecord>();
                        // An entity whose layer is not in the table is kept here. With only the
                        // off switch set, objects on a frozen layer that is switched on also stay.
                        if (layer && ((off && layer->isOff()) || (frozen && layer->isFrozen()))) {
                            e->erase();
                            erasedWithLayer = true;
                            // The entity is already erased, so the text test must not erase it
                            // again.
                            continue;
                        }
                    }
                    if (texts && isEmptyText(e))
                        e->erase();
                }
            }
        }
        // The kit keeps every layer that anything still uses (entities, the current layer,
        // viewports), so no object loses its layer.
        if (job.m_b01_Purge_Layer || erasedWithLayer)
            kit::purge(&db, kit::PurgeLayers);
    });
    job.view().setProgressPos(100);
    return true;
}
