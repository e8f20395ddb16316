/*
 * Three separate drawing steps and the lineweight width they rest on. ZelLinesToSolids walks the
 * block records and replaces each line drawn Continuous by a four-cornered solid,
 * ZelSendHatchesToBack reorders the model space, and ZelRegisterApplication adds one application
 * name. Each step tests its own job switch first and leaves the drawing alone when it is off.
 */
#include "operations/lines_to_solids.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/services.h"
#include "operations/polyline_steps.h"
#include "util/plane_geometry.h"
#include "util/text_helpers.h"

namespace {

// The index of a standard lineweight code, -1 for any other.
int standardIndex(int code)
{
    const auto* end = kit::kStandardLineWeights + 24;
    const auto* it = std::find(kit::kStandardLineWeights, end, code);
    return it == end ? -1 : int(it - kit::kStandardLineWeights);
}

// Whether the entity is drawn with the Continuous linetype: its own, or its layer's when it is
// ByLayer.
bool drawnContinuous(const kit::Entity* e, kit::ObjectId continuous, kit::ObjectId byLayer)
{
    const kit::ObjectId linetype = e->linetypeId();
    // The null test keeps an entity without a linetype id from matching a missing Continuous
    // linetype.
    if (!continuous.isNull() && linetype == continuous)
        return true;
    if (byLayer.isNull() || linetype != byLayer)
        return false;
    const auto* layer = e->layerId().as<kit::LayerTableRecord>();
    return layer && !continuous.isNull() && layer->linetypeId() == continuous;
}

}  // namespace

double LineweightToWidth(int code)
{
    // The table's first entry gives no width either, because the index must be above 0. Code 25
    // gives 0.25.
    return code > 0 && standardIndex(code) > 0 ? code / 100.0 : 0.0;
}

void ZelLinesToSolids(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b10_SecCoor || !job.m_b10_SecCoor_Lines)
        return;
    // This runs before the walk so that the lines left by exploded polylines are converted as
    // well.
    if (!job.m_b03_Trap_Set)
        ZelExplodeContinuousPolylines(job, db, true);
    job.SetStepText(job.JobText(QStringLiteral("ELL_SEC_LIN_TO_SOLID")));
    // The sign of the scale is dropped; a negative one would only swap the two sides of the solid.
    const double scale = std::fabs(TextToDouble(job.m_str10_SecLineScale));
    const kit::ObjectId continuous = db.continuousLinetype();
    const kit::ObjectId byLayer = db.byLayerLinetype();
    JobStepProgress progress(job, job.m_Statistics.allEntities);
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            auto* line = kit::cast<kit::Line>(it.entity());
            if (line && drawnContinuous(line, continuous, byLayer)) {
                double w = LineweightToWidth(line->lineWeight());
                if (line->lineWeight() == kit::ByLayerWeight) {
                    const auto* layer = line->layerId().as<kit::LayerTableRecord>();
                    w = layer ? LineweightToWidth(layer->lineWeight()) : 0.0;
                }
                // h is half the width, and the floor of 0.18 applies before scaling. A weight of
                // 50 with scale 2 gives 0.5 * 2 * 0.5 = 0.5, a solid 1.0 wide; a line without a
                // usable weight counts as 0.18.
                const double h = std::max(w, 0.18) * scale * 0.5;
                const kit::Point3d a = line->startPoint(), b = line->endPoint();
                const double angle = GetVectorAngle(a.x, a.y, b.x, b.y);
                // The line's direction turned a quarter turn to the left, with length h.
                const double nx = -std::sin(angle) * h, ny = std::cos(angle) * h;
                auto* solid = db.create<kit::Solid>();
                kit::copyCommonProperties(solid, line);
                // A solid takes its third and fourth corners crosswise: both left corners, then
                // both right ones from the same end. Going round the outline in order would draw a
                // bow tie. Z becomes 0.
                solid->setPointAt(0, {a.x + nx, a.y + ny, 0.0});
                solid->setPointAt(1, {b.x + nx, b.y + ny, 0.0});
                solid->setPointAt(2, {a.x - nx, a.y - ny, 0.0});
                solid->setPointAt(3, {b.x - nx, b.y - ny, 0.0});
                // The properties have been copied by now. If the walk meets the new solid later,
                // it is no line and stays as it is.
                line->erase();
                record->appendEntity(solid);
            }
            // Counts every entity, not just lines, because the total is that of all entities.
            progress.step();
        }
    }
    job.view().setProgressPos(100);
}

bool ZelSendHatchesToBack(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bHatchesToBack)
        return true;
    kit::BlockTableRecord* ms = db.modelSpace();
    if (!ms)
        return true;
    // A drawing without an objects section (R12) has no hatches and cannot hold the table.
    if (db.namedObjectsDictionary())
        kit::sortentsTable(ms, true);
    const std::vector<kit::Entity*> order = kit::drawOrder(ms);
    std::vector<kit::Entity*> hatches, others;
    for (kit::Entity* e : order)
        (e->isKindOf<kit::Hatch>() ? hatches : others).push_back(e);
    if (hatches.empty())
        return true;
    // Both lists keep their inner order: L1 H1 L2 H2 becomes H1 H2 L1 L2.
    hatches.insert(hatches.end(), others.begin(), others.end());
    kit::setDrawOrder(ms, hatches);
    return false;
}

bool ZelRegisterApplication(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bRegisterApp)
        return false;
    kit::addRegisteredApp(&db, QStringLiteral("Drevan"));
    return true;
}
