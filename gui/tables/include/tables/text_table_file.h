// Text and special-character table files (*.asc): UTF-16 text, two comment lines, then one row a
// line, the old text and the new text in the bracket notation of the text row editor.
#pragma once

#include <QString>
#include <QStringList>

namespace norvane::tables {

// Splits one row line of a text table file into its old and new text (the line is neither a
// comment nor the end line). The split lies behind the first closing bracket that is followed,
// after blanks, by "(", else behind the last closing bracket, else at the line's start.
void SplitTextTableLine(const QString& line, QString& oldText, QString& newText);

// The outcome of reading a table file.
struct TableFileRead {
    bool opened = false;
    int skippedLines = 0;  // lines that are no text (control characters) and were left out
};

// Appends the rows of a text table file to the two arrays: reading stops at a line beginning
// with "@", lines beginning with ";" are skipped.
TableFileRead ReadTextTableFile(const QString& path, QStringList& oldTexts, QStringList& newTexts);

// Writes ";List : <name>", ";" and one line "old new" a row; false when the file cannot be
// created or written.
bool WriteTextTableFile(const QString& path, const QStringList& oldTexts, const QStringList& newTexts);

// True when a line read from a table or list file holds characters no text line holds (control
// characters other than the tab, or bytes the decoder could not read).
bool IsMalformedTextLine(const QString& line);

}  // namespace norvane::tables
