/*
 * Takes polylines apart, tidies them, and rebuilds contours from the pieces. Each step first
 * checks its own switch, then gathers the block records once and walks their entities. The two
 * exploding steps append the parts to the record that held the polyline and erase the polyline
 * only afterwards, and only if there were parts. The purge instead edits a copy of the vertices
 * and writes it back. Closing contours adds no geometry code of its own: it chains the full
 * explode and the polyline generation.
 */
#include "operations/polyline_steps.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/explode.h"
#include "operations/polyline_generation.h"
#include "operations/polyline_vertices.h"

namespace {

// The arc seen from above: a part of a polyline drawn with the normal (0, 0, -1).
void turnUp(kit::Arc* arc)
{
    // With the normal (0, 0, -1) the arc's x axis points the other way, so an angle t becomes pi -
    // t. Mirroring also reverses the sense of rotation, which is why the start comes from the old
    // end: 0 to 90 degrees becomes 90 to 180.
    const double start = arc->startAngle(), end = arc->endAngle();
    double a0 = std::numbers::pi - end, a1 = std::numbers::pi - start;
    // For angles within 0..2 pi the difference is never below -pi, so one added turn is enough.
    if (a0 < 0.0)
        a0 += 2 * std::numbers::pi;
    if (a1 < 0.0)
        a1 += 2 * std::numbers::pi;
    arc->setStartAngle(a0);
    arc->setEndAngle(a1);
    arc->setNormal({0, 0, 1});
}

bool isPolyline(const kit::Entity* e)
{
    return e->isKindOf<kit::Polyline>() || e->isKindOf<kit::Polyline2d>() || e->isKindOf<kit::Polyline3d>();
}

// The live block records present before the step (parts it appends go to records that exist).
std::vector<kit::BlockTableRecord*> blockRecords(const kit::Database& db)
{
    std::vector<kit::BlockTableRecord*> out;
    for (kit::SymbolTableRecord* r : db.blockTable()->records())
        if (auto* record = kit::cast<kit::BlockTableRecord>(r); record && !record->isErased())
            out.push_back(record);
    return out;
}

// Removes the marked vertices of the thinning: vertex j goes while int(j * M / n) stays the
// number of the last kept group; the last vertex always stays.
void thin(PolylineVertices& v, long long maxCount)
{
    // The caller guarantees n > maxCount, so the group number grows by at most one per vertex and
    // c can keep up by single steps. With n = 10 and maxCount = 5, vertices 2 and 3 both give 1: 2
    // opens the group and stays, 3 goes.
    const size_t n = v.size();
    std::vector<char> remove(n, 0);
    long long c = 0;
    for (size_t j = 0; j + 1 < n; ++j) {
        const long long k = static_cast<long long>(double(j) * double(maxCount) / double(n));
        if (k == c)
            remove[j] = 1;
        else
            c = c + 1;
    }
    // Compacts in place; out never overtakes j, so no vertex is overwritten before it is read.
    size_t out = 0;
    for (size_t j = 0; j < n; ++j)
        if (!remove[j])
            v[out++] = v[j];
    v.resize(out);
}

}  // namespace

void ZelExplodeAllPolylines(ZelTheigaConversion& job, kit::Database& db, bool force)
{
    if (!force && !job.m_b05_PolyToLine)
        return;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_PURGE_POLYLINES")));
    std::vector<kit::Entity*> parts;
    for (kit::BlockTableRecord* record : blockRecords(db)) {
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            kit::Entity* e = it.entity();
            if (!isPolyline(e))
                continue;
            parts.clear();
            kit::explodeGeometry(e, parts);
            // One mesh among the parts leaves the whole polyline as it is; nothing is appended or
            // erased.
            bool mesh = false;
            for (const kit::Entity* part : parts)
                mesh = mesh || part->isKindOf<kit::PolygonMesh>();
            if (mesh)
                continue;
            const bool lightweight = e->isKindOf<kit::Polyline>();
            for (kit::Entity* part : parts) {
                auto* arc = kit::cast<kit::Arc>(part);
                if (lightweight && arc && arc->normal() == kit::Vector3d{0, 0, -1})
                    turnUp(arc);
                record->appendEntity(part);
            }
            // A polyline that yields no parts stays, otherwise its geometry would vanish from the
            // drawing.
            if (!parts.empty())
                e->erase();
        }
    }
}

