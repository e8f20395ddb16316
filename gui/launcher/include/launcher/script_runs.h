#pragma once
// The starts of the CAD program for the scripts a conversion pass left (one start per line of
// the script list "morvexrv-scr.txt" in the temp folder), on the wizard road and on the
// document road. Programs start with argument lists through the platform's program start; a
// configured program that cannot be started is reported with a clear message.
#include <QString>

#include "settings/conversion_settings.h"
#include "settings/program_options.h"

namespace launcher {

enum class ScriptRoad { Wizard, Document };

// Starts the CAD program "[IDC_EBK27_1]" once for every script of the list in tempFolder, as
// the road says; returns how many starts succeeded.
int RunScriptsInCad(const SConversionSettings& s, const settings::ProgramOptions& o, ScriptRoad road,
                    const QString& tempFolder);

}  // namespace launcher
