#pragma once
// The messages the table pages show after reading or saving a table file (*.tab, *.asc, *.fon).
#include <QString>

#include "tables/text_table_file.h"

namespace norvane::tables {

// Tells the user when the file could not be read or lines of it were skipped; returns whether
// it was read.
bool ReportTableRead(const TableFileRead& read, const QString& path);
// Tells the user that the table was not saved to path.
void ReportTableNotSaved(const QString& path);

}  // namespace norvane::tables
