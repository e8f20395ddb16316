// The configuration file norvane-2019.cfg in the user's temp folder and the script settings made
// from templates before a conversion.
#include "settings/configuration_file.h"

#include <QFileInfo>

#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"

namespace settings {

ConfigurationResult ProvideConfigurationFile(const SettingsTarget& target, bool withDefaults)
{
    const QString path = ConfigurationFilePath();
    if (path.isEmpty())
        return ConfigurationResult::Missing;
    if (!QFileInfo::exists(path)) {
        WriteSettingsFromTemplate(target, ProgramFile(QString::fromUtf16(kConfigurationTemplate)), path);
        return QFileInfo::exists(path) ? ConfigurationResult::Written : ConfigurationResult::Missing;
    }
    if (ReadSettingsFile(target, path, false, SettingsSource::ConfigurationFile) == 1)
        return ConfigurationResult::Read;
    if (withDefaults && ReadSettingsFile(target, ProgramFile(QString::fromUtf16(kConfigurationDefaults)),
                                         false, SettingsSource::ConfigurationFile) == 1)
        return ConfigurationResult::ReadDefaults;
    return ConfigurationResult::Missing;
}

void WriteScriptSettings(const SettingsTarget& target)
{
    if (g_strTempFolder.isEmpty())
        return;
    WriteSettingsFromTemplate(target, ProgramFile(QString::fromUtf16(kStartTemplate)),
                              platform::joinPath(g_strTempFolder, QString::fromUtf16(kStartSettingsFileName)));
    WriteSettingsFromTemplate(target, ProgramFile(QString::fromUtf16(kScriptTemplate)),
                              platform::joinPath(g_strTempFolder, QString::fromUtf16(kScriptSettingsFileName)));
}

}  // namespace settings
