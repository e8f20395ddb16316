// The model of the batch file selection.
#include "launcher/file_selection.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "platform/file_identity.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"

namespace launcher {

namespace {

// The version group's options, in the group's order.
constexpr bool settings::ProgramOptions::*kVersionOptions[8] = {
    &settings::ProgramOptions::g_b12_14,      &settings::ProgramOptions::g_b2000_2002,
    &settings::ProgramOptions::g_b2004_2006,  &settings::ProgramOptions::g_b2007_2009,
    &settings::ProgramOptions::g_b2010,       &settings::ProgramOptions::g_b2013,
    &settings::ProgramOptions::g_b2018,       &settings::ProgramOptions::g_bOriginVersion,
};

// The folder's files matching the patterns ("*.EXT", case ignored), by pattern, each pattern's
// files by name: one listing of the folder.
void collectInto(const QString& folder, const char* const* patterns, int count, QStringList& out)
{
    // A folder that does not exist lists as empty, so nothing is added and no error arises.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    std::vector<QStringList> byPattern(static_cast<size_t>(count));
    // The break puts a file under the first pattern that fits, so it is added once at most. The "+
    // 1" skips the star: "*.DXF" tests for the ending ".DXF", which "plan.dxf" meets.
    for (const QString& name : names)
        for (int i = 0; i < count; ++i)
            if (name.endsWith(QLatin1String(patterns[i] + 1), Qt::CaseInsensitive)) {
                byPattern[size_t(i)].append(platform::joinPath(folder, name));
                break;
            }
    // Joining the groups afterwards gives the order by pattern first and by name within it;
    // appending straight to the output would mix the patterns.
    for (const QStringList& found : byPattern)
        out.append(found);
}

// The order here is the order of the files in the result, and it differs between the two lists at
// ".HGL" and ".HPP". Both calls pass the length as a literal 6, so a pattern added here needs that
// number changed as well.
constexpr const char* kFlatPatterns[] = {"*.DXF", "*.DWG", "*.PLT", "*.HGL", "*.HPP", "*.HPGL"};
constexpr const char* kDeepPatterns[] = {"*.DXF", "*.DWG", "*.PLT", "*.HPP", "*.HGL", "*.HPGL"};

// Works depth first: a folder's own files come before those of its subfolders. The visited set is
// shared by the whole descent and holds resolved paths, while the output keeps each path as it was
// reached.
void collectDeep(const QString& folder, QStringList& out, QSet<QString>& visited)
{
    // A folder reached twice through a link is searched once (a link loop would never end).
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The resolved path is empty when the folder does not exist or a link leads nowhere; the
    // branch ends there.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    // Must come before the descent. A link back to this folder would otherwise not be recognised
    // while its subfolders are searched.
    visited.insert(canonical);
    collectInto(folder, kDeepPatterns, 6, out);
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        collectDeep(platform::joinPath(folder, sub), out, visited);
}

// Stops at one character, so "/" stays the root, while "/data//" becomes "/data".
QString folderWithoutTrailing(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

}  // namespace

// Gives the lowest index that is set, even if several are. With none set it switches 2010 on and
// returns it, so the call can change the switches.
int FormatSwitches::checkedVersion()
{
    for (int i = 0; i < 8; ++i)
        if (versions[size_t(i)])
            return i;
    versions[kVersion2010] = true;
    return kVersion2010;
}

// Sets one version and clears the others. An index outside 0 to 7 clears all eight, and the next
// checkedVersion then falls back to 2010.
void FormatSwitches::chooseVersion(int index)
{
    for (int i = 0; i < 8; ++i)
        versions[size_t(i)] = i == index;
}

// Copies the options into a separate value, so edits reach the options only through
// StoreProgramWideValues. Position i in versions means entry i of kVersionOptions in both
// directions, so the two orders must stay the same.
FormatSwitches ReadFormatSwitches(const settings::ProgramOptions& o)
{
    FormatSwitches s;
    s.dwg = o.g_bDWG;
    for (int i = 0; i < 8; ++i)
        s.versions[size_t(i)] = o.*kVersionOptions[i];
    s.autocad12 = o.g_bAutocad12;
    s.dxfError = o.g_bDXFfehler;
    s.dwgError = o.g_bDWGfehler;
    s.raster = o.g_bRaster;
    s.sourceSystem = o.g_strQuelleBetriebssysten;
    s.targetSystem = o.g_strZielBetriebssysten;
    return s;
}

// The mirror of ReadFormatSwitches: a field added to one must be added to the other, or its edit
// is lost or overwritten with a default.
void StoreProgramWideValues(const FormatSwitches& s, settings::ProgramOptions& o)
{
    o.g_bDWG = s.dwg;
    for (int i = 0; i < 8; ++i)
        o.*kVersionOptions[i] = s.versions[size_t(i)];
    o.g_bAutocad12 = s.autocad12;
    o.g_bDXFfehler = s.dxfError;
    o.g_bDWGfehler = s.dwgError;
    o.g_bRaster = s.raster;
    o.g_strQuelleBetriebssysten = s.sourceSystem;
    o.g_strZielBetriebssysten = s.targetSystem;
}

QStringList OperatingSystemNames()
{
    return {QStringLiteral("Windows"), QStringLiteral("DOS"), QStringLiteral("HP-Unix"), QStringLiteral("Apple"),
            QStringLiteral("Unbekannt")};
}

// The spelling already in the list wins: with "/a/Plan.dwg" held, "/a/plan.DWG" is refused and
// false comes back.
bool AddUniquePath(QStringList& list, const QString& path)
{
    if (list.contains(path, Qt::CaseInsensitive))
        return false;
    list.append(path);
    return true;
}

// Same rule as AddUniquePath, but with a set of folded paths, so a large addition does not search
// the whole list for each path. Returns how many were added.
int AddUniquePaths(QStringList& list, const QStringList& paths)
{
    QSet<QString> held;
    held.reserve(list.size() + paths.size());
    for (const QString& path : std::as_const(list))
        held.insert(path.toCaseFolded());
    int added = 0;
    for (const QString& path : paths)
        if (!held.contains(path.toCaseFolded())) {
            // Recording the path at once also catches duplicates within the added paths
            // themselves.
            held.insert(path.toCaseFolded());
            list.append(path);
            ++added;
        }
    return added;
}

QStringList CollectFolderFiles(const QString& folder)
{
    QStringList out;
    collectInto(folderWithoutTrailing(folder), kFlatPatterns, 6, out);
    return out;
}

// The visited set lives for one call, so a second call for the same folder collects its files
// again.
QStringList CollectFolderFilesRecursive(const QString& folder)
{
    QStringList out;
    QSet<QString> visited;
    collectDeep(folderWithoutTrailing(folder), out, visited);
    return out;
}

// Compares the file name part alone, so "a.dwg" removes the files of that name from every folder
// in the list. The given names must be bare: one with a folder in it matches nothing.
void RemoveByFileName(QStringList& list, const QStringList& names)
{
    QSet<QString> folded;
    for (const QString& name : names)
        folded.insert(name.toCaseFolded());
    list.removeIf([&](const QString& path) { return folded.contains(platform::fileNameOf(path).toCaseFolded()); });
}

FileRows BuildFileRows(const QStringList& files)
{
    static const QStringList kRaster = {QStringLiteral(".bmp"), QStringLiteral(".tif"), QStringLiteral(".tiff"),
                                        QStringLiteral(".jpg"), QStringLiteral(".jpeg")};
    FileRows result;
    result.rows.reserve(size_t(files.size()));
    for (const QString& path : files) {
        FileRow row;
        row.name = platform::fileNameOf(path);
        row.folder = platform::folderOf(path);
        const QFileInfo info(path);
        // A file that cannot be examined counts as 0 MB.
        const double mb = info.isFile() ? double(info.size()) / 1024.0 / 1024.0 : 0.0;
        row.sizeText = platform::formatDouble("%.2f", mb) + QStringLiteral(" MB");
        // Adds the rounded figure shown in the row, not the exact size, so the total agrees with
        // the visible column. Two files of 1.004 MB count 1.00 each and give 2.00, not 2.01.
        result.totalMB += platform::textToDouble(row.sizeText);
        // Overwritten on each turn, so the last file decides; an empty selection leaves the
        // default of FileRows.
        result.lastIsRaster = kRaster.contains(platform::extensionOf(path).toLower()) ? 1 : 0;
        result.rows.push_back(std::move(row));
    }
    return result;
}

QString SelectedCountText(int count) { return QStringLiteral("Ausgewählt: %1 Dateien").arg(count); }

QString SelectedVolumeText(double mb)
{
    return QStringLiteral("Dateivolumen: ") + platform::formatDouble("%.2f", mb) + QStringLiteral(" [MB]");
}

namespace {

bool isAtOrBelow(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The root needs its own case, because the prefix test below would look for "//".
    if (folder == u"/")
        return true;
    // The added "/" keeps the match to whole folder names: "/usr/lib" is below "/usr", "/usrdata"
    // is not.
    return path == folder || path.startsWith(folder + u'/');
}

// The folders of installed programs, each as written and with its links resolved.
QStringList programFolders()
{
    QStringList folders{QStringLiteral("/usr")};
    const QString program = QDir::cleanPath(g_szProgramFolder);
    if (!g_szProgramFolder.trimmed().isEmpty()) {
        folders.append(program);
        // An installation puts the program folder at PREFIX/lib/norvane.
        const QString layout = QStringLiteral("/lib/norvane");
        if (program.endsWith(layout)) {
            // A program folder "/opt/lib/norvane" also guards "/opt". The prefix is left out when
            // it is empty or the home folder, since guarding the latter would refuse every target
            // folder of the user.
            const QString prefix = program.left(program.size() - layout.size());
            if (!prefix.isEmpty() && prefix != QDir::homePath())
                folders.append(prefix);
        }
    }
    // The count is fixed before the loop, since the loop appends to the same list; the resolved
    // forms need no second pass.
    const qsizetype written = folders.size();
    for (qsizetype i = 0; i < written; ++i) {
        const QString canonical = QFileInfo(folders[i]).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != folders[i])
            folders.append(canonical);
    }
    return folders;
}

}  // namespace

bool IsInProgramsFolder(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Makes a relative folder absolute and removes "..", so "/usr/../data" is judged as "/data"
    // and not as below "/usr".
    const QString path = QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath());
    // Links resolved in the part that exists (a folder still to be made below a link).
    const QString canonical = platform::resolvedPath(path);
    // The output folder the program offers itself when none is set ("$-Output" in its folder).
    if (!g_szProgramFolder.trimmed().isEmpty()) {
        const QString offered = QDir::cleanPath(g_szProgramFolder) + QStringLiteral("/$-Output");
        // Has to come before the guarded folders are tested: the offered folder lies below the
        // program folder and would be refused there.
        if (isAtOrBelow(path, offered) || isAtOrBelow(canonical, platform::resolvedPath(offered)))
            return false;
    }
    // Both forms are tested, so a link elsewhere that leads into a guarded folder is found too.
    for (const QString& guarded : programFolders())
        if (isAtOrBelow(path, guarded) || isAtOrBelow(canonical, guarded))
            return true;
    return false;
}

