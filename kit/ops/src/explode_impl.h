#pragma once
// The explode functions per family, called by explode() and explodeGeometry().
#include <vector>

#include "kit/ops/explode.h"

namespace kit::ops_detail {

OpStatus explodeReference(const BlockReference* ref, std::vector<Entity*>& parts);
OpStatus explodeDimension(const Dimension* dim, std::vector<Entity*>& parts);
OpStatus explodeMText(const MText* t, std::vector<Entity*>& parts);
OpStatus explodePolyline(const Entity* e, std::vector<Entity*>& parts);
OpStatus explodeMesh(const Entity* e, std::vector<Entity*>& parts);
// boundaryParts (when given) receives how many of the parts appended are the boundary's; they
// come first.
OpStatus explodeHatch(const Hatch* h, std::vector<Entity*>& parts, std::size_t* boundaryParts = nullptr);
OpStatus explodeGeometryKinds(const Entity* e, std::vector<Entity*>& parts);

}  // namespace kit::ops_detail
