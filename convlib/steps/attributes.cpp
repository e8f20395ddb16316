// Attributes to texts: the visible attributes of block references become plain texts beside
// the reference, in the record that holds it; the attributes stay, empty and invisible.
#include "steps/entity_steps.h"

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "steps/step_guard.h"

namespace {

// Replaces the reference's shown attributes by texts appended to the record; returns how many.
int attributesToTexts(const kit::BlockReference* ref, kit::BlockTableRecord* record)
{
    int made = 0;
    for (kit::Entity* sub : ref->subEntities()) {
        auto* attribute = kit::cast<kit::Attribute>(sub);
        if (!attribute || attribute->isErased() || attribute->isInvisible() || !attribute->isVisible())
            continue;
        kit::Text* text = kit::textFromTextEntity(attribute, attribute->textString());
        attribute->setTextString(QString());
        attribute->setVisible(false, true);
        record->appendEntity(text);
        ++made;
    }
    return made;
}

}  // namespace

bool ZelAttributesToTexts(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b01_AttribToText && !job.m_bTGK67_11)
        return false;
    JobStepProgress progress(job, job.m_nEntities);
    const QString base = job.m_strStepText + QStringLiteral(": ");
    GuardDrawingStep(job, db, [&] {
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            job.view().setControlText(jobdlg::StepText, base + record->name());
            job.view().repaintNow();
            // The texts go to the end of the record: the walk stops before them.
            const size_t count = record->entities().size();
            for (size_t i = 0; i < count; ++i) {
                kit::Entity* e = record->entities()[i];
                if (e->isErased())
                    continue;
                progress.step();
                auto* ref = kit::cast<kit::BlockReference>(e);
                if (ref && ref->isVisible())
                    attributesToTexts(ref, record);
            }
        }
    });
    job.view().setProgressPos(100);
    job.view().repaintNow();
    return true;
}
