// Polyline generation. The Part's grid of up to 50 x 50 cells decides which candidate wins when
// a chain end meets several (the lowest cell that holds the chain end and the candidate, then
// the earliest element); the candidates themselves are found through a second, finer grid of
// the element ends, so a join costs the same however many elements the record holds.
#include "operations/polyline_generation.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/explode.h"
#include "operations/polyline_vertices.h"
#include "util/plane_geometry.h"
#include "util/text_helpers.h"

namespace {

using kit::Point2d;

// Grid cell, upper corner first.
struct VonBis {
    double xTo, yTo, xFrom, yFrom;
};

// The names of layers and linetypes as numbers: equal for names that differ only in case.
class NameTable {
public:
    // Looks the exact bytes up first and folds the case only for a spelling not met before. If
    // "Wall" comes first and "WALL" later, both get one number, and name points at "Wall" for
    // both, so the first spelling is the one written to new entities.
    int number(std::string_view utf8, const QString* (&name))
    {
        auto it = m_byText.find(std::string(utf8));
        if (it == m_byText.end()) {
            const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            const QString key = text.toCaseFolded();
            auto known = m_byKey.constFind(key);
            int n;
            if (known == m_byKey.constEnd()) {
                n = int(m_names.size());
                m_names.push_back(text);
                m_byKey.insert(key, n);
            } else {
                n = *known;
            }
            // Storing the number under this spelling too spares the conversion and folding next
            // time.
            it = m_byText.emplace(std::string(utf8), n).first;
        }
        // Elements keep this pointer, so the table must outlive them.
        name = &m_names[size_t(it->second)];
        return it->second;
    }

private:
    std::unordered_map<std::string, int> m_byText;
    QHash<QString, int> m_byKey;
    std::deque<QString> m_names;  // stable addresses
};

bool sameProperties(const SElement& a, const SElement& b)
{
    // Scale and thickness are compared exactly; the joining tolerance covers positions only.
    return a.layer == b.layer && a.linetype == b.linetype && a.colorIndex == b.colorIndex &&
           a.thickness == b.thickness && a.linetypeScale == b.linetypeScale && a.lineweight == b.lineweight;
}

// The test of a cell widened by the tolerances.
bool inCell(const VonBis& c, double x, double y, double tolX, double tolY)
{
    // A point on the border between two cells lies in both when the tolerance is above 0. The
    // comparisons are strict, so with tolerance 0 a point on a border lies in neither.
    return (x > c.xFrom || std::fabs(c.xFrom - x) < tolX) && (y > c.yFrom || std::fabs(c.yFrom - y) < tolY) &&
           (c.xTo > x || std::fabs(c.xTo - x) < tolX) && (c.yTo > y || std::fabs(c.yTo - y) < tolY);
}

double distance(const Point2d& a, const Point2d& b)
{
    return GetDistance(a.x, a.y, b.x, b.y);
}

// The chaining of one block record.
class Chainer {
public:
    Chainer(kit::BlockTableRecord* record, std::vector<SElement>& elements, double tolX, double tolY,
            double angleTolerance)
        : m_record(record), m_elements(elements), m_tolX(tolX), m_tolY(tolY), m_angle(angleTolerance)
    {
    }

