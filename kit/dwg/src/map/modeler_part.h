#pragma once
// The modeler data of solids, regions, bodies and surfaces (kinds::ModelerPart): read from the
// object (map_acds.cpp) and written as the DXF's AcDbModelerGeometry groups.
#include "mapper.h"

namespace kit::dwg::detail::kinds {
struct ModelerPart;
}

namespace kit::dwg::detail {

// Reads the modeler part of the object into `part`, passing over the display cache after it.
// Throws FormatError for an object without modeler data or of a form the reader does not know
// (the object is then kept as it came).
void readModelerPart(Mapper& m, Obj& o, kinds::ModelerPart& part);
// Writes the part's groups: before R2013 the text form (70, the lines as groups 1, longer ones
// continued in groups 3), from R2013 whether the entity has a revision GUID (290) and the GUID (2).
void modelerGroups(GroupWriter& w, const kinds::ModelerPart& part);

}  // namespace kit::dwg::detail
