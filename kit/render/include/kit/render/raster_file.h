#pragma once
// Raster files of rendered images, written and read through FreeImage.
#include <QImage>
#include <QString>

namespace kit::render {

enum class RasterFormat { Tiff, Jpeg, Bmp, Gif, Png };

// Writes the image as a file of the format with the colour depth in bits per pixel (1, 4, 8,
// 16, 24 or 32; 1 and 4 bits are grey levels, 8 bits a palette of the image's colours). A
// depth the format cannot hold is raised to the nearest it can (JPEG 8-bit grey or 24 bits,
// GIF a palette of 8 bits or less, PNG no 16 bits). The file is written next to the target and
// renamed over it. Throws kit::Error(CannotWriteFile) when it cannot be written.
void writeRasterFile(const QImage& image, const QString& path, RasterFormat format, int bitsPerPixel);

// Reads a raster file of any format FreeImage knows as a 32-bit image; bitsPerPixel (when
// given) receives the file's colour depth. A null image when the file cannot be read.
QImage readRasterFile(const QString& path, int* bitsPerPixel = nullptr);

}  // namespace kit::render
