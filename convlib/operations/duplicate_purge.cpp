// Duplicate purge. Per kind and block record, the entities are put into the buckets of a grid of
// 100 x 100 cells over the record's extents by the centres of their own extents; entities of
// one bucket are compared pair by pair, an earlier one keeping its place and a later duplicate
// being erased or moved to the duplicates layer. Inside a large bucket the pairs whose centres
// lie closer than the tolerance are found through strips sorted by centre, so no bucket is
// walked pair by pair.
#include "operations/duplicate_purge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/extents.h"
#include "steps/drawing_helpers.h"

namespace {

using kit::Point3d;

enum class DoubleKind { Line, Circle, Arc, Polyline, Solid, BlockReference };

// One entity in a bucket: the entity and the centre of its extents.
struct ObjInf {
    // Not owned: the entity belongs to the drawing and stays reachable after erase, which is why
    // the comparisons can still ask isErased.
    kit::Entity* entity;
    double x;
    double y;
};

// Ten columns by ten rows, each cell divided again into ten by ten: bucket numbers run from 0 to
// 9999.
constexpr int kBucketCount = 10000;

bool ofKind(const kit::Entity* e, DoubleKind kind)
{
    switch (kind) {
    case DoubleKind::Line:
        return e->isKindOf<kit::Line>();
    case DoubleKind::Circle:
        return e->isKindOf<kit::Circle>();
    case DoubleKind::Arc:
        return e->isKindOf<kit::Arc>();
    case DoubleKind::Polyline:
        return e->isKindOf<kit::Polyline>();
    case DoubleKind::Solid:
        return e->isKindOf<kit::Solid>();
    case DoubleKind::BlockReference:
        return e->isKindOf<kit::BlockReference>();
    }
    return false;
}

bool within(double a, double b, double h)
{
    // The limit itself counts as equal, so with h = 0 exactly equal values still match.
    return std::fabs(a - b) <= h;
}

bool within(const Point3d& a, const Point3d& b, double h)
{
    // Tested axis by axis, not by distance: points that differ by h in x, y and z at once still
    // match.
    return within(a.x, b.x, h) && within(a.y, b.y, h) && within(a.z, b.z, h);
}

bool sameDirection(const kit::Vector3d& a, const kit::Vector3d& b)
{
    // A fixed limit apart from the user's tolerance, because directions and scale factors are
    // ratios and not lengths in the drawing.
    return within(a, b, 1e-10);
}

double thicknessOf(const kit::Entity* e)
{
    if (auto* l = kit::cast<kit::Line>(e))
        return l->thickness();
    if (auto* c = kit::cast<kit::Circle>(e))
        return c->thickness();
    if (auto* a = kit::cast<kit::Arc>(e))
        return a->thickness();
    if (auto* p = kit::cast<kit::Polyline>(e))
        return p->thickness();
    if (auto* s = kit::cast<kit::Solid>(e))
        return s->thickness();
    // Kinds without a thickness compare as 0.
    return 0.0;
}

kit::Vector3d normalOf(const kit::Entity* e)
{
    if (auto* l = kit::cast<kit::Line>(e))
        return l->normal();
    if (auto* c = kit::cast<kit::Circle>(e))
        return c->normal();
    if (auto* a = kit::cast<kit::Arc>(e))
        return a->normal();
    if (auto* p = kit::cast<kit::Polyline>(e))
        return p->normal();
    if (auto* r = kit::cast<kit::BlockReference>(e))
        return r->normal();
    // Reached by solids among the kinds purged here; point 210 is read with the positive Z axis as
    // its default.
    return e->getPoint(210, {0, 0, 1});
}

bool sameLines(const kit::Line* a, const kit::Line* b, double h)
{
    const Point3d as = a->startPoint(), ae = a->endPoint(), bs = b->startPoint(), be = b->endPoint();
    // The direction of drawing does not matter: a line from (0,0) to (10,0) matches one from
    // (10,0) to (0,0).
    return (within(as, bs, h) && within(ae, be, h)) || (within(as, be, h) && within(ae, bs, h));
}

bool sameCircles(const kit::Circle* a, const kit::Circle* b, double h)
{
    return within(a->center(), b->center(), h) && within(a->radius(), b->radius(), h);
}

bool sameArcs(const kit::Arc* a, const kit::Arc* b, double h)
{
    return within(a->center(), b->center(), h) && within(a->radius(), b->radius(), h) &&
           within(a->startAngle(), b->startAngle(), h) && within(a->endAngle(), b->endAngle(), h);
}

bool matchingVertices(const kit::Polyline::Vertex& a, const kit::Polyline::Vertex& b, double h)
{
    // The bulge must be equal exactly, whereas positions and widths may differ by the tolerance.
    return a.bulge == b.bulge && within(a.point.x, b.point.x, h) && within(a.point.y, b.point.y, h) &&
           within(a.startWidth, b.startWidth, h) && within(a.endWidth, b.endWidth, h);
}

bool samePolylines(const kit::Polyline* a, const kit::Polyline* b, double h)
{
    // Properties of the whole polyline are compared exactly and first, which spares fetching the
    // vertices of most unlike pairs.
    if (a->elevation() != b->elevation() || a->hasBulges() != b->hasBulges() ||
        a->hasPlinegen() != b->hasPlinegen() || a->hasWidth() != b->hasWidth() || a->isClosed() != b->isClosed() ||
        a->constantWidth() != b->constantWidth())
        return false;
    const std::vector<kit::Polyline::Vertex> va = a->vertices();
    const std::vector<kit::Polyline::Vertex> vb = b->vertices();
    // Must come before the loops, which index both lists with the same count. Two polylines
    // without vertices pass the forward loop and count as equal.
    if (va.size() != vb.size())
        return false;
    const size_t n = va.size();
    bool forward = true;
    for (size_t i = 0; i < n && forward; ++i)
        forward = matchingVertices(va[i], vb[i], h);
    if (forward)
        return true;
    for (size_t i = 0; i < n; ++i)
        if (!matchingVertices(va[i], vb[n - 1 - i], h))
            return false;
    return true;
}

bool sameSolids(const kit::Solid* a, const kit::Solid* b, double h)
{
    // Corners in the order of the perimeter; b may begin at any of its corners.
    static const int kPerimeter[4] = {0, 1, 3, 2};
    // A solid stores its corners crosswise, so its outline runs 0, 1, 3, 2. The rows are that
    // outline begun at corner 0, 2, 3 and 1, running the same way round.
    static const int kStarts[4][4] = {{0, 1, 3, 2}, {2, 0, 1, 3}, {3, 2, 0, 1}, {1, 3, 2, 0}};
    Point3d pa[4], pb[4];
    for (int i = 0; i < 4; ++i) {
        // Only a is brought into outline order here. b keeps its stored order, as the rows of
        // kStarts already hold stored corner numbers.
        pa[i] = a->pointAt(kPerimeter[i]);
        pb[i] = b->pointAt(i);
    }
    for (const auto& order : kStarts) {
        bool all = true;
        for (int i = 0; i < 4 && all; ++i)
            all = within(pa[i], pb[order[i]], h);
        if (all)
            return true;
    }
    return false;
}

bool sameReferences(const kit::BlockReference* a, const kit::BlockReference* b, double h)
{
    // Position and rotation follow the user's tolerance, the scale factors the fixed one. The
    // references must also point to the same block record, so equal geometry in two different
    // blocks is no duplicate.
    return within(a->position(), b->position(), h) && within(a->rotation(), b->rotation(), h) &&
           sameDirection(a->scaleFactors(), b->scaleFactors()) && a->blockTableRecord() == b->blockTableRecord() &&
           a->blockName().compare(b->blockName(), Qt::CaseInsensitive) == 0;
}

// Whether b (the later entity) is a duplicate of a.
bool isDuplicate(DoubleKind kind, const kit::Entity* a, const kit::Entity* b, double h)
{
    // The tests common to the kinds come first and settle most pairs before any geometry is
    // compared.
    if (!EqualProperties(a, b))
        return false;
    if (kind != DoubleKind::BlockReference && !within(thicknessOf(a), thicknessOf(b), h))
        return false;
    if (!sameDirection(normalOf(a), normalOf(b)))
        return false;
    // The casts are unchecked: both entities must already have been tested for this kind with
    // ofKind, as fillBuckets and IsDuplicateOf do.
    switch (kind) {
    case DoubleKind::Line:
        return sameLines(static_cast<const kit::Line*>(a), static_cast<const kit::Line*>(b), h);
    case DoubleKind::Circle:
        return sameCircles(static_cast<const kit::Circle*>(a), static_cast<const kit::Circle*>(b), h);
    case DoubleKind::Arc:
        return sameArcs(static_cast<const kit::Arc*>(a), static_cast<const kit::Arc*>(b), h);
    case DoubleKind::Polyline:
        return samePolylines(static_cast<const kit::Polyline*>(a), static_cast<const kit::Polyline*>(b), h);
    case DoubleKind::Solid:
        return sameSolids(static_cast<const kit::Solid*>(a), static_cast<const kit::Solid*>(b), h);
    case DoubleKind::BlockReference:
        return sameReferences(static_cast<const kit::BlockReference*>(a),
                              static_cast<const kit::BlockReference*>(b), h);
    }
    return false;
}

// The purge of one kind in one block record.
class RecordPurge {
public:
    // The layer name is held by pointer, not copied, so the caller's string must outlive this
    // object.
    RecordPurge(DoubleKind kind, double h, const QString* duplicatesLayer)
        : m_kind(kind), m_h(h), m_layer(duplicatesLayer)
    {
    }

