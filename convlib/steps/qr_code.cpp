#include "steps/qr_code.h"

#include <QHash>

#include <bit>
#include <cmath>
#include <deque>
#include <numbers>

#include "drivers/zoom_extents.h"
#include "job/job.h"
#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"
#include "platform/textfile.h"
#include "steps/drawing_helpers.h"
#include "steps/step_guard.h"
#include "util/colour_palette.h"
#include "util/plane_geometry.h"
#include "util/text_helpers.h"

namespace {

using Solid = ZelTheigaConversion::_SOLIDS;
using Edge = ZelTheigaConversion::_LINES;
using ContourPoint = ZelTheigaConversion::_POLYLINES;

// The module file's lines, one value each; a line missing at the end reads as empty.
class ModuleLines {
public:
    explicit ModuleLines(QStringList lines) : m_lines(std::move(lines)) {}
    QString text() { return m_next < m_lines.size() ? m_lines.at(m_next++) : (++m_next, QString()); }
    int integer() { return TextToInt(text()); }
    double number() { return TextToDouble(text()); }
    bool on() { return integer() == 1; }
    // Three channel lines packed as red + green * 256 + blue * 65536 (low 8 bits of each).
    int color()
    {
        const int r = integer() & 0xFF, g = integer() & 0xFF, b = integer() & 0xFF;
        return r | g << 8 | b << 16;
    }
    bool atEnd() const { return m_next >= m_lines.size(); }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// Exact point identity for the edge and chain lookups (0.0 and -0.0 are one point).
struct PointKey {
    uint64_t x, y;
    bool operator==(const PointKey&) const = default;
};
PointKey keyOf(double x, double y)
{
    return {std::bit_cast<uint64_t>(x == 0.0 ? 0.0 : x), std::bit_cast<uint64_t>(y == 0.0 ? 0.0 : y)};
}
size_t qHash(const PointKey& k, size_t seed = 0) { return qHashMulti(seed, k.x, k.y); }

struct EdgeKey {
    PointKey from, to;
    bool operator==(const EdgeKey&) const = default;
};
size_t qHash(const EdgeKey& k, size_t seed = 0) { return qHashMulti(seed, k.from.x, k.from.y, k.to.x, k.to.y); }

// The first index after `after` in a queue of ascending indexes whose entry is still free;
// indexes at or before `after` and used ones are dropped, as later searches never need them.
template <class IsFree>
qsizetype firstFreeAfter(std::deque<qsizetype>& queue, qsizetype after, IsFree isFree)
{
    while (!queue.empty() && (queue.front() <= after || !isFree(queue.front())))
        queue.pop_front();
    return queue.empty() ? -1 : queue.front();
}

kit::Color drawingColor(const ZelTheigaConversion& job, int packed)
{
    const int r = packed & 0xFF, g = (packed >> 8) & 0xFF, b = (packed >> 16) & 0xFF;
    if (job.m_bQRIndexColors)
        return kit::Color::fromIndex(RgbToAci(r, g, b, false));
    return kit::Color::fromRgb(uint8_t(r), uint8_t(g), uint8_t(b));
}

kit::Hatch::Loop segmentLoop(const std::vector<kit::Point2d>& points)
{
    kit::Hatch::Loop loop;
    loop.flags = 1;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        kit::Hatch::Edge e;
        e.type = kit::Hatch::Edge::Line;
        e.start = points[k];
        e.end = points[k + 1];
        loop.edges.push_back(e);
    }
    return loop;
}

// Entities of the step: the drawing's defaults, the QR layer when there is one.
class QrDrawer {
public:
    QrDrawer(kit::Database& db, QString layer) : m_db(db), m_model(db.modelSpace()), m_layer(std::move(layer)) {}

