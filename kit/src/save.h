#pragma once
// DXF output into a file, for the entry point that saves drawings (it chooses the format).
#include <QString>

#include "kit/database.h"

namespace kit::detail {

// The DXF version a kit version code is written in: 9 to 16 are all R12 DXF (AC1009). Throws
// Error(InvalidArgument) for codes that name no version.
Version dxfVersionOf(Version v);

// Writes the drawing as DXF of the version into the file at path, replacing it atomically.
void saveDxfFile(const Database& db, const QString& path, Version version, const SaveOptions& options,
                 ProgressMeter* meter);

}  // namespace kit::detail