    void run(const kit::BlockTableRecord* record)
    {
        // Fewer than two entities of the kind make no pair: the record's extents are not needed.
        int count = 0;
        // Counting stops at the second hit, so for a record with many entities of the kind this
        // costs little.
        for (kit::EntityIterator it = record->newIterator(); !it.done() && count < 2; it.step())
            if (ofKind(it.entity(), m_kind))
                ++count;
        // The pre-test of a pair is strict: a tolerance of 0 lets no pair through.
        if (count < 2 || !(m_h > 0.0))
            return;
        fillBuckets(record);
        // Bucket b is the half-open range from its own start to the start of the next one; the
        // extra last element of m_starts closes bucket 9999.
        for (int b = 0; b < kBucketCount; ++b)
            compareBucket(m_starts[size_t(b)], m_starts[size_t(b) + 1]);
    }

private:
    void fillBuckets(const kit::BlockTableRecord* record)
    {
        const kit::Extents3d box = kit::geometricExtents(record);
        // Size of a coarse cell. It must be derived as LocateCell derives it, since the corner of
        // the cell is worked out from it below.
        const double dx = (box.maxPoint.x - box.minPoint.x) / 10.0;
        const double dy = (box.maxPoint.y - box.minPoint.y) / 10.0;
        std::vector<ObjInf> entries;
        std::vector<int> buckets;
        kit::ExtentsCalculator calculator;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            kit::Entity* e = it.entity();
            if (!ofKind(e, m_kind))
                continue;
            calculator.reset();
            calculator.addEntity(e);
            const kit::Extents3d& ext = calculator.extents();
            // Entities without extents have no centre to sort by; they are left out of the
            // comparison and stay as they are.
            if (!ext.isValid())
                continue;
            const double x = (ext.minPoint.x + ext.maxPoint.x) / 2.0;
            const double y = (ext.minPoint.y + ext.maxPoint.y) / 2.0;
            int column = 0, row = 0;
            if (!LocateCell(box.minPoint.x, box.minPoint.y, box.maxPoint.x, box.maxPoint.y, x, y, column, row))
                continue;
            const double left = box.minPoint.x + column * dx;
            const double bottom = box.minPoint.y + row * dy;
            int subColumn = 0, subRow = 0;
            // The same search again inside the coarse cell. The result is not tested: LocateCell
            // sets both numbers to 0 before it searches, so the bucket number stays in range in
            // any case.
            LocateCell(left, bottom, left + dx, bottom + dy, x, y, subColumn, subRow);
            entries.push_back({e, x, y});
            // One decimal digit per number. With extents from 0 to 100, the centre (37.5, 52.5)
            // lies in column 3 and row 5, then in the fine column 7 and row 2, which gives bucket
            // 3572.
            buckets.push_back(1000 * column + 100 * row + 10 * subColumn + subRow);
        }
        // Counting sort into bucket order, keeping the walk's order inside each bucket.
        m_starts.assign(kBucketCount + 1, 0);
        // The counts are stored one place further on, so the running sum turns them into starts.
        // Buckets 2, 0, 2 give the counts 0, 1, 0, 2 and the starts 0, 1, 1, 3: bucket 0 holds
        // entry 0, bucket 1 is empty and bucket 2 holds entries 1 and 2.
        for (int b : buckets)
            ++m_starts[size_t(b) + 1];
        for (size_t b = 0; b < kBucketCount; ++b)
            m_starts[b + 1] += m_starts[b];
        m_entries.resize(entries.size());
        // The next free place per bucket. It is a copy because m_starts is still needed unchanged
        // for the comparison.
        std::vector<size_t> next(m_starts.begin(), m_starts.end() - 1);
        for (size_t i = 0; i < entries.size(); ++i)
            m_entries[next[size_t(buckets[i])]++] = entries[i];
    }

