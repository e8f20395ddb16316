#pragma once
// The kit's rendering device: draws the model space or a layout of a drawing with a QPainter,
// into a QImage (raster output) or a QPdfWriter (vector PDF).
//
// What is drawn: lines, points, circles, arcs, ellipses, splines, polylines (bulges and widths),
// 3D polylines and meshes (their edges seen from above), solids and traces (filled), 3D faces,
// texts, attributes and MTEXT, hatches (solid fill, gradient as a solid fill, pattern lines),
// block references with nested blocks, attributes and MINSERT grids, dimensions through their
// "*D" blocks, leaders, multilines, xlines and rays (to the edge of the view), raster images
// and wipeouts, and the viewports of a layout (the model space seen through each one, clipped
// to its frame, with its frozen layers hidden). Kinds without plan geometry the kit can see
// (ACIS solids, regions, proxies, multileaders) are counted as skipped.
//
// Properties: colours by index (7 follows the background), true colour, ByLayer and ByBlock;
// linetypes with their dash patterns ($LTSCALE times the entity's scale); lineweights in
// millimetres at the device's resolution; entities on layers that are off, frozen (or frozen
// in the viewport) or not plotted are hidden; a plot-style table replaces colours and
// lineweights by colour index when one is given.
//
// Fonts: TrueType styles are drawn with the installed family of that name (as text, or as
// outlines when the options ask for text as geometry). SHX fonts have no
// outlines here: they are drawn with a substitute sans-serif family (DejaVu Sans when present,
// else Qt's default sans-serif), stretched to the text box the kit's text measurer gives
// (kit/ops textmetrics.h), so a text fills the same box that extents and explode use.
#include <QColor>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "kit/ops/matrix.h"

class QPainter;
class QImage;

namespace kit {
class Database;
}

namespace kit::render {

// A plot-style table by colour index (a CTB): a pen per index 1 to 255.
struct PlotStyleTable {
    struct Pen {
        std::optional<QColor> color;        // empty: the object's colour
        std::optional<int> lineWeight;       // hundredths of mm; empty: the object's lineweight
    };
    std::array<Pen, 256> pens{};
};

enum class ColorMode {
    Color,       // colours as the drawing gives them
    Grey,        // each colour as its grey level
    Monochrome,  // everything that is not background black (or white on a dark background)
};

struct RenderOptions {
    // Which space: the model space, or a layout by its name (an empty name: the active paper
    // space). The layout name is compared ignoring case.
    bool modelSpace = true;
    QString layoutName;
    QColor background = Qt::white;
    bool fillBackground = true;
    ColorMode colorMode = ColorMode::Color;
    bool lineWeights = true;       // false: every line is a hairline
    bool showOffLayers = false;    // draw layers that are switched off (frozen ones stay hidden)
    bool antialiasing = true;
    double marginFraction = 0.0;   // free border around the extents, as a part of the target
    const PlotStyleTable* plotStyle = nullptr;
    // The window of the drawing to show (world or paper units); empty: the space's extents.
    std::optional<Extents3d> window;
    // Drawing units per device millimetre when the drawing is plotted to scale; empty: the
    // window is fitted into the target. The window's centre stays in the target's centre.
    std::optional<double> unitsPerMm;
    // Texts drawn as filled outlines instead of text: in a PDF they then carry no text, only
    // paths. SHX texts (drawn with the substitute family) and TrueType texts are chosen apart.
    bool shxTextAsGeometry = false;
    bool trueTypeTextAsGeometry = false;
};

struct RenderReport {
    int drawn = 0;     // entities drawn (nested ones counted)
    int skipped = 0;   // entities of kinds with nothing to draw here
    int failed = 0;    // entities whose data the kit could not read
    QStringList errors;  // the first few error descriptions
    bool ok() const { return failed == 0; }
};

// The extents of what would be drawn: the model space's or the layout's (kit/ops extents).
Extents3d spaceExtents(const Database& db, const RenderOptions& options);

// Draws the space into target (device coordinates of the painter), fitting the window (or the
// extents) centred and uniformly scaled. dotsPerMm is the device resolution used for
// lineweights. Kit errors of single entities are caught, counted and described in the report;
// the rest of the drawing is still drawn. Throws kit::Error(NotFound) for a layout that
// does not exist.
RenderReport render(const Database& db, QPainter& painter, const QRectF& target, double dotsPerMm,
                    const RenderOptions& options = {});

// A new image of the size in pixels at the resolution (dots per inch), with the drawing.
QImage renderToImage(const Database& db, const QSize& size, double dpi, const RenderOptions& options = {},
                     RenderReport* report = nullptr);

// Page setup of a PDF: paper size in millimetres (portrait sizes; landscape swaps them),
// margins in millimetres, the document's properties.
enum class PdfVersion { V1_4, V1_6, A1b };

struct PdfPage {
    QSizeF paperMm{210.0, 297.0};
    PdfVersion version = PdfVersion::V1_6;
    bool landscape = false;
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    QString title, author, subject, keywords;
    int resolution = 1200;  // device units per inch of the PDF
};

// Writes a PDF with one page per space: each entry of spaces is a RenderOptions (model space
// or a layout). Throws kit::Error(CannotWriteFile) when the file cannot be written. The
// reports of the pages are added into report when given.
void renderToPdf(const Database& db, const QString& path, const PdfPage& page,
                 const std::vector<RenderOptions>& spaces, RenderReport* report = nullptr);

// The names of the layouts (paper spaces) of a drawing in tab order, "Model" left out.
QStringList layoutNames(const Database& db);

}  // namespace kit::render
