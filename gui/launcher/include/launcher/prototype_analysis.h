#pragma once
// The prototype drawings the program supplies ("RV-Text-Files/German/prototype.txt" below the
// program folder) and the prototype analysis: the prototype form of the map file, one call of
// the start module and the reading of its results into the prototype lists.
#include <QString>
#include <QStringList>

#include "launcher/prototype_results.h"
#include "launcher/start_module_call.h"

namespace launcher {

inline constexpr char16_t kPrototypeListFile[] = u"RV-Text-Files/German/prototype.txt";
inline constexpr char16_t kPrototypeFolder[] = u"RV-Prototypes";

// Display names and full paths of the supplied prototypes, same index.
struct PrototypeChoices {
    QStringList names;
    QStringList paths;
    // The path of a name (ignoring case), or nullptr.
    const QString* pathOf(const QString& name) const;
    // The name of a path (ignoring case), or nullptr.
    const QString* nameOf(const QString& path) const;
};

// Pairs of lines (a display name, then a file name below "RV-Prototypes") up to the end of the
// file or its first empty line. A missing file, or an odd number of lines, gives no choices.
PrototypeChoices LoadPrototypeList(const QString& programFolder);

struct PrototypeAnalysisRun {
    QString prototype;           // the prototype drawing (map line 19)
    QString tempFolder;          // as held program-wide (lines 7 and 14)
    QString programFolder;       // without a trailing separator
    bool suppressMessages = false;
    bool batch = false;
    StartModuleFunction module = CallStartModule;
};

// Empties the lists, deletes "mar.41" to "mar.44" from the work folder (the temp folder with its
// separator), writes the map, calls the module and takes the results into the lists. A map that
// cannot be written skips the call (the module would carry out an earlier map); the lists then
// stay empty. True when the module reported success.
bool RunPrototypeAnalysisFiles(const PrototypeAnalysisRun& run, PrototypeLists& lists);

}  // namespace launcher
