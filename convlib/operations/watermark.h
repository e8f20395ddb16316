#pragma once
// The watermark step: a logo image, the built-in bitmap ("drevan") or a text, rendered to its
// dark pixels, stamped as small lines, circles, polylines or solids into the cells of a
// three-by-three grid over the model space's extents. Secure mode gives the elements the
// drawing's frequent layers, colours, linetypes and lineweights and the drawing's mix of
// lines, polylines and solids, and stamps parts of the mark more than once.
#include <QImage>
#include <QString>
#include <vector>

class ZelTheigaConversion;
namespace kit {
class Database;
}

// The library's built-in watermark bitmap (180 x 48 pixels, 24 bits).
QImage BuiltInWatermarkBitmap();

// The image a logo text stands for: the built-in bitmap for "drevan", an image file when a
// file of that name exists or the name ends in ".bmp", ".jpeg", ".jpg", ".tiff", ".tif",
// ".png" or ".gif" (case-sensitive), else the text rendered in one line. A null image when the
// file cannot be loaded; `corrupt` is set when a large image could not be reduced.
QImage WatermarkSourceImage(const QString& logo, bool* corrupt = nullptr);

// The dark pixels of the logo (any of red, green, blue 250 or less): x the column, y the
// image's height minus the row, and the colour index of the pixel. Images of more than 30000
// pixels are reduced first. Secure mode shuffles the three arrays alike.
void BuildWatermarkRaster(ZelTheigaConversion& job, const QString& logo, std::vector<double>& xs,
                          std::vector<double>& ys, std::vector<int>& colours);

// The step ([g_b11_Watermark]); returns true in every case.
bool ZelSetWatermark(ZelTheigaConversion& job, kit::Database& db, int unused = 0);
