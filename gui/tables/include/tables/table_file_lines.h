// The line form the table files share (*.tab, *.asc, *.fon): UTF-16 text, the comment lines
// ";List : <name>" and ";", then one row a line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace norvane::tables {

// Hands every line of the file to take, which returns false to stop. False when the file cannot
// be opened.
bool ReadTableFileLines(const QString& path, const std::function<bool(const QString& line)>& take);

// Writes the two comment lines and then each row as a line; false when the file cannot be
// created or written.
bool WriteTableFile(const QString& path, const QStringList& rows);

}  // namespace norvane::tables