    void run()
    {
        // The order matters: buildEndIndex takes the box and its size from the values layOutGrid
        // sets.
        layOutGrid();
        buildEndIndex();
        // Elements seed chains in the order they were collected; one already joined to an earlier
        // chain is passed over.
        for (size_t i = 0; i < m_elements.size(); ++i) {
            SElement& e = m_elements[i];
            if (e.used)
                continue;
            if (e.object->isErased()) {
                e.used = true;
                continue;
            }
            chainFrom(i);
        }
    }

private:
    // The Part's grid: n x n cells over the ends of all elements.
    void layOutGrid()
    {
        const size_t count = m_elements.size();
        // Up to 99 elements share a single cell, 900 give 4 x 4, and the limit of 50 is reached at
        // 240100.
        m_n = std::min(int(std::sqrt(double(count) / 100.0)) + 1, 50);
        m_minX = m_minY = 999999999999.0;
        double maxX = -999999999999.0, maxY = -999999999999.0;
        for (const SElement& e : m_elements) {
            for (const auto& [x, y] : {std::pair{e.startX, e.startY}, std::pair{e.endX, e.endY}}) {
                m_minX = std::min(m_minX, x);
                m_minY = std::min(m_minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
        // When all ends share one X or one Y, the cell width on that axis is 0; axisRange allows
        // for that.
        m_dx = (maxX - m_minX) / m_n;
        m_dy = (maxY - m_minY) / m_n;
        m_cells.clear();
        // The first index runs along X and the second along Y, so cell (i, j) has the number i *
        // m_n + j. cellsOf and the choice of the lowest cell depend on this numbering.
        for (int i = 0; i < m_n; ++i)
            for (int j = 0; j < m_n; ++j)
                m_cells.push_back({m_minX + (i + 1) * m_dx, m_minY + (j + 1) * m_dy, m_minX + i * m_dx, m_minY + j * m_dy});
    }

    // The cells along one axis whose widened range can hold the value.
    void axisRange(double value, double min, double d, double tol, int& lo, int& hi) const
    {
        lo = 0;
        hi = m_n - 1;
        // With cells of no width, or a value that is not finite, no range can be computed; all
        // cells stay in range and inCell decides.
        if (!(d > 0.0) || !std::isfinite(value))
            return;
        // One more cell on each side makes up for rounding in the division. The range may be too
        // wide, as inCell tests each cell again.
        const double a = std::floor((value - tol - min) / d) - 1.0;
        const double b = std::floor((value + tol - min) / d) + 1.0;
        lo = int(std::clamp(a, 0.0, double(m_n - 1)));
        hi = int(std::clamp(b, 0.0, double(m_n - 1)));
    }

    // The cells, in index order, that hold the point widened by the tolerances.
    void cellsOf(double x, double y, double tolX, double tolY, std::vector<int>& out) const
    {
        out.clear();
        int i0, i1, j0, j1;
        axisRange(x, m_minX, m_dx, tolX, i0, i1);
        axisRange(y, m_minY, m_dy, tolY, j0, j1);
        // The numbers come out ascending, which lets findJoin stop at the first cell that is too
        // high.
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j)
                if (inCell(m_cells[size_t(i * m_n + j)], x, y, tolX, tolY))
                    out.push_back(i * m_n + j);
    }

    // Whether an element's copy lies in the cell's list: its start or its end in the cell widened
    // by the X tolerance on both axes.
    bool listed(const SElement& e, int cell) const
    {
        const VonBis& c = m_cells[size_t(cell)];
        return inCell(c, e.startX, e.startY, m_tolX, m_tolX) || inCell(c, e.endX, e.endY, m_tolX, m_tolX);
    }

    // The finer grid of element ends: cells at least as wide as the tolerances, ends sorted by
    // cell and element. Consumed ends are skipped through the links of m_next.
    void buildEndIndex()
    {
        // An empty list is also the sign that there is no index: findJoin then finds nothing and
        // consume only erases.
        m_endEntries.clear();
        if (!(m_tolX > 0.0) || !(m_tolY > 0.0))
            return;  // every comparison is strict: nothing can meet
        const double w = m_n * m_dx, h = m_n * m_dy;
        // About as many cells as ends: 5000 elements have 10000 ends, so k is 100 along each axis.
        const double k = std::clamp(std::ceil(std::sqrt(2.0 * double(m_elements.size()))), 1.0, 4096.0);
        // No cell is narrower than the tolerance, so an end that meets a point lies in the point's
        // cell or a neighbouring one. It also keeps the divisor above 0 when the box has no width.
        m_gx = std::max(m_tolX, w / k);
        m_gy = std::max(m_tolY, h / k);
        // The extra cell takes the ends that lie on the upper border of the box.
        m_nx = int(std::min(std::floor(w / m_gx), k)) + 1;
        m_ny = int(std::min(std::floor(h / m_gy), k)) + 1;
        // One place more than there are cells. Counts go in one place further on, so that after
        // summing, cell c covers the places from m_endStart[c] up to but not including
        // m_endStart[c + 1].
        m_endStart.assign(size_t(m_nx) * size_t(m_ny) + 1, 0);
        std::vector<uint32_t> cellOf(m_elements.size() * 2);
        for (size_t i = 0; i < m_elements.size(); ++i) {
            const SElement& e = m_elements[i];
            cellOf[2 * i] = uint32_t(endCell(e.startX, e.startY));
            cellOf[2 * i + 1] = uint32_t(endCell(e.endX, e.endY));
            ++m_endStart[cellOf[2 * i] + 1];
            ++m_endStart[cellOf[2 * i + 1] + 1];
        }
        // With 2, 0 and 1 ends in three cells, 0 2 0 1 becomes 0 2 2 3: the first cell holds
        // places 0 and 1, the second none, the third place 2.
        for (size_t c = 1; c < m_endStart.size(); ++c)
            m_endStart[c] += m_endStart[c - 1];
        m_endEntries.resize(cellOf.size());
        m_endSlots.resize(cellOf.size());
        // A working copy of the starts, moved on as each cell fills; m_endStart itself must stay
        // as it is for the searches.
        std::vector<uint32_t> fill(m_endStart.begin(), m_endStart.end() - 1);
        for (size_t i = 0; i < cellOf.size(); ++i) {
            // The place is kept so that consume can find both ends of an element without a search.
            m_endSlots[i] = fill[cellOf[i]]++;
            // Ends 2i and 2i + 1 belong to element i; ends 14 and 15 are those of element 7.
            m_endEntries[m_endSlots[i]] = uint32_t(i / 2);
        }
        // A place that links to itself is still in the search. The extra last place is never
        // consumed, so each chain of links ends there at the latest.
        m_next.resize(m_endEntries.size() + 1);
        for (size_t i = 0; i < m_next.size(); ++i)
            m_next[i] = uint32_t(i);
    }

    int64_t endCell(double x, double y) const
    {
        const auto axis = [](double v, double min, double g, int n) {
            const double c = std::floor((v - min) / g);
            return int64_t(std::clamp(c, 0.0, double(n - 1)));
        };
        // Cells that follow each other in Y have consecutive numbers, so findJoin can read three
        // of them as one run of entries.
        return axis(x, m_minX, m_gx, m_nx) * m_ny + axis(y, m_minY, m_gy, m_ny);
    }

    // The first place from i onwards that is not consumed. The second loop points each place
    // passed straight at the result, so long consumed runs are not walked again.
    uint32_t alive(uint32_t i)
    {
        uint32_t r = i;
        while (m_next[r] != r)
            r = m_next[r];
        while (m_next[i] != r) {
            const uint32_t n = m_next[i];
            m_next[i] = r;
            i = n;
        }
        return r;
    }

    // Takes an element out of the search: its entity is erased and its ends are skipped.
    void consume(size_t index)
    {
        // Only the drawing entity goes; the element's copied coordinates and properties stay
        // usable for building the polyline.
        m_elements[index].object->erase();
        if (m_endEntries.empty())
            return;
        for (int s = 0; s < 2; ++s) {
            const uint32_t slot = m_endSlots[2 * index + size_t(s)];
            // Links the place to its successor, so alive steps over it from now on.
            m_next[slot] = slot + 1;
        }
    }

    // The element that joins a chain end: among the elements whose start or end meets the end,
    // the one listed in the lowest searched cell of the Part's grid, then the earliest.
    bool findJoin(const SElement& seed, double x, double y, size_t& found, bool& startMet)
    {
        if (m_endEntries.empty())
            return false;
        m_candidates.clear();
        const double fx = std::floor((x - m_minX) / m_gx), fy = std::floor((y - m_minY) / m_gy);
        // Clamping to one cell beyond the grid keeps the conversion to an integer in range. A
        // point further out than that reaches at most the edge cells.
        const int64_t cx = int64_t(std::clamp(fx, -1.0, double(m_nx))), cy = int64_t(std::clamp(fy, -1.0, double(m_ny)));
        // Three columns of cells around the point, each read as one run over up to three rows.
        for (int64_t i = std::max<int64_t>(cx - 1, 0); i <= std::min<int64_t>(cx + 1, m_nx - 1); ++i) {
            const int64_t j0 = std::max<int64_t>(cy - 1, 0), j1 = std::min<int64_t>(cy + 1, m_ny - 1);
            if (j0 > j1)
                continue;
            // The start of the cell after the last row, which is where the run ends.
            const uint32_t end = m_endStart[size_t(i * m_ny + j1 + 1)];
            for (uint32_t k = alive(m_endStart[size_t(i * m_ny + j0)]); k < end; k = alive(k + 1))
                m_candidates.push_back(m_endEntries[k]);
        }
        if (m_candidates.empty())
            return false;
        // An element with both ends close to the point is found twice. Sorting puts its entries
        // together so that one can be dropped, and it brings earlier elements first.
        std::sort(m_candidates.begin(), m_candidates.end());
        m_candidates.erase(std::unique(m_candidates.begin(), m_candidates.end()), m_candidates.end());
        cellsOf(x, y, m_tolX, m_tolY, m_searched);
        int bestCell = -1;
        for (uint32_t c : m_candidates) {
            const SElement& e = m_elements[c];
            // Properties are compared with the seed, not with the element joined last, so one
            // chain has one set of properties.
            if (!sameProperties(e, seed) || e.object->isErased())
                continue;
            // When both ends meet the point, the start wins. An element that lies exactly within
            // the tolerance is not met, as both tests are strict.
            const bool start = std::fabs(e.startX - x) < m_tolX && std::fabs(e.startY - y) < m_tolY;
            const bool end = !start && std::fabs(e.endX - x) < m_tolX && std::fabs(e.endY - y) < m_tolY;
            if (!start && !end)
                continue;
            for (int cell : m_searched) {
                // The searched cells ascend, so no later one can beat the best cell found so far.
                if (bestCell >= 0 && cell > bestCell)
                    break;
                if (listed(e, cell)) {
                    if (bestCell < 0 || cell < bestCell || (cell == bestCell && c < found)) {
                        bestCell = cell;
                        found = c;
                        startMet = start;
                    }
                    // Only the first cell that lists the element counts. An element listed in none
                    // of the searched cells does not join, even if its end meets the point.
                    break;
                }
            }
        }
        return bestCell >= 0;
    }

    // Extends one side of the chain from (x, y); the joined records go to the side's list.
    void extend(const SElement& seed, double x, double y, std::vector<SElement>& side, int sideMark, int& firstMark)
    {
        size_t found = 0;
        bool startMet = false;
        // Each pass consumes one element, so the loop ends at the latest when none is left, even
        // on a closed ring.
        while (findJoin(seed, x, y, found, startMet)) {
            consume(found);
            SElement r = m_elements[found];
            r.used = true;
            m_elements[found].used = true;
            // The joined end is moved exactly onto the chain end, and the search goes on from the
            // other end. With tolerance 0.001, a chain end at (10, 0) and an element from
            // (10.0004, 0) to (20, 0), the start becomes (10, 0) and the next search is at (20,
            // 0). In joinedEnd and freeEnd, 1 is the start and 2 the end.
            if (startMet) {
                r.startX = x;
                r.startY = y;
                r.joinedEnd = 1;
                r.freeEnd = 2;
                x = r.endX;
                y = r.endY;
            } else {
                r.endX = x;
                r.endY = y;
                r.joinedEnd = 2;
                r.freeEnd = 1;
                x = r.startX;
                y = r.startY;
            }
            side.push_back(r);
            // Set by the first join only. The start side is extended first, so a mark of 2 means
            // that the start side is empty.
            if (firstMark == 0)
                firstMark = sideMark;
        }
    }

    void chainFrom(size_t index)
    {
        SElement seed = m_elements[index];
        m_elements[index].used = true;
        // The seed must leave the search before its sides are extended, or it would meet its own
        // ends.
        consume(index);
        m_startSide.clear();
        m_endSide.clear();
        int firstMark = 0;
        extend(seed, seed.startX, seed.startY, m_startSide, 1, firstMark);
        extend(seed, seed.endX, seed.endY, m_endSide, 2, firstMark);
        if (m_startSide.empty() && m_endSide.empty()) {
            writeLone(seed);
            return;
        }
        PolylineVertices v;
        const auto add = [&v](double x, double y, double bulge) { v.push_back({{x, y}, 0.0, 0.0, bulge}); };
        const auto freePoint = [](const SElement& r, double& x, double& y) {
            x = r.freeEnd == 1 ? r.startX : r.endX;
            y = r.freeEnd == 1 ? r.startY : r.endY;
        };
        const auto joinedPoint = [](const SElement& r, double& x, double& y) {
            x = r.joinedEnd == 1 ? r.startX : r.endX;
            y = r.joinedEnd == 1 ? r.startY : r.endY;
        };
        double x, y;
        // The vertices run from the far end of the start side through the seed to the far end of
        // the end side. A seed (0, 0)-(1, 0) with (0, 0)-(0, 1) on its start gives (0, 1), (0, 0),
        // (1, 0).
        if (firstMark == 1) {
            for (auto it = m_startSide.rbegin(); it != m_startSide.rend(); ++it) {
                freePoint(*it, x, y);
                // A bulge belongs to the vertex where its segment begins, and its sign follows the
                // direction of travel. This side is walked towards the seed, so an element joined
                // at its start is travelled backwards and its bulge changes sign.
                add(x, y, it->joinedEnd == 1 ? -it->bulge : it->bulge);
            }
            add(seed.startX, seed.startY, seed.bulge);
            if (m_endSide.empty())
                add(seed.endX, seed.endY, 0.0);
            // This side is walked away from the seed, so the signs are the other way round: an
            // element joined at its start keeps its bulge.
            for (const SElement& r : m_endSide) {
                joinedPoint(r, x, y);
                add(x, y, r.joinedEnd == 1 ? r.bulge : -r.bulge);
            }
            if (!m_endSide.empty()) {
                // The last vertex begins no segment, hence bulge 0.
                freePoint(m_endSide.back(), x, y);
                add(x, y, 0.0);
            }
        } else {
            // With only an end side, the polyline runs from its far end back to the seed's start.
            // A seed (0, 0)-(1, 0) with (1, 0)-(1, 1) gives (1, 1), (1, 0), (0, 0).
            for (auto it = m_endSide.rbegin(); it != m_endSide.rend(); ++it) {
                freePoint(*it, x, y);
                add(x, y, it->joinedEnd == 1 ? -it->bulge : it->bulge);
            }
            // The seed is travelled from end to start here, so its bulge is negated.
            add(seed.endX, seed.endY, -seed.bulge);
            add(seed.startX, seed.startY, 0.0);
        }
        bool closed = false;
        // The elements of the chain are already erased, so a dropped chain leaves nothing in the
        // record.
        if (!tidy(v, closed))
            return;
        kit::Entity* pl = newChainEntity(m_record->database(), v, closed);
        CopyElementProperties(seed, pl);
        m_record->appendEntity(pl);
    }

    // The polyline of a chain: a lightweight polyline, or in a drawing of R12 or older (which
    // holds none) an old-style 2D polyline.
    static kit::Entity* newChainEntity(kit::Database* db, const PolylineVertices& v, bool closed)
    {
        if (db->version() > kit::Version::AC1009) {
            auto* pl = kit::newEntity<kit::Polyline>(db);
            pl->setVertices(v);
            if (closed)
                pl->setClosed(true);
            return pl;
        }
        auto* pl = kit::newEntity<kit::Polyline2d>(db);
        for (const kit::Polyline::Vertex& x : v) {
            auto* vertex = db->create<kit::Vertex2d>();
            vertex->setPosition({x.point.x, x.point.y, 0.0});
            // Group 42 is the bulge of a vertex; it is written only for curved segments.
            if (x.bulge != 0.0)
                vertex->setDouble(42, x.bulge, "AcDb2dVertex");
            pl->appendVertex(vertex);
        }
        if (closed)
            pl->setClosed(true);
        return pl;
    }

    // A lone element comes back as a new line, or as the arc of a one-segment polyline.
    void writeLone(const SElement& seed)
    {
        kit::Database* db = m_record->database();
        // The source entity was erased by consume, so this new line takes its place, with Z set to
        // 0.
        if (seed.bulge == 0.0) {
            auto* line = kit::newEntity<kit::Line>(db);
            line->setStartPoint({seed.startX, seed.startY, 0.0});
            line->setEndPoint({seed.endX, seed.endY, 0.0});
            CopyElementProperties(seed, line);
            m_record->appendEntity(line);
            return;
        }
        // The element holds a bulge but no centre or radius, so a polyline of one segment is built
        // and exploded to get the arc back.
        auto* pl = kit::newEntity<kit::Polyline>(db);
        pl->setVertices({{{seed.startX, seed.startY}, 0.0, 0.0, seed.bulge}, {{seed.endX, seed.endY}, 0.0, 0.0, 0.0}});
        CopyElementProperties(seed, pl);
        m_record->appendEntity(pl);
        std::vector<kit::Entity*> parts;
        kit::explode(pl, parts);
        for (kit::Entity* part : parts)
            if (IsKnownEntityKind(part))
                m_record->appendEntity(part);
        // If exploding gives no parts, the polyline stays as the result.
        if (!parts.empty())
            pl->erase();
    }

    // The tidy-up of a built polyline; false when it is dropped.
    bool tidy(PolylineVertices& v, bool& closed) const
    {
        // Chains with two or three vertices pass untouched and are never closed. A triangle of
        // three lines has four vertices, the last on the first, and is the smallest that can
        // close.
        if (v.size() < 4)
            return true;
        const double tol = m_tolX;
        // Closing.
        if (std::fabs(v.front().point.x - v.back().point.x) < m_tolX &&
            std::fabs(v.front().point.y - v.back().point.y) < m_tolY) {
            // The closed flag draws the final segment, so the repeated vertex would add one of no
            // length. A vertex with a bulge is kept, since its bulge would be lost.
            if (v.back().bulge == 0.0)
                v.pop_back();
            closed = true;
        }
        // Short straight kinks.
        RemoveShortKinks(v, tol, m_angle, 3, 2);
        // Short first and last segments.
        if (v.size() >= 5) {
            // Both lengths are measured before either removal. Five vertices are required so that
            // at least three remain after both.
            const double first = distance(v[0].point, v[1].point);
            const double last = distance(v[v.size() - 2].point, v[v.size() - 1].point);
            // The second vertex goes and the first keeps its position, so the chain's end does not
            // move. Removing a vertex loses the bulge of the segment that begins there, so that
            // segment must be straight.
            if (first < tol && v[1].bulge == 0.0)
                v.erase(v.begin() + 1);
            // Here the vertex before the last goes, for the same reason: the end point stays.
            if (last < tol && v[v.size() - 2].bulge == 0.0)
                v.erase(v.end() - 2);
        }
        // Two vertices closer than the tolerance leave no usable segment.
        if (v.size() == 2 && distance(v[0].point, v[1].point) < tol)
            return false;
        // A closed polyline has no free ends to snap to.
        if (!closed)
            return snapOpenEnds(v);
        return true;
    }

    // Vertices near the ends of the first and the last segment move onto those ends; short
    // segments inside the polyline go. False when the polyline is dropped.
    bool snapOpenEnds(PolylineVertices& v) const
    {
        const double tol = m_tolX;
        // The ends of the first and the last segment as the round found them.
        Point2d A, B, C, D;
        // A and B are the ends of the first segment, C and D those of the last. They are copies,
        // so vertices moved during a round do not shift the targets of that round.
        const auto takeEnds = [&] {
            A = v[0].point;
            B = v[1].point;
            C = v[v.size() - 2].point;
            D = v[v.size() - 1].point;
        };
        takeEnds();
        size_t l = 0;
        bool snapped = false;  // a vertex moved in this round
        while (l + 1 < v.size()) {
            const size_t n = v.size();
            const Point2d P = v[l].point, Q = v[l + 1].point;
            // The far vertex of a short segment goes if it is not the last one and no arc begins
            // there. The index stays within bounds because a round restarts or continues only
            // after a removal, which also means the restarts must come to an end.
            if (distance(P, Q) < tol) {
                if (l + 1 < n - 1 && v[l + 1].bulge == 0.0) {
                    v.erase(v.begin() + std::ptrdiff_t(l + 1));
                    // The round begins again with the ends taken anew. When nothing moved in
                    // this round and the removal left the first two and the last two vertices
                    // as they were, the vertices before l are tested as before and change
                    // nothing: the round may go on at l.
                    if (snapped || l + 1 == 1 || l + 1 == n - 2) {
                        l = 0;
                        snapped = false;
                    }
                    takeEnds();
                    continue;
                }
                // The whole polyline is shorter than the tolerance.
                if (n == 2)
                    return false;
            }
            double x, y;
            // P moves onto C or D when it lies near one of them. The vertex before the last is C
            // itself and is left out.
            if (SnapToSegmentEnd(C.x, C.y, P.x, P.y, D.x, D.y, tol, x, y) && l != n - 2) {
                v[l].point = {x, y};
                snapped = true;
            }
            // Q moves onto A or B in the same way. At l = 0, Q is B itself and is left out.
            if (SnapToSegmentEnd(A.x, A.y, Q.x, Q.y, B.x, B.y, tol, x, y) && l != 0) {
                v[l + 1].point = {x, y};
                snapped = true;
            }
            ++l;
        }
        return true;
    }

    kit::BlockTableRecord* m_record;
    std::vector<SElement>& m_elements;
    double m_tolX, m_tolY, m_angle;
    int m_n = 1;
    double m_minX = 0.0, m_minY = 0.0, m_dx = 0.0, m_dy = 0.0;
    // In the order of i * m_n + j.
    std::vector<VonBis> m_cells;
    // The grid of ends.
    double m_gx = 1.0, m_gy = 1.0;
    int m_nx = 1, m_ny = 1;
    // For each cell its first place in m_endEntries, with one closing value after the last cell.
    std::vector<uint32_t> m_endStart;
    std::vector<uint32_t> m_endEntries;  // element numbers
    std::vector<uint32_t> m_endSlots;    // the places of each element's start and end in m_endEntries
    // Links over consumed places; a place still in the search links to itself.
    std::vector<uint32_t> m_next;
    // This list and the next are working space, kept between searches to save allocations.
    std::vector<uint32_t> m_candidates;
    std::vector<int> m_searched;
    // The elements joined at the seed's start and at its end, the one nearest the seed first.
    std::vector<SElement> m_startSide, m_endSide;
};

}  // namespace

double GetArcBulge(const kit::Arc* arc)
{
    const double s = arc->startAngle(), e = arc->endAngle();
    // An arc may run through angle 0: from 270 to 90 degrees gives 360 - (270 - 90) = 180 degrees
    // of sweep.
    const double sweep = s <= e ? e - s : 2 * std::numbers::pi - (s - e);
    // Equal angles give 0, which the chaining treats as a straight segment.
    if (s == e)
        return 0.0;
    // The bulge is the tangent of a quarter of the sweep: 1 for a half circle, about 0.414 for a
    // quarter. It is positive because arcs run counterclockwise.
    return std::tan(sweep * 0.25);
}

void CopyElementProperties(const SElement& element, kit::Entity* entity)
{
    // A missing name leaves the entity's own layer, and the same goes for the linetype below.
    if (element.layerName)
        entity->setLayer(*element.layerName, true);
    // Colours travel as an index only.
    entity->setColor(kit::Color::fromIndex(element.colorIndex), true);
    if (element.linetypeName)
        entity->setLinetype(*element.linetypeName, true);
    entity->setLineWeight(element.lineweight, true);
    // Each class keeps its thickness in its own place; the old-style polyline takes it as group
    // 39. Other kinds get none.
    if (element.thickness != 0.0) {
        if (auto* l = kit::cast<kit::Line>(entity))
            l->setThickness(element.thickness);
        else if (auto* p = kit::cast<kit::Polyline>(entity))
            p->setThickness(element.thickness);
        else if (auto* a = kit::cast<kit::Arc>(entity))
            a->setThickness(element.thickness);
        else if (entity->isKindOf<kit::Polyline2d>())
            entity->setDouble(39, element.thickness, "AcDb2dPolyline");
    }
    if (entity->linetypeScale() != element.linetypeScale)
        entity->setLinetypeScale(element.linetypeScale);
}

bool IsKnownEntityKind(const kit::Entity* e)
{
    using namespace kit;
    // writeLone uses this list to decide which exploded parts go into the record.
    return e->isKindOf<Line>() || e->isKindOf<Polyline>() || e->isKindOf<Polyline2d>() || e->isKindOf<Circle>() ||
           e->isKindOf<Arc>() || e->isKindOf<PointEntity>() || e->isKindOf<Solid>() || e->isKindOf<Shape>() ||
           e->isKindOf<Trace>() || e->isKindOf<Spline>() || e->isKindOf<Leader>() || e->isKindOf<Polyline3d>() ||
           e->isKindOf<Xline>() || e->isKindOf<Ray>() || e->isKindOf<ProxyEntity>() || e->isKindOf<Region>() ||
           e->isKindOf<Viewport>() || e->isKindOf<Face>() || e->isKindOf<Vertex>() || e->isKindOf<RasterImage>() ||
           e->isKindOf<PolygonMesh>() || e->isKindOf<PolyFaceMesh>() || e->isKindOf<Solid3d>() ||
           e->isKindOf<Body>() || e->isKindOf<Mline>() || e->isKindOf<Ellipse>() || e->isKindOf<Dimension>() ||
           e->isKindOf<Hatch>() || e->isKindOf<SequenceEnd>() || e->isKindOf<Text>() || e->isKindOf<MText>() ||
           e->isKindOf<BlockReference>();
}

bool SnapToSegmentEnd(double sx, double sy, double vx, double vy, double ex, double ey, double tolerance,
                      double& outX, double& outY)
{
    // Turning all three points back by the segment's angle lays the segment along X. The
    // difference in Y is then the distance from its line, and the difference in X the distance
    // along it.
    const double a = GetVectorAngle(sx, sy, ex, ey);
    RotatePointBack(sx, sy, a);
    RotatePointBack(vx, vy, a);
    RotatePointBack(ex, ey, a);
    // For the segment (0, 0)-(0, 10) with tolerance 0.01, the vertex (0.004, 9.995) turns into
    // (9.995, -0.004). It passes here, is 0.005 from the end at X = 10, and comes out as (0, 10).
    // When nothing is near, the outputs stay untouched.
    if (std::fabs(vy - sy) > tolerance)
        return false;
    // The start is tested first, so it wins on a segment shorter than the tolerance.
    if (std::fabs(vx - sx) < tolerance) {
        RotatePoint(sx, sy, a);
        outX = sx;
        outY = sy;
        return true;
    }
    if (std::fabs(vx - ex) < tolerance) {
        double x = ex, y = sy;
        RotatePoint(x, y, a);
        outX = x;
        outY = y;
        return true;
    }
    return false;
}

void ChainBlockElements(ZelTheigaConversion& job, kit::BlockTableRecord* record, std::vector<SElement>& elements,
                        const QString& toleranceText, const QString& angleText)
{
    double tolX = TextToDouble(toleranceText), tolY = tolX;
    // The contour setting replaces the text's single tolerance with separate ones for X and Y.
    if (job.m_b06_Kontur) {
        tolX = job.m_d06_tolx;
        tolY = job.m_d06_toly;
    }
    // Only negative values are replaced. A tolerance of 0 stays 0, so nothing joins and each
    // element is written back alone.
    if (tolX < 0.0)
        tolX = 1e-8;
    if (tolY < 0.0)
        tolY = 1e-8;
    // Stored before the early return, so the job holds the tolerances even when a record has
    // nothing to chain.
    job.m_dGenerationTolX = tolX;
    job.m_dGenerationTolY = tolY;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_GENER_POLYLINES")));
    // A single element keeps its original entity; it is not rebuilt.
    if (elements.size() <= 1)
        return;
    Chainer(record, elements, tolX, tolY, TextToDouble(angleText) * std::numbers::pi / 180.0).run();
}

void ZelGeneratePolylines(ZelTheigaConversion& job, kit::Database& db, const QString& angleText, bool force)
{
    if (!force && !job.m_b05_LineToPoly)
        return;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_GENER_POLYLINES")));
    job.view().setProgressRange(0, 100);
    job.view().setProgressPos(0);
    // The text has six decimals, so a setting of 0.0000004 arrives as 0.
    const QString tolerance = QString::asprintf("%f", job.m_d05_PolyToLine);
    // Shared by all records and declared before the elements, which point into these names.
    NameTable layers, linetypes;
    std::vector<SElement> elements;
    // Records made by the step itself are not visited.
    const size_t recordCount = db.blockTable()->records().size();
    // The table is asked again for each index, as it may grow while the loop runs.
    for (size_t r = 0; r < recordCount; ++r) {
        auto* record = kit::cast<kit::BlockTableRecord>(db.blockTable()->records()[r]);
        if (!record || record->isErased() || record->isAnonymous() || record->isFromExternalReference() ||
            record->isFromOverlayReference())
            continue;
        elements.clear();
        // The record is read to its end before chaining starts, because chaining erases and
        // appends entities in the same record.
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            kit::Entity* e = it.entity();
            SElement s;
            if (auto* line = kit::cast<kit::Line>(e)) {
                // The Z of both points is not carried over; what is built from them lies at Z 0.
                const kit::Point3d a = line->startPoint(), b = line->endPoint();
                s.startX = a.x;
                s.startY = a.y;
                s.endX = b.x;
                s.endY = b.y;
                s.kind = 1;
                s.thickness = line->thickness();
            } else if (auto* arc = kit::cast<kit::Arc>(e)) {
                // The direction must be exactly world Z. Arcs in other planes, mirrored ones
                // included, stay as they are.
                if (!(arc->normal() == kit::Vector3d{0, 0, 1}))
                    continue;
                const kit::Point3d c = arc->center();
                const double radius = arc->radius(), a0 = arc->startAngle(), a1 = arc->endAngle();
                s.startX = c.x + radius * std::cos(a0);
                s.startY = c.y + radius * std::sin(a0);
                s.endX = c.x + radius * std::cos(a1);
                s.endY = c.y + radius * std::sin(a1);
                s.bulge = GetArcBulge(arc);
                s.kind = 2;
                s.thickness = arc->thickness();
            } else {
                continue;
            }
            s.colorIndex = e->colorIndex();
            s.object = e;
            s.layer = layers.number(e->getUtf8(8, kit::Entity::kEntity), s.layerName);
            const std::string_view linetype = e->getUtf8(6, kit::Entity::kEntity);
            // An entity without its own linetype group counts as ByLayer, so it can join one that
            // names ByLayer outright.
            s.linetype = linetypes.number(linetype.empty() ? std::string_view("ByLayer") : linetype, s.linetypeName);
            s.linetypeScale = e->linetypeScale();
            s.lineweight = e->lineWeight();
            elements.push_back(s);
        }
        ChainBlockElements(job, record, elements, tolerance, angleText);
    }
}
