// The analysis start: one call of the start module with the map file in its analysis form; the
// results land in the temp folder and are taken over when a tools or table sheet opens.
#include "launcher/analysis_start.h"

#include <QFile>

#include "startmodule/map_file.h"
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
