// External reference binding: every external reference whose drawing the kit finds is bound
// into the drawing in insert form, so the converted drawing carries the referenced content.
#include "steps/entity_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/xref.h"
#include "steps/step_guard.h"

bool ZelBindXrefs(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bBindExternalRefs)
        return false;
    job.view().setProgressRange(0, 100);
    job.view().setProgressPos(0);
    const QString base = job.m_strStepText + QStringLiteral(": ");
    GuardDrawingStep(job, db, [&] {
        const QString hostPath = job.m_strInputFile.isEmpty() ? db.filename() : job.m_strInputFile;
        kit::XrefManager manager(&db, hostPath);
        // References whose drawing is missing stay unresolved and are left as they are.
        manager.loadAll();
        kit::SymbolTable* blocks = db.blockTable();
        // The blocks a binding brings along are not entered.
        const size_t recordCount = blocks->records().size();
        for (size_t i = 0; i < recordCount; ++i) {
            auto* record = kit::cast<kit::BlockTableRecord>(blocks->records()[i]);
            if (!record || record->isErased())
                continue;
            job.view().setControlText(jobdlg::StepText, base + record->name());
            job.view().repaintNow();
            if (record->isFromExternalReference() && record->isResolvedReference() && manager.isLoaded(record))
                manager.bind(record, true);
        }
    });
    job.view().setProgressPos(100);
    job.view().repaintNow();
    return true;
}
