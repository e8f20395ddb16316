// Curve clean-up: everything but curves erased (first call), or zero-length lines to points,
// strongly elliptical closed ellipses to circles and splines approximated by arcs and lines
// (second call).
#include "steps/cleanup_steps.h"

#include <cmath>
#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/curvepoints.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/matrix.h"
#include "kit/ops/usage.h"
#include "steps/curve_fit.h"
#include "steps/step_guard.h"

namespace {

// Points closer than this count as equal (the kit's default point tolerance).
constexpr double kEqualPoint = 1e-10;
// A spline is followed by this many equal stretches, taken in pairs for one arc (or two lines)
// each, so that the pieces reach from its start to its end.
constexpr int kSplineStretches = 16;
// Samples per knot span of a spline: dense enough that the nearest sample to a distance is
// close to it.
constexpr int kSplineSamplesPerSpan = 64;

template <class T> T* appendLike(kit::BlockTableRecord* record, const kit::Entity* model)
{
    T* e = kit::newEntity<T>(model->database());
    kit::copyCommonProperties(e, model);
    record->appendEntity(e);
    return e;
}

// The points of a curve's dense samples nearest to given distances along it: points that lie
// on the curve itself, so that arcs through them follow it. The distances asked for must not
// decrease.
class DistanceWalker {
public:
    explicit DistanceWalker(const std::vector<kit::Point3d>& points) : m_points(points), m_walked(points.size(), 0.0)
    {
        for (size_t i = 1; i < m_points.size(); ++i)
            m_walked[i] = m_walked[i - 1] + kit::length(m_points[i] - m_points[i - 1]);
    }

    double length() const { return m_walked.back(); }

    const kit::Point3d& at(double distance)
    {
        while (m_index + 1 < m_points.size() && m_walked[m_index + 1] <= distance)
            ++m_index;
        if (m_index + 1 < m_points.size() && m_walked[m_index + 1] - distance < distance - m_walked[m_index])
            return m_points[m_index + 1];
        return m_points[m_index];
    }

private:
    const std::vector<kit::Point3d>& m_points;
    std::vector<double> m_walked;  // distance of each point from the start
    size_t m_index = 0;
};

void lineToPoint(const ZelTheigaConversion& job, kit::BlockTableRecord* record, kit::Line* line)
{
    const kit::Point3d start = line->startPoint();
    if (kit::length(line->endPoint() - start) > kEqualPoint)
        return;
    if (!job.m_bTGK56_1) {
        auto* point = appendLike<kit::PointEntity>(record, line);
        point->setPosition(start);
        point->setNormal(line->normal());
    }
    line->erase();
}

void ellipseToCircle(const ZelTheigaConversion& job, kit::BlockTableRecord* record, kit::Ellipse* ellipse)
{
    if (!ellipse->isClosed())
        return;
    const double a = kit::length(ellipse->majorAxis());
    const double b = a * std::fabs(ellipse->radiusRatio());
    const double larger = std::max(a, b);
    if (larger <= 0)
        return;
    const double difference = std::fabs(a - b) / larger * 100;
    if (difference <= job.m_d12_EllToCirc_Tolerance)
        return;
    auto* circle = appendLike<kit::Circle>(record, ellipse);
    circle->setCenter(ellipse->center());
    circle->setRadius((a + b) / 2);
    circle->setNormal(ellipse->normal());
    ellipse->erase();
}

void splineToArcsAndLines(const ZelTheigaConversion& job, kit::BlockTableRecord* record, const kit::Spline* spline)
{
    const std::vector<kit::Point3d> points = kit::splinePoints(spline, kSplineSamplesPerSpan);
    if (points.size() < 2)
        return;
    DistanceWalker walker(points);
    const double length = walker.length();
    if (length <= 0)
        return;
    const double stretch = length / kSplineStretches;
    for (int i = 0; i < kSplineStretches; i += 2) {
        const kit::Point3d p0 = walker.at(i * stretch);
        const kit::Point3d p1 = walker.at((i + 1) * stretch);
        const kit::Point3d p2 = walker.at((i + 2) * stretch);
        double radius = 0, cx = 0, cy = 0, start = 0, end = 0;
        if (FitArcThroughPoints(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, job.m_d12_SplToLin_Tolerance, radius, cx, cy,
                                start, end)) {
            auto* arc = appendLike<kit::Arc>(record, spline);
            arc->setCenter({cx, cy, 0});
            arc->setRadius(radius);
            arc->setStartAngle(start);
            arc->setEndAngle(end);
        } else {
            auto* first = appendLike<kit::Line>(record, spline);
            first->setStartPoint(p0);
            first->setEndPoint(p1);
            auto* second = appendLike<kit::Line>(record, spline);
            second->setStartPoint(p1);
            second->setEndPoint(p2);
        }
    }
}

}  // namespace

bool ZelConvertCurves(ZelTheigaConversion& job, kit::Database& db, bool firstCall)
{
    if (firstCall ? !job.m_b14_DeleteNotCurves
                  : !job.m_b12_EllipseToCircle && !job.m_b12_LineToPoint && !job.m_b12_SplineToLines)
        return false;
    const QString stepText = job.m_strStepText;
    GuardDrawingStep(job, db, [&] {
        kit::purge(&db, kit::PurgeLayers);
        JobStepProgress progress(job, job.m_nEntities);
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            job.SetStepText(stepText + QStringLiteral(": ") + record->name());
            for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
                kit::Entity* e = it.entity();
                progress.step();
                if (firstCall) {
                    if (!e->isKindOf<kit::Curve>() || e->isKindOf<kit::Leader>())
                        e->erase();
                } else if (auto* line = kit::cast<kit::Line>(e); line && job.m_b12_LineToPoint) {
                    lineToPoint(job, record, line);
                } else if (auto* ellipse = kit::cast<kit::Ellipse>(e); ellipse && job.m_b12_EllipseToCircle) {
                    ellipseToCircle(job, record, ellipse);
                } else if (auto* spline = kit::cast<kit::Spline>(e); spline && job.m_b12_SplineToLines) {
                    splineToArcsAndLines(job, record, spline);
                }
            }
        }
    });
    job.view().setProgressPos(100);
    job.view().repaintNow();
    return true;
}
