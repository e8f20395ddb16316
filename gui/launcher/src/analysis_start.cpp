#include "launcher/analysis_start.h"

#include <QFile>

#include "launcher/map_file.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"

namespace launcher {

bool StartAnalysis(PassContext& c, const QStringList& chosen, std::optional<bool> batchField)
{
    const QString T = platform::withTrailingSeparator(g_strTempFolder);
    const QString mapPath = MapFilePath(T);
    const MapFile map = AnalysisMap(T, c.programFolder, c.suppressMessages, batchField, chosen);
    bool success = false;
    // Without its own map the module would carry out whatever map an earlier call left.
    if (WriteMapFile(mapPath, map))
        success = c.module(mapPath, c.batch).success;
    QFile::remove(mapPath);
    return success;
}

}  // namespace launcher
