// The messages the table pages show after reading or saving a table file.
#include "tables/table_file_messages.h"

#include "platform/messages.h"

namespace norvane::tables {

// Only a file that could not be opened gives false. Skipped lines bring a warning but still return
// true, so the caller can go on with the rows that were read.
bool ReportTableRead(const TableFileRead& read, const QString& path)
{
    if (!read.opened) {
        platform::showMessage(QStringLiteral("Die Tabellendatei %1 kann nicht gelesen werden.").arg(path), QString(),
                              platform::MessageIcon::Warning);
        return false;
    }
    // The count is filled in before the path, so a percent sign with a digit in the path is not
    // taken for a placeholder.
    if (read.skippedLines > 0)
        platform::showMessage(QStringLiteral("%1 fehlerhafte Zeilen der Tabellendatei %2 wurden übersprungen.")
                                  .arg(read.skippedLines)
                                  .arg(path),
                              QString(), platform::MessageIcon::Warning);
    return true;
}

void ReportTableNotSaved(const QString& path)
{
    platform::showMessage(QStringLiteral("Die Tabelle konnte nicht in %1 gespeichert werden.").arg(path), QString(),
                          platform::MessageIcon::Error);
}

}  // namespace norvane::tables
