// Dimensions to blocks: each visible dimension is replaced by a reference (at the origin, scale
// 1, no rotation) to a new block that holds the dimension's lines, arrows and texts in their
// world positions, so the drawing shows the same after any later change of dimension styles.
#include "steps/entity_steps.h"

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/blocks.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/explode.h"
#include "steps/step_guard.h"
#include "steps/unique_name.h"

bool ZelDimensionsToBlocks(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bTGK56_11 && !job.m_b01_DimToBlock)
        return false;
    GuardDrawingStep(job, db, [&] {
        job.m_nNameCounter = 1;
        kit::SymbolTable* blocks = db.blockTable();
        // The new blocks hold no dimensions: they are not entered.
        const size_t recordCount = blocks->records().size();
        for (size_t i = 0; i < recordCount; ++i) {
            auto* record = kit::cast<kit::BlockTableRecord>(blocks->records()[i]);
            if (!record || record->isErased())
                continue;
            const size_t count = record->entities().size();
            for (size_t k = 0; k < count; ++k) {
                auto* dim = kit::cast<kit::Dimension>(record->entities()[k]);
                if (!dim || dim->isErased() || !dim->isVisible())
                    continue;
                // A dimension without its block draws nothing the kit could keep: it stays a
                // dimension rather than being lost.
                if (!dim->dimBlockId().as<kit::BlockTableRecord>())
                    continue;
                const QString name = MakeUniqueName(job, *blocks, QStringLiteral("DIMENSION-"));
                kit::BlockTableRecord* block = kit::createBlockRecord(&db, name);
                kit::explodeToBlock(dim, block);
                auto* ref = kit::newEntity<kit::BlockReference>(&db);
                ref->setString(2, name, "AcDbBlockReference");
                ref->setPosition({0, 0, 0});
                ref->setColor(dim->color());
                ref->setLayer(dim->layer());
                ref->setLinetype(dim->linetype());
                ref->setLineWeight(dim->lineWeight());
                dim->erase();
                record->appendEntity(ref);
            }
        }
    });
    return true;
}
