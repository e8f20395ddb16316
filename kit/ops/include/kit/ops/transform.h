#pragma once
// Moving, scaling, rotating and mirroring entities with a 4x4 matrix.
#include "kit/symboltables.h"
#include "kit/ops/matrix.h"

namespace kit {

enum class OpStatus {
    Ok,             // done in place
    Replaced,       // the entity could not hold the result; a new entity took its place
    NotApplicable,  // the kind cannot do this here (ACIS data, proxies, multileaders); unchanged
};

// Transforms the entity (and its vertices and attributes). Circles and arcs that a matrix
// does not scale equally in their plane become ellipses: the new ellipse gets the entity's
// common properties and, when the entity is in a block record, is appended there while the
// entity is erased; `replacement` (when given) receives it, and the status is Replaced. The
// block record is found through the entity's owner handle; R12 drawings have none, so pass
// `owner` there (else the ellipse is left for the caller to place).
// A dimension gets a transformed copy of its "*D" block. Texts keep their look: height, width
// factor, rotation and oblique angle follow the matrix. Bulged polylines and hatches under a
// matrix that scales their plane unequally keep their bulges (arcs stay arcs through the moved
// end points): polyline vertices can hold no elliptic arc, and hatch boundaries keep the same
// form as their polyline paths.
OpStatus transformBy(Entity* e, const Matrix3d& m, Entity** replacement = nullptr, BlockTableRecord* owner = nullptr);

// Follows a transformation of what a viewport shows: when the model space (and the layout that
// holds the viewport) are transformed by m, the viewport's view target is moved by m, its view
// centre turned and scaled with m's linear part and its view height (and clipping distances)
// scaled by m's scale, so it shows the same geometry in the same place of its frame. A view
// direction is turned with m. transformBy moves the viewport's frame; this moves its view.
void transformViewportView(Viewport* vp, const Matrix3d& m);

}  // namespace kit
