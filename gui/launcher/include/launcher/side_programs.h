#pragma once
// The wizard's two smaller starts: the AutoSketch command file "sketch.dat" that reads each
// chosen DXF drawing and saves it as a sketch drawing, and the outside converter dxf2dwg on the
// target folder.
#include <QString>
#include <QStringList>

#include "settings/conversion_settings.h"

namespace launcher {

// Writes "sketch.dat" (UTF-16) into the target folder "[IDC_EBK22_D]" with one block of commands
// for each chosen drawing when "[IDC_TGK27_3]" is on; false when it is off or the file cannot
// be written (nothing is shown).
bool WriteSketchScript(const SConversionSettings& s, const QStringList& chosen);

// Starts the program folder's "dxf2dwg" without waiting on the target folder (the program
// folder's "$-Output" when no target is set). A program that is missing or cannot be started is
// reported with a clear message; false then.
bool StartDxf2Dwg(const QString& programFolder, const QString& targetFolder);

}  // namespace launcher