    template <class T>
    T* make(const kit::Color& color)
    {
        T* e = m_db.create<T>();
        e->setDatabaseDefaults();
        if (!m_layer.isEmpty())
            e->setLayer(m_layer);
        e->setColor(color);
        return e;
    }
    void append(kit::Entity* e) { m_model->appendEntity(e); }
    kit::Hatch* solidHatch(const kit::Color& color)
    {
        auto* h = make<kit::Hatch>(color);
        h->setPattern(QStringLiteral("SOLID"));
        return h;
    }
    // A closed polyline whose vertices are the points in reverse order (each point is inserted
    // as the first vertex).
    kit::Polyline* polyline(const std::vector<kit::Point2d>& points, const kit::Color& color)
    {
        auto* p = make<kit::Polyline>(color);
        std::vector<kit::Polyline::Vertex> v;
        v.reserve(points.size());
        for (auto it = points.rbegin(); it != points.rend(); ++it)
            v.push_back({*it});
        p->setVertices(v);
        p->setClosed(true);
        return p;
    }

private:
    kit::Database& m_db;
    kit::BlockTableRecord* m_model;
    QString m_layer;
};

void drawContours(ZelTheigaConversion& job, QrDrawer& draw, kit::Hatch* h1, const kit::Color& boundary)
{
    const auto& points = job.m_arrQRPolylines;
    std::vector<kit::Point2d> contour, loopPoints;
    for (qsizetype k = 0; k < points.size(); ++k) {
        const ContourPoint& p = points.at(k);
        if (p.skip)
            continue;
        if (p.start) {
            contour.clear();
            loopPoints.assign(1, kit::Point2d{p.x, p.y});
        }
        contour.push_back({p.x, p.y});
        loopPoints.push_back({p.x, p.y});
        const bool last = k + 1 == points.size() || points.at(k + 1).start;
        if (!last)
            continue;
        kit::Polyline* outline = draw.polyline(contour, boundary);
        if (job.m_bQRBoundary)
            draw.append(outline);
        if (job.m_bQRHatch && h1)
            h1->appendLoop(segmentLoop(loopPoints));
    }
}

void drawModules(ZelTheigaConversion& job, QrDrawer& draw, const kit::Color& hatch, const kit::Color& boundary,
                 const kit::Color& background)
{
    for (const Solid& m : std::as_const(job.m_arrQRSolids)) {
        auto* solid = draw.make<kit::Solid>(m.dark ? hatch : background);
        const int order[4] = {0, 1, 3, 2};
        for (int k = 0; k < 4; ++k)
            solid->setPointAt(k, {m.x[order[k]], m.y[order[k]], 0.0});
        if (m.dark ? job.m_bQRHatch : job.m_bQRBackground)
            draw.append(solid);
        if (m.dark && job.m_bQRBoundary) {
            // Corners 1 to 4; the polyline takes them in reverse, as each is inserted first.
            draw.append(draw.polyline({{m.x[3], m.y[3]}, {m.x[2], m.y[2]}, {m.x[1], m.y[1]}, {m.x[0], m.y[0]}}, boundary));
        }
        job.UserBreakTest();
    }
}

void drawDots(ZelTheigaConversion& job, QrDrawer& draw, const kit::Color& hatch, const kit::Color& boundary,
              const kit::Color& background)
{
    const qsizetype first = job.m_bQRBackground ? 4 : 0;
    for (qsizetype k = first; k < job.m_arrQRSolids.size(); ++k) {
        const Solid& m = job.m_arrQRSolids.at(k);
        const double cx = (m.x[0] + m.x[2]) / 2, cy = (m.y[0] + m.y[2]) / 2;
        const double r = std::hypot(m.x[2] - m.x[0], m.y[2] - m.y[0]) / 2 / std::numbers::sqrt2;
        if (job.m_bQRBoundary) {
            auto* c = draw.make<kit::Circle>(boundary);
            c->setCenter({cx, cy, 0.0});
            c->setRadius(r);
            draw.append(c);
        }
        if (!job.m_bQRHatch)
            continue;
        // A dot of a dark module in the hatch colour, of a light one in the background colour
        // (only with the background switch): the circle as 36 segments of 10 degrees.
        if (!m.dark && !job.m_bQRBackground)
            continue;
        std::vector<kit::Point2d> ring;
        for (int a = 0; a <= 360; a += 10) {
            const double t = a * std::numbers::pi / 180.0;
            ring.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
        }
        kit::Hatch* dot = draw.solidHatch(m.dark ? hatch : background);
        dot->appendLoop(segmentLoop(ring));
        draw.append(dot);
        job.UserBreakTest();
    }
}

}  // namespace

