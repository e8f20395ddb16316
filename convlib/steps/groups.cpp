// Group removal: the drawing's group dictionary goes with every group in it; the grouped
// entities stay.
#include "steps/entity_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/services.h"
#include "steps/step_guard.h"

bool ZelExplodeGroups(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bExplodeGroups)
        return false;
    GuardDrawingStep(job, db, [&] {
        // A drawing without an objects section (R12) has no groups.
        if (db.namedObjectsDictionary())
            kit::eraseGroupDictionary(&db);
    });
    return true;
}
