#pragma once
// The reading direction of the kinds described in kinds/: the object's bits through a kind's
// dwg() walk, then its DXF groups through its dxf() walk.
#include "mapper.h"

namespace kit::dwg::detail {

// Translates an entity of a kind described in kinds/; false when its kind is not one of them.
bool readDescribedEntity(Mapper& m, Obj& o);
// Translates the dimension part of an arc dimension (kinds::DimensionBase).
void readDimensionPart(Mapper& m, Obj& o);

}  // namespace kit::dwg::detail
