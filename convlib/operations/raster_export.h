#pragma once
// The raster export job: the temporary drawing a conversion saved for it is rendered and
// written as the job's output file (TIFF, JPEG, BMP, GIF or PNG by the output path's ending),
// unchanged, in grey levels or in black and white.
#include <QString>

#include "job/job_targets.h"  // kRasterExportJobMode

class ZelTheigaConversion;

// The encoder of an output path by its ending, tested in this order and case-sensitively:
// ".tiff", ".jpeg", ".bmp", ".gif", ".png"; -1 for any other ending (no output file).
int RasterFormatOfPath(const QString& path);

// The colour depth in bits of the depth choice [g_i18_tiefe]: 0 1, 1 4, 2 8, 3 16, 4 24, any
// other value 32.
int RasterDepthOfChoice(int choice);

// Why the raster export cannot write the image asked for: an output kind that names a drawing
// format (DWG, DXF) while no temporary drawing was saved for the image, an output path whose
// ending no encoder takes, or a method other than 0, 1 and 2. Empty when it can.
QString RasterExportRefusal(const ZelTheigaConversion& job, const QString& outputPath, bool drawingSaved);

// Renders the work folder's ZelTempDWGtoDWFPDFRaster.dwg into a bitmap 2 % larger than the
// requested size, writes it as the work folder's ZelTempBMP.bmp and then the output file by
// [g_i18_method] (0 unchanged, 1 grey levels, 2 black and white, other values no output).
// Returns 1 when it ran to its end. A drawing that cannot be read, a size that cannot be made
// and a file that cannot be written set the job's failure flag with a message (the kit's
// description in non-silent jobs); so does an export that could write no image
// (RasterExportRefusal) or finds no drawing this run saved for it, which renders nothing and
// returns 0.
int ZelExportRasterJob(ZelTheigaConversion& job);
