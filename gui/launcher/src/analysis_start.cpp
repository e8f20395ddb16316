// The analysis start: one call of the start module with the map file in its analysis form, in a
// folder of the analysis's own; the results are then copied into the temp folder and taken over
// when a tools or table sheet opens.
#include "launcher/analysis_start.h"

#include <QFile>

#include "startmodule/map_file.h"
#include "launcher/run_folder.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"

namespace launcher {

bool StartAnalysis(PassContext& c, const QStringList& chosen, std::optional<bool> batchField)
{
    const QString T = platform::withTrailingSeparator(g_strTempFolder);
    // The map, the library's work files and the results live in the run's own folder while it
    // runs, so a conversion or analysis of another window never reads or removes them; without
    // one (a temp folder that cannot be written) the analysis works in the temp folder itself.
    const RunFolder folder(T);
    const QString R = folder.valid() ? folder.path() : T;
    const QString mapPath = MapFilePath(R);
    const MapFile map = AnalysisMap(R, c.programFolder, c.suppressMessages, batchField, chosen);
    bool success = false;
    // Without its own map the module would carry out whatever map an earlier call left.
    if (WriteMapFile(mapPath, map))
        success = c.module(mapPath, c.batch).success;
    QFile::remove(mapPath);
    folder.publish(T);
    return success;
}

}  // namespace launcher
