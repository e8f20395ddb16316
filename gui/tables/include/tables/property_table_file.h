#pragma once
// The element-property table file (*.tab): UTF-16LE with a byte-order mark, CR LF line ends,
// a header ";List : name.ext" and ";", then one line "old new" per row.
#include <QString>
#include <QStringList>

struct PropertyTableRead {
    bool opened = false;
    QStringList oldRows, newRows;
    // Lines that are neither rows, comments, empty nor the end marker: they are skipped and
    // shown to the user.
    QStringList skipped;
};

// Reads the rows of a table file. Blanks inside values survive (only a blank in front of an
// "&" separates); colour numbers 256..259 of the file become the words of the rows; numbers
// written with a decimal comma (files saved before) are read with a point. Writing puts a
// point into the numbers too.
PropertyTableRead ReadPropertyTable(const QString& path);
// The rows of one line (the same rules); false when the line is no row.
bool ParsePropertyTableLine(const QString& line, QString& oldText, QString& newText);
// Writes the table; false when the file cannot be created or written.
bool WritePropertyTable(const QString& path, const QStringList& oldRows, const QStringList& newRows);
