// The prototype drawings the program supplies ("RV-Text-Files/German/prototype.txt" below the
// program folder) and the prototype analysis: the prototype form of the map file, one call of the
// start module and the reading of its results into the prototype lists.
#include "launcher/prototype_analysis.h"

#include <QFile>

#include "startmodule/map_file.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace launcher {

// Loads the supplied prototype drawings as two parallel lists, looks up one by the other, and runs
// the analysis of a prototype. Lookups ignore case, return the first match or null, and point into
// the lists, so a result holds only until they change. An analysis removes old result files,
// writes the map file, calls the module and then fills the caller's lists.
const QString* PrototypeChoices::pathOf(const QString& name) const
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return &paths[i];
    return nullptr;
}

const QString* PrototypeChoices::nameOf(const QString& path) const
{
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (paths[i].compare(path, Qt::CaseInsensitive) == 0)
            return &names[i];
    return nullptr;
}

PrototypeChoices LoadPrototypeList(const QString& programFolder)
{
    PrototypeChoices choices;
    const QString folder = platform::withTrailingSeparator(programFolder);
    platform::TextFileReader file;
    if (!file.open(folder + QString::fromUtf16(kPrototypeListFile), platform::TextEncoding::Utf16LE))
        return choices;
    const QString prototypes = folder + QString::fromUtf16(kPrototypeFolder) + platform::kSeparator;
    QString line;
    bool name = true;
    // Lines alternate between a name and its file, and an empty line ends the list like the end of
    // the file.
    while (file.readLine(line) && !line.isEmpty()) {
        if (name)
            choices.names.append(line);
        else
            choices.paths.append(prototypes + line);
        name = !name;
    }
    // An odd number of lines leaves a name without a path. Three lines give two names and one
    // path, and the whole list is dropped, because the lookups rely on equal lengths.
    if (choices.names.size() != choices.paths.size())
        choices = PrototypeChoices();
    return choices;
}

bool RunPrototypeAnalysisFiles(const PrototypeAnalysisRun& run, PrototypeLists& lists)
{
    // Needed because the results are added to what the lists hold; without it an earlier
    // prototype's entries would remain.
    lists.clear();
    const QString work = platform::withTrailingSeparator(run.tempFolder);
    // Removed before the run, so that results of an earlier analysis are not read as those of this
    // one if the module writes none.
    for (const char* name : {"mar.41", "mar.42", "mar.43", "mar.44"})
        QFile::remove(work + QLatin1String(name));

    const QString mapPath = MapFilePath(work);
    const MapFile map = PrototypeAnalysisMap(run.tempFolder, run.programFolder, run.suppressMessages, run.prototype);
    bool success = false;
    if (WriteMapFile(mapPath, map))
        success = run.module(mapPath, run.batch).success;
    // Runs after a failure too, so the lists take whatever result files exist; the return value
    // alone tells whether the module succeeded.
    TakePrototypeResults(run.prototype, work, lists);
    return success;
}

}  // namespace launcher
