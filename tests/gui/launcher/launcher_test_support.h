#pragma once
// Helpers of the launcher tests: the bytes a UTF-16 text file with CR LF line ends holds.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace launchertest {

// UTF-16LE with a byte-order mark, each line followed by CR LF.
QByteArray utf16File(const QStringList& lines);
QByteArray fileBytes(const QString& path);
// Writes the lines as such a file.
void writeUtf16File(const QString& path, const QStringList& lines);

}  // namespace launchertest
