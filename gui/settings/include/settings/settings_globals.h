#pragma once
// Program-wide values the settings store reads and keeps, the start-up step that sets them, and
// the fixed names of the settings files.
#include <QString>

#include "platform/configuration_file.h"

// The GUI program's temp folder: the folder of every work file. Ends in the separator once set.
extern QString g_strTempFolder;
// The program folder, without a separator at its end.
extern QString g_szProgramFolder;
// Set when the first line of a settings file has "2" as its third character; nothing clears it
// while the program runs.
extern bool g_bSettingsFormat2;
// The display scale factors of the pages (1.0 at start and after every settings load).
extern double DisplayScaleX;
extern double DisplayScaleY;

namespace settings {

// The user's private temp folder (platform::tempFolder), ending in the separator; empty when
// there is none.
QString GetTempFolder();

// Start-up: the program folder and g_strTempFolder, before any settings file is read.
void InitSettingsGlobals();

// A path in a settings operation holds at most this many characters; longer paths are refused.
inline constexpr int kMaxPathLength = 259;
// A line of a settings file holds at most this many characters; the rest of a longer line is cut.
inline constexpr int kMaxLineLength = 999;

// File names.
using platform::kConfigurationFileName;
inline constexpr char16_t kTempOptionFileName[] = u"rv-temp.opt";
inline constexpr char16_t kDefaultOptionFileName[] = u"default.opt";
inline constexpr char16_t kStartSettingsFileName[] = u"start.xwi";
inline constexpr char16_t kScriptSettingsFileName[] = u"script.xwi";
// Below the program folder.
inline constexpr char16_t kConfigurationTemplate[] = u"RV-Text-Files/config.dat";
inline constexpr char16_t kConfigurationDefaults[] = u"RV-Text-Files/config.def";
inline constexpr char16_t kStartTemplate[] = u"RV-Text-Files/start.dat";
inline constexpr char16_t kScriptTemplate[] = u"RV-Text-Files/script.dat";
inline constexpr char16_t kStartDefaults[] = u"RV-Text-Files/start.def";
inline constexpr char16_t kScriptDefaults[] = u"RV-Text-Files/script.def";

// program folder + relative name.
QString ProgramFile(const QString& relativeName);
// GetTempFolder() + "norvane-2019.cfg" (always the user's temp folder, not the configured one).
QString ConfigurationFilePath();

}  // namespace settings
