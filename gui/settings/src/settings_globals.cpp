// Program-wide values the settings store reads and keeps, the start-up step that sets them, and the
// fixed names of the settings files.
#include "settings/settings_globals.h"

#include "platform/paths.h"

QString g_strTempFolder;
QString g_szProgramFolder;
bool g_bSettingsFormat2 = false;
double DisplayScaleX = 1.0;
double DisplayScaleY = 1.0;

namespace settings {

QString GetTempFolder()
{
    return platform::withTrailingSeparator(platform::tempFolder());
}

void InitSettingsGlobals()
{
    QString folder = platform::programFolder();
    while (folder.size() > 1 && folder.endsWith(platform::kSeparator))
        folder.chop(1);
    g_szProgramFolder = folder;
    g_strTempFolder = GetTempFolder();
}

QString ProgramFile(const QString& relativeName)
{
    return platform::joinPath(g_szProgramFolder, relativeName);
}

QString ConfigurationFilePath()
{
    return platform::configurationFile();
}

}  // namespace settings
