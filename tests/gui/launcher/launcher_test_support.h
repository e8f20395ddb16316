#pragma once
// Helpers of the launcher tests: UTF-16 files and outside programs that record their arguments.
#include <QString>
#include <QStringList>

#include "utf16_lines.h"

namespace launchertest {

using testfiles::fileBytes;
using testfiles::utf16File;
using testfiles::writeUtf16File;

// A shell script at folder/name that records its arguments, one a line, in name + ".args" (the
// file appears whole, so a reader never sees half of it).
QString makeRecordingProgram(const QString& folder, const QString& name);
// The recorded arguments of such a program, waiting up to five seconds for them; nullopt-like
// empty list with *found false when it never ran.
QStringList recordedArguments(const QString& program, bool* found);

}  // namespace launchertest