    // Compares a with b and treats b when it is a duplicate.
    void comparePair(const ObjInf& a, const ObjInf& b)
    {
        // b may have fallen to an earlier entity already. Whether a is still alive is checked by
        // the callers.
        if (b.entity->isErased())
            return;
        // A cheap rejection by the centres before properties and geometry are fetched.
        if (!(std::fabs(a.x - b.x) < m_h && std::fabs(a.y - b.y) < m_h))
            return;
        if (!isDuplicate(m_kind, a.entity, b.entity, m_h))
            return;
        // A moved entity stays alive and is compared again later. Of three equal entities, the
        // first moves the second and third; the second then finds the third on the same layer and
        // sets that layer once more, which changes nothing.
        if (m_layer)
            b.entity->setLayer(*m_layer, true);
        else
            b.entity->erase();
    }

    void compareBucket(size_t begin, size_t end)
    {
        if (end - begin < 2)
            return;
        if (end - begin <= kSmallBucket) {
            for (size_t i = begin; i < end; ++i) {
                // An erased entity must not erase others. With a tolerance of 0.1 and centres at
                // 0, 0.08 and 0.16, the first erases the second, and the third stays because it is
                // too far from the first.
                if (m_entries[i].entity->isErased())
                    continue;
                for (size_t j = i + 1; j < end; ++j)
                    comparePair(m_entries[i], m_entries[j]);
            }
            return;
        }
        compareLargeBucket(begin, end);
    }

