#pragma once
// Test helpers for the program's UTF-16 text files: the bytes such a file with CR LF line ends
// holds, a file's bytes, and writing lines as such a file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testfiles {

// UTF-16LE with a byte-order mark, each line followed by CR LF.
QByteArray utf16File(const QStringList& lines);
QByteArray fileBytes(const QString& path);
// Writes the lines as such a file.
void writeUtf16File(const QString& path, const QStringList& lines);

}  // namespace testfiles
