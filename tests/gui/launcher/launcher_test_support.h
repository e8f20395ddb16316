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

namespace launchertest {

// A shell script at folder/name that records its arguments, one a line, in name + ".args" (the
// file appears whole, so a reader never sees half of it).
QString makeRecordingProgram(const QString& folder, const QString& name);
// The recorded arguments of such a program, waiting up to five seconds for them; nullopt-like
// empty list with *found false when it never ran.
QStringList recordedArguments(const QString& program, bool* found);

}  // namespace launchertest