bool ReadQRCodeFile(ZelTheigaConversion& job, const QString& path)
{
    bool ok = false;
    QStringList lines = platform::readTextLines(path, &ok);
    if (!ok) {
        job.ShowJobMessage(QStringLiteral("Error: Can not open solid file (1):\n") + path);
        return false;
    }
    ModuleLines in(std::move(lines));
    job.m_bQRHatch = in.on();
    job.m_bQRBackground = in.on();
    job.m_bQRBoundary = in.on();
    in.text();  // a number the drawing does not use
    job.m_bQRLayer = in.on();
    job.m_strQRLayer = in.text();
    job.m_iQRForm = in.integer();
    job.m_bQRIndexColors = in.on();
    job.m_clrQRHatch = in.color();
    job.m_clrQRBoundary = in.color();
    job.m_clrQRBackground = in.color();
    for (int k = 0; k < 4; ++k) {
        job.m_dQRFrameX[k] = in.number();
        job.m_dQRFrameY[k] = in.number();
    }
    const int count = in.integer();
    job.m_arrQRSolids.clear();
    // Records are read while the file holds them: a count larger than the file is no reason to
    // make empty modules.
    for (int n = 0; n < count && !in.atEnd(); ++n) {
        Solid s;
        s.dark = in.on();
        for (int k = 0; k < 4; ++k) {
            s.x[k] = in.number();
            s.y[k] = in.number();
        }
        job.m_arrQRSolids.append(s);
    }
    if (job.m_iQRForm == 1)
        BuildQRContours(job);
    return true;
}

void BuildQRContours(ZelTheigaConversion& job)
{
    // Edges of the dark modules, each corner to the next.
    QList<Edge>& edges = job.m_arrQRLines;
    edges.clear();
    for (const Solid& s : std::as_const(job.m_arrQRSolids)) {
        if (!s.dark)
            continue;
        for (int k = 0; k < 4; ++k)
            edges.append({false, s.x[k], s.y[k], s.x[(k + 1) % 4], s.y[(k + 1) % 4]});
    }
    // Inner edges: an edge and the first later free one running the other way drop out.
    QHash<EdgeKey, std::deque<qsizetype>> byDirection;
    for (qsizetype j = 0; j < edges.size(); ++j) {
        const Edge& e = edges.at(j);
        byDirection[{keyOf(e.x1, e.y1), keyOf(e.x2, e.y2)}].push_back(j);
    }
    for (qsizetype j = 0; j + 1 < edges.size(); ++j) {
        if (edges.at(j).used)
            continue;
        const Edge& e = edges.at(j);
        auto it = byDirection.find({keyOf(e.x2, e.y2), keyOf(e.x1, e.y1)});
        if (it == byDirection.end())
            continue;
        const qsizetype k = firstFreeAfter(*it, j, [&](qsizetype i) { return !edges.at(i).used; });
        if (k >= 0) {
            edges[j].used = true;
            edges[k].used = true;
        }
    }
    // Chaining the outline edges into contours.
    QList<Edge> outline;
    for (const Edge& e : std::as_const(edges))
        if (!e.used)
            outline.append(e);
    QHash<PointKey, std::deque<qsizetype>> byStart;
    for (qsizetype i = 0; i < outline.size(); ++i)
        byStart[keyOf(outline.at(i).x1, outline.at(i).y1)].push_back(i);
    QList<ContourPoint>& points = job.m_arrQRPolylines;
    points.clear();
    for (qsizetype m = 0; m + 1 < outline.size(); ++m) {
        if (outline.at(m).used)
            continue;
        outline[m].used = true;
        points.append({true, false, outline.at(m).x1, outline.at(m).y1});
        points.append({false, false, outline.at(m).x2, outline.at(m).y2});
        double x = outline.at(m).x2, y = outline.at(m).y2;
        for (;;) {
            auto it = byStart.find(keyOf(x, y));
            if (it == byStart.end())
                break;
            // Positions before m + 1 are never searched again (the next contour starts later).
            const qsizetype n = firstFreeAfter(*it, m, [&](qsizetype i) { return !outline.at(i).used; });
            if (n < 0)
                break;
            outline[n].used = true;
            x = outline.at(n).x2;
            y = outline.at(n).y2;
            points.append({false, false, x, y});
        }
    }
    // Straight runs: points between two segments of the same direction are passed over. The
    // last point of a contour is kept whatever follows it, so every outline stays closed.
    constexpr double kSameAngle = 0.00001;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        ContourPoint& p = points[i];
        if (p.start || points.at(i + 1).start)
            continue;
        const ContourPoint& a = points.at(i - 1);
        const ContourPoint& b = points.at(i + 1);
        const double in = GetVectorAngle(a.x, a.y, p.x, p.y);
        const double out = GetVectorAngle(p.x, p.y, b.x, b.y);
        if (std::abs(in - out) < kSameAngle)
            p.skip = true;
    }
}