// A batch run gets its folder back merely trimmed, even if it does not exist. Otherwise a guarded
// or missing folder gives way to the stored start folder, which is returned as read.
QString RefreshedTargetFolder(const QString& folder, bool batch)
{
    QString target = folder.trimmed();
    if (batch)
        return target;
    // Clearing the text sends a guarded folder into the fallback below.
    if (IsInProgramsFolder(target))
        target.clear();
    if (target.isEmpty() || !QFileInfo::exists(target))
        target = ReadInitPath();
    return target;
}

// Empty text means no objection. An empty folder passes both tests, so a caller that requires a
// folder has to check for that itself.
QString TargetFolderError(const QString& folder)
{
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        return QStringLiteral("Zielverzeichnis existiert nicht!");
    if (IsInProgramsFolder(folder))
        return QString::fromUtf8("Zielverzeichnis darf nicht im Windows-Verzeichnis \"Programme\" gewählt werden!");
    return QString();
}

// Section and key must match those in WriteInitPath, or the stored folder is not found again.
QString ReadInitPath()
{
    return platform::ProfileStore().readString(QStringLiteral("Settings"), QStringLiteral("Norvane-2020-InitPath"));
}

void WriteInitPath(const QString& folder)
{
    platform::ProfileStore().writeString(QStringLiteral("Settings"), QStringLiteral("Norvane-2020-InitPath"), folder);
}

}  // namespace launcher
