#pragma once
// Geometric extents of entities and block records.
//
// Extents are world boxes of what the entities draw: curves exactly (arcs and ellipses by
// their extreme points), splines by their control points, texts by their text box (see
// textmetrics.h), references by the transformed contents of their block (attribute
// definitions that are not constant left out, the reference's visible attributes added),
// dimensions by their "*D" block. Invisible and erased entities, xlines and rays (endless),
// and entities whose geometry the kit cannot see (ACIS data, proxies, multileaders) add
// nothing. An empty result keeps the sentinel +1e20 / -1e20.
#include <array>

#include "kit/block_cycles.h"
#include "kit/symboltables.h"
#include "kit/ops/matrix.h"
#include "kit/ops/textmetrics.h"

namespace kit {

// Collects extents; keeps one text measurer (and its fonts) for all the entities it sees.
class ExtentsCalculator {
public:
    // Adds the entity, placed by m.
    void addEntity(const Entity* e, const Matrix3d& m = Matrix3d());
    // Adds the entities of a block record, placed by m.
    void addBlock(const BlockTableRecord* r, const Matrix3d& m = Matrix3d());
    const Extents3d& extents() const { return m_ext; }
    void reset() { m_ext = Extents3d(); }
    TextMeasurer& measurer() { return m_measurer; }

private:
    friend class ExtentsWalker;
    Extents3d m_ext;
    TextMeasurer m_measurer;
    BlockPath m_path;  // the blocks being walked, for nesting and cycles
};

// The extents of one entity; false (ext left as the sentinel) when it has none.
bool geometricExtents(const Entity* e, Extents3d& ext);
// The extents of a block record's entities (model space, a paper space or any block).
Extents3d geometricExtents(const BlockTableRecord* r);

// The four corners of a TEXT's (ATTRIB's, ATTDEF's) box in world coordinates: lower left,
// lower right, upper right, upper left.
std::array<Point3d, 4> textBoundingPoints(const Text* t, TextMeasurer& measurer);

}  // namespace kit