bool ZelDrawQRCode(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_bQRCode)
        return false;
    if (!ReadQRCodeFile(job, job.m_strQRCodeFile)) {
        // The drawing would be saved without the QR code it was asked for.
        job.m_bFailed = true;
        return true;
    }
    const kit::Color hatch = drawingColor(job, job.m_clrQRHatch);
    const kit::Color boundary = drawingColor(job, job.m_clrQRBoundary);
    const kit::Color background = drawingColor(job, job.m_clrQRBackground);
    QString layer;
    if (job.m_bQRLayer && !job.m_strQRLayer.trimmed().isEmpty())
        layer = GetOrCreateLayer(db, job.m_strQRLayer, kit::Color::fromIndex(7), false)->name();
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_QR_CODE")));
    job.view().setProgressRange(0, 100);

    GuardDrawingStep(job, db, [&] {
        QrDrawer draw(db, layer);
        const int form = job.m_iQRForm;
        kit::Hatch* h1 = nullptr;
        kit::Hatch* h2 = nullptr;
        if (form != 3 && job.m_bQRHatch) {
            h1 = draw.solidHatch(hatch);
            if (job.m_bQRBackground)
                h2 = draw.solidHatch(background);
        }
        // The frame, corner 4 to 1 as each corner is inserted first.
        kit::Polyline* frame = draw.polyline({{job.m_dQRFrameX[0], job.m_dQRFrameY[0]}, {job.m_dQRFrameX[1], job.m_dQRFrameY[1]},
                                              {job.m_dQRFrameX[2], job.m_dQRFrameY[2]}, {job.m_dQRFrameX[3], job.m_dQRFrameY[3]}},
                                             kit::Color::fromIndex(7));
        if (job.m_bQRBoundary)
            draw.append(frame);
        if (h2 && form != 2 && form != 3 && form != 4 && form != 5) {
            std::vector<kit::Point2d> corners;
            for (int k = 0; k <= 4; ++k)
                corners.push_back({job.m_dQRFrameX[k % 4], job.m_dQRFrameY[k % 4]});
            h2->appendLoop(segmentLoop(corners));
        }
        if (form == 1)
            drawContours(job, draw, h1, boundary);
        else if (form == 2 || form == 4 || form == 5)
            drawModules(job, draw, hatch, boundary, background);
        else if (form == 3)
            drawDots(job, draw, hatch, boundary, background);
        // The background fill goes in first: appended after the dark fill it would cover it.
        if (h1) {
            if (h2)
                draw.append(h2);
            draw.append(h1);
        }
    });
    ZelZoomExtents(job, db);
    job.view().setProgressPos(100);
    return true;
}
