#pragma once
// Simplifying a drawing down to basic objects: block references, dimensions, leaders, pattern
// hatches, meshes, multiline texts and the other composite kinds exploded until only plain
// entities are left, with optional steps that turn texts, arcs, dashed lines and layers into
// plainer forms still.
#include "kit/database.h"

namespace kit {

struct SimplifyOptions {
    bool textsToLines = false;     // texts become the outlines of their characters
    bool arcsToPolylines = false;  // arcs, circles, ellipses and polyline arcs become straight
                                   // polyline segments
    bool dashesToPieces = false;   // lines drawn with a dashed linetype become one entity a dash
    bool removeLayers = false;     // every entity goes to layer "0"; the other layers are erased
};

struct SimplifyResult {
    int exploded = 0;        // composite entities replaced by their parts
    int kept = 0;            // composite entities that could not be exploded and stay as they are
    int textsOutlined = 0;   // texts replaced by their characters' outlines
    int arcsFlattened = 0;   // arcs, circles, ellipses and bulged polylines flattened
    int dashedSplit = 0;     // curves replaced by their dashes
    int layersRemoved = 0;   // layers erased
    int blocksRemoved = 0;   // block definitions no longer used, erased
};

// Simplifies the model space and every paper space of the drawing in one walk each; entities
// appended during the walk (the parts of an explosion) are walked in turn, so nested references
// come apart to the last level.
//
// Exploded: block references (INSERT, MINSERT, tables; references to external references and to
// blocks that contain themselves stay), dimensions, leaders, multilines, pattern hatches (their
// pattern lines; a hatch does not draw its boundary), polygon, polyface and subdivision meshes
// (3D faces), MTEXT (one TEXT a line and run), attribute definitions outside blocks (a TEXT of
// their tag), proxy entities with graphics. The
// parts of a block reference or a dimension take its colour, linetype and lineweight where they
// are ByBlock and its layer where they are on layer "0"; the reference's visible attributes
// and constant attribute definitions become TEXT, other attribute definitions are left out.
// Basic kinds stay: LINE, POINT, ARC, CIRCLE, ELLIPSE, SPLINE, LWPOLYLINE, 2D and 3D POLYLINE,
// TEXT, SOLID, TRACE, 3DFACE, SHAPE, RAY, XLINE, solid-fill hatches, images, viewports and the
// kinds no explode reaches (regions, 3D solids, OLE frames, underlays, multileaders,
// tolerances).
//
// Options, applied to the basic entities the explosion leaves:
// - textsToLines: each TEXT becomes closed LWPOLYLINEs, one a contour of its characters' glyphs
//   in the font the text's style names (a stand-in family for SHX and missing fonts), placed in
//   the text's box, with linetype "Continuous". Needs a running QGuiApplication; without one
//   the texts stay.
// - arcsToPolylines: arcs and circles become LWPOLYLINEs in their plane, ellipses 3D
//   POLYLINEs, and the arc segments of LWPOLYLINEs and 2D POLYLINEs straight segments; the
//   chords stay within a thousandth of the radius of the arc.
// - dashesToPieces: lines, arcs, circles, LWPOLYLINEs, 2D and 3D POLYLINEs, ellipses and splines
//   whose linetype (their own, or their layer's for ByLayer) has dashes become one entity a dash
//   (LINE, ARC, or an LWPOLYLINE or 3D POLYLINE where a dash turns a corner) and a POINT a dot,
//   with linetype "Continuous". The pattern is scaled by the entity's linetype scale and
//   $LTSCALE, starts at the curve's start and at each vertex of a polyline without linetype
//   generation; a curve shorter than one pattern stays whole, as CAD programs draw it. The
//   text and shape elements of complex linetypes are not drawn.
// - removeLayers: every entity (in every block record, vertices and attributes included) takes
//   its layer's colour, linetype and lineweight where it has them ByLayer, becomes invisible
//   when its layer is off or frozen, and goes to layer "0", which is switched on, thawed and
//   unlocked; $CLAYER becomes "0", viewports forget their frozen layers and every layer but
//   "0" and "Defpoints" is erased, save those another object still names by handle (a layer
//   state, say), which stay empty.
//
// Afterwards the block definitions that nothing uses any more are erased.
SimplifyResult simplifyDrawing(Database& db, const SimplifyOptions& options);

}  // namespace kit
