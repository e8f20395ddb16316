#pragma once
// Reading and saving drawing files with what the formats met on the way, in lines for the user:
// the damage a read found and read past (checksums that fail, objects that do not decode) and
// what the DWG writer left out. Database::readDrawing and Database::save are these without the
// lines.
#include <QString>
#include <QStringList>
#include <memory>

#include "kit/database.h"

namespace kit {

// Reads a drawing like Database::readDrawing; the read's findings are appended to findings (none
// for an undamaged file).
std::unique_ptr<Database> readDrawing(const QString& path, const ReadOptions& options, QStringList& findings);

// Saves a drawing like Database::save; what the DWG writer left out or cut is appended to notes,
// by kind (nothing for DXF, and nothing when the drawing went out whole). The version
// conversion's counts go to options.report as with Database::save.
void saveDrawing(const Database& db, const QString& path, SaveType type, Version version, const SaveOptions& options,
                 QStringList& notes);

}  // namespace kit