    // A large bucket: the entries sorted into strips of the tolerance's width (at least) by x,
    // and by y inside a strip, so each entry meets only the entries whose centres lie within the
    // tolerance. Which later entry a earlier one treats first does not change the outcome: a
    // duplicate is decided by the pair alone.
    void compareLargeBucket(size_t begin, size_t end)
    {
        double minX = m_entries[begin].x, maxX = minX;
        for (size_t i = begin; i < end; ++i) {
            minX = std::min(minX, m_entries[i].x);
            maxX = std::max(maxX, m_entries[i].x);
        }
        // Strips never narrower than the tolerance, and never so many that their numbers leave
        // the integers.
        const double width = std::max(m_h, (maxX - minX) / double(1 << 30));
        struct Key {
            int64_t strip;
            double y;
            size_t index;
        };
        std::vector<Key> keys;
        keys.reserve(end - begin);
        // The index is kept along because sorting loses the order of the walk, which decides which
        // entity of a pair stays.
        for (size_t i = begin; i < end; ++i)
            keys.push_back({int64_t(std::floor((m_entries[i].x - minX) / width)), m_entries[i].y, i});
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.strip != b.strip ? a.strip < b.strip : (a.y != b.y ? a.y < b.y : a.index < b.index);
        });
        // Walked in the order of m_entries, not of the sorted keys, so the earlier entity is the
        // one that keeps its place, as in a small bucket.
        for (size_t i = begin; i < end; ++i) {
            const ObjInf& a = m_entries[i];
            if (a.entity->isErased())
                continue;
            const int64_t strip = int64_t(std::floor((a.x - minX) / width));
            // The neighbours are needed as well: with strips 0.5 wide, centres at 0.9 and 1.3 from
            // the left edge fall into strips 1 and 2 although they are just 0.4 apart.
            for (int64_t s = strip - 1; s <= strip + 1; ++s) {
                // Finds the first key of strip s that is not below the tolerance window in y. The
                // comparison must agree with the sort order above. For a strip without entries it
                // ends at a later strip or at the end, and the loop below does not run.
                auto it = std::lower_bound(keys.begin(), keys.end(), Key{s, a.y - m_h, 0},
                                           [](const Key& k, const Key& v) {
                                               return k.strip != v.strip ? k.strip < v.strip : k.y < v.y;
                                           });
                for (; it != keys.end() && it->strip == s && it->y <= a.y + m_h; ++it) {
                    // Later entries only, so a pair is compared once and an entity never with
                    // itself.
                    if (it->index > i)
                        comparePair(a, m_entries[it->index]);
                }
            }
        }
    }

    // Up to this size comparing pair by pair takes at most 276 comparisons, and no keys have to be
    // built and sorted.
    static constexpr size_t kSmallBucket = 24;
    DoubleKind m_kind;
    // Greater than 0 whenever buckets are compared, since run returns before that otherwise; the
    // strip width relies on it.
    double m_h;
    const QString* m_layer;  // null: duplicates are erased
    std::vector<ObjInf> m_entries;
    std::vector<size_t> m_starts;
};

}  // namespace