void ZelPurgePolylineSegments(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b02_CleanUpPoly)
        return;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_PURGE_POLYLINES")));
    JobStepProgress progress(job, job.m_Statistics.allEntities);
    // Settings without a usable value fall back to limits that hardly act: 1e-9 as length, a
    // billion vertices as count.
    const double minLength = job.m_d02_CleanUpPolyTol <= 0.0 ? 1e-9 : job.m_d02_CleanUpPolyTol;
    const long long maxCount = job.m_d02_CleanUpPolyN <= 1 ? 1000000000LL : job.m_d02_CleanUpPolyN;
    const double maxTurn = std::atan(1.0) * 0.4444444444444444;  // 20 degrees
    for (kit::BlockTableRecord* record : blockRecords(db)) {
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            progress.step();
            auto* pl = kit::cast<kit::Polyline>(it.entity());
            if (!pl)
                continue;
            PolylineVertices v = pl->vertices();
            bool closed = pl->isClosed();
            const bool wasClosed = closed;
            const size_t before = v.size();
            // The gap is tested per axis, so the ends may lie up to about 1.41 times minLength
            // apart diagonally.
            if (!closed && !v.empty() && std::fabs(v.front().point.x - v.back().point.x) < minLength &&
                std::fabs(v.front().point.y - v.back().point.y) < minLength) {
                // The closing segment makes a straight last vertex redundant; one with a bulge is
                // kept, because that bulge shapes the segment back to the start.
                if (v.back().bulge == 0.0)
                    v.pop_back();
                closed = true;
            }
            if (!closed && (long long)v.size() > maxCount)
                thin(v, maxCount);
            // With 4 and 3, the first and the last two vertices are never candidates, and removal
            // stops below four vertices. Of six vertices, 1 to 3 are tested.
            RemoveShortKinks(v, minLength, maxTurn, 4, 3);
            if (closed != wasClosed)
                pl->setClosed(true);
            // Comparing counts is enough, since the edits above only drop vertices and never move
            // one.
            if (v.size() != before)
                pl->setVertices(v);
        }
    }
    job.view().setProgressPos(100);
}

void ZelExplodeContinuousPolylines(ZelTheigaConversion& job, kit::Database& db, bool run)
{
    if (!run)
        return;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_EXPL_POLYLINES")));
    JobStepProgress progress(job, job.m_Statistics.allEntities);
    const kit::ObjectId continuous = db.continuousLinetype();
    const kit::ObjectId byLayer = db.byLayerLinetype();
    std::vector<kit::Entity*> parts;
    for (kit::BlockTableRecord* record : blockRecords(db)) {
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            progress.step();
            kit::Entity* e = it.entity();
            if (!isPolyline(e))
                continue;
            const kit::ObjectId linetype = e->linetypeId();
            // The null checks keep an entity without a linetype from matching a drawing that has
            // no Continuous record.
            bool eligible = !continuous.isNull() && linetype == continuous;
            if (!eligible && !byLayer.isNull() && linetype == byLayer) {
                auto* layer = e->layerId().as<kit::LayerTableRecord>();
                eligible = layer && !continuous.isNull() && layer->linetypeId() == continuous;
            }
            if (!eligible)
                continue;
            parts.clear();
            kit::explode(e, parts);
            for (kit::Entity* part : parts)
                record->appendEntity(part);
            if (!parts.empty())
                e->erase();
        }
    }
    job.view().setProgressPos(100);
}

void ZelCloseContours(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b06_Kontur)
        return;
    // Both calls are forced, so contours are rebuilt even when the separate explode and join
    // options are off. The explode must come first, because the generation chains only lines and
    // arcs.
    ZelExplodeAllPolylines(job, db, true);
    ZelGeneratePolylines(job, db, QStringLiteral("10.0"), true);
}
