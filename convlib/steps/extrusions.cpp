// Extrusion directions of circles and arcs: model-space circles seen from below get the upward
// direction; other circles and arcs out of the XY plane become 2D polylines that trace their
// projection onto it.
#include "steps/entity_steps.h"

#include <cmath>
#include <numbers>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/matrix.h"
#include "operations/extrusion_helper.h"
#include "steps/step_guard.h"

namespace {

constexpr double kTolerance = 1e-7;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

bool isWorldZ(const kit::Vector3d& n)
{
    return std::fabs(n.x) <= kTolerance && std::fabs(n.y) <= kTolerance && std::fabs(n.z - 1.0) <= kTolerance;
}

bool pointsDown(const kit::Vector3d& n)
{
    return std::fabs(n.x) < kTolerance && std::fabs(n.y) < kTolerance && std::fabs(n.z + 1.0) < kTolerance;
}

// An angle in [0, 2π): the tessellation grid starts at 0.
double normalizedAngle(double a)
{
    a = std::fmod(a, kFullTurn);
    return a < 0.0 ? a + kFullTurn : a;
}

// The points of the arc's projection, arrays reused from call to call.
struct Projection {
    CExtrusionHelper helper;
    CExtrusionHelper::Coordinates x{};
    CExtrusionHelper::Coordinates y{};
};

// Replaces the circle or arc (centre and normal in its own plane) by a 2D polyline through the
// projection of its points onto the XY plane, appended to the record.
void replaceByPolyline(kit::Entity* e, const kit::Point3d& ocsCenter, double radius, const kit::Vector3d& n,
                       double start, double end, kit::BlockTableRecord* record, Projection& p)
{
    const int count = p.helper.TessellateArc({0, 0, 0}, radius, start, end, p.x, p.y);
    p.helper.ArcPointsToWorld({0, 0, 0}, count, p.x, p.y, n);
    const kit::Point3d center = kit::ocsToWcs(ocsCenter, n);
    kit::Database* db = e->database();
    auto* polyline = db->create<kit::Polyline2d>();
    kit::copyCommonProperties(polyline, e);
    for (int i = 0; i < count; ++i) {
        auto* vertex = db->create<kit::Vertex2d>();
        vertex->setPosition({center.x + p.x[i], center.y + p.y[i], 0.0});
        polyline->appendVertex(vertex);
    }
    record->appendEntity(polyline);
    e->erase();
}

}  // namespace

void ZelConvertExtrusions(ZelTheigaConversion& job, kit::Database& db)
{
    job.SetStepText(job.FixedText(u"Umwandlung der Hochzugsrichtungen", u"Conversion of Extrusion"));
    GuardDrawingStep(job, db, [&] {
        kit::BlockTableRecord* model = db.modelSpace();
        if (!model)
            return;
        JobStepProgress progress(job, job.m_Statistics.modelSpaceEntities);
        Projection projection;
        // The polylines go to the end of the model space: the walk stops before them.
        const size_t count = model->entities().size();
        for (size_t i = 0; i < count; ++i) {
            kit::Entity* e = model->entities()[i];
            if (e->isErased() || !e->isVisible())
                continue;
            progress.step();
            if (auto* circle = kit::cast<kit::Circle>(e)) {
                const kit::Vector3d n = circle->normal();
                if (pointsDown(n)) {
                    // Seen from above the circle is the same: it keeps its place in the world.
                    circle->setCenter(kit::ocsToWcs(circle->center(), n));
                    circle->setNormal({0, 0, 1});
                } else if (!isWorldZ(n)) {
                    replaceByPolyline(circle, circle->center(), circle->radius(), kit::normalized(n), 0.0, kFullTurn,
                                      model, projection);
                }
            } else if (auto* arc = kit::cast<kit::Arc>(e)) {
                const kit::Vector3d n = arc->normal();
                if (isWorldZ(n))
                    continue;
                const double start = normalizedAngle(arc->startAngle());
                double end = normalizedAngle(arc->endAngle());
                if (start >= end)  // equal angles: the whole turn
                    end += kFullTurn;
                replaceByPolyline(arc, arc->center(), arc->radius(), kit::normalized(n), start, end, model,
                                  projection);
            }
        }
    });
    job.view().setProgressPos(100);
}
