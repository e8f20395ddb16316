#pragma once
// The QR module file: drawing settings, the frame and one quadrilateral per module of the
// symbol, one value a line (UTF-16 with a byte-order mark).
#include <QString>
#include <QStringList>

#include <vector>

struct QrSymbol {
    int width = 0;              // modules per side
    std::vector<bool> dark;     // row by row from the top, width * width entries
};

struct QrDrawingSettings {
    bool hatch = true;          // fill the dark modules
    bool background = false;    // fill the frame and the light modules
    bool boundary = true;       // draw the frame and outlines
    QString layer;              // empty: the drawing's current layer
    int form = 1;               // 1 outlines, 2/4/5 a solid per module, 3 dots
    bool indexColors = false;
    int hatchRgb[3] = {0, 0, 0};
    int boundaryRgb[3] = {0, 0, 0};
    int backgroundRgb[3] = {255, 255, 255};
    double moduleSize = 1.0;    // drawing units per module
    double originX = 0.0;       // lower left corner of the symbol (without its quiet zone)
    double originY = 0.0;
    int quietZone = 4;          // light modules around the symbol inside the frame
};

// The file's lines. Modules run counter-clockwise from their lower left corner; neighbours share
// their corners exactly. With the background switch, the quiet zone's four bands come first as
// light records.
QStringList qrModuleFileLines(const QrSymbol& symbol, const QrDrawingSettings& settings);