bool IsDuplicateOf(const kit::Entity* a, const kit::Entity* b, double h)
{
    // Both entities must be of the same kind; mixed pairs and other kinds give false. The centres
    // are not tested beforehand as in the purge, so a tolerance of 0 finds exact duplicates here.
    for (DoubleKind kind : {DoubleKind::Line, DoubleKind::Circle, DoubleKind::Arc, DoubleKind::Polyline,
                            DoubleKind::Solid, DoubleKind::BlockReference})
        if (ofKind(a, kind) && ofKind(b, kind))
            return isDuplicate(kind, a, b, h);
    return false;
}

bool EqualProperties(const kit::Entity* a, const kit::Entity* b)
{
    // Numbers must be equal exactly; layer and linetype names are compared without regard to case.
    return a->colorIndex() == b->colorIndex() && a->lineWeight() == b->lineWeight() &&
           a->linetypeScale() == b->linetypeScale() &&
           a->layer().compare(b->layer(), Qt::CaseInsensitive) == 0 &&
           a->linetype().compare(b->linetype(), Qt::CaseInsensitive) == 0;
}

bool LocateCell(double minX, double minY, double maxX, double maxY, double x, double y, int& column, int& row)
{
    column = 0;
    row = 0;
    // Points on the outer border belong to the grid. A false result from here leaves column and
    // row at 0.
    if (x < minX || x > maxX || y < minY || y > maxY)
        return false;
    const double dx = (maxX - minX) / 10.0;
    const double dy = (maxY - minY) / 10.0;
    // The cell borders are running sums, as the grid was always laid out.
    bool foundColumn = false;
    // One cell before the first, because the loop adds the width before it tests.
    double left = minX - dx;
    for (int c = 0; c < 10; ++c) {
        left += dx;
        const double right = left + dx;
        // The first hit wins, so a point on an inner border goes to the lower cell: with a range
        // from 0 to 100, 30 lies in column 2. The margin of 1e-7 catches points that rounding in
        // the running sums would leave outside, above all at the upper end. In a range without
        // width every cell collapses onto minX and the point lands in column 0.
        if ((left <= x && x <= right) || std::fabs(x - left) < 1e-7 || std::fabs(x - right) < 1e-7) {
            column = c;
            foundColumn = true;
            break;
        }
    }
    bool foundRow = false;
    double bottom = minY - dy;
    for (int r = 0; r < 10; ++r) {
        bottom += dy;
        const double top = bottom + dy;
        if ((bottom <= y && y <= top) || std::fabs(y - bottom) < 1e-7 || std::fabs(y - top) < 1e-7) {
            row = r;
            foundRow = true;
            break;
        }
    }
    return foundColumn && foundRow;
}

void ZelPurgeDoubles(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b07_ActivateDouble)
        return;
    // A negative tolerance selects the default of 1e-6. Zero is kept, and with it the passes below
    // find nothing.
    const double h = job.m_d07_tolerance < 0.0 ? 1e-6 : job.m_d07_tolerance;
    job.SetStepText(job.JobText(QStringLiteral("ELL_CONVERT_CLOSE_POLYLINES")));

    // The duplicates layer is made whether duplicates are moved or erased.
    QString name = job.m_str07_layer.isEmpty() ? QStringLiteral("RV-Deleted") : job.m_str07_layer;
    // The wildcard characters * and ? are replaced, so a setting such as "A*?" becomes the layer
    // "A__".
    name.replace(u'*', u'_').replace(u'?', u'_');
    // The name is taken from the layer record that comes back, and duplicates are moved to exactly
    // that name.
    const QString layer = GetOrCreateLayer(db, name, kit::Color::fromIndex(7), false)->name();

    const struct {
        bool on;
        DoubleKind kind;
    } passes[] = {{job.m_b07_line, DoubleKind::Line},         {job.m_b07_circle, DoubleKind::Circle},
                  {job.m_b07_arc, DoubleKind::Arc},           {job.m_b07_polyline, DoubleKind::Polyline},
                  {job.m_b07_solid, DoubleKind::Solid},       {job.m_b07_block, DoubleKind::BlockReference}};
    // The kinds are purged one after the other, since only entities of the same kind are compared.
    for (const auto& pass : passes) {
        if (!pass.on)
            continue;
        job.view().setProgressRange(0, 100);
        job.view().setProgressPos(0);
        // The null pointer is what makes the purge erase instead of move. One object serves all
        // records of a pass, because fillBuckets rebuilds its lists for each record it compares.
        RecordPurge purge(pass.kind, h, job.m_b07_layer ? &layer : nullptr);
        // Each block record is purged on its own, so equal entities in two different blocks are
        // both kept.
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (record && !record->isErased())
                purge.run(record);
        }
    }
}
