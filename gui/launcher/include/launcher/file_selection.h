#pragma once
// The model of the batch file selection: the chosen drawings (no two equal ignoring case), the
// drawings of a folder, the rows the list shows, the target folder rules, the remembered target
// folder and the format switches the selection copies from and to the program-wide options.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace settings {
struct ProgramOptions;
}

namespace launcher {

// The target format and version group, the error-correction and raster switches and the
// operating systems of the texts ("[2010-..." program-wide options).
struct FormatSwitches {
    bool dwg = true;
    // 12/14, 2000, 2004, 2007, 2010, 2013, 2018, own version: one group, at most one set.
    std::array<bool, 8> versions{};
    bool autocad12 = false;
    bool dxfError = false;
    bool dwgError = false;
    bool raster = false;
    QString sourceSystem;
    QString targetSystem;

    static constexpr int kVersion2010 = 4;
    // The version to show: the first set switch; with none set the 2010 switch is set first.
    int checkedVersion();
    // A version button: its switch on, the other seven off.
    void chooseVersion(int index);
};

FormatSwitches ReadFormatSwitches(const settings::ProgramOptions& options);
// Writes the thirteen switches and the two texts back.
void StoreProgramWideValues(const FormatSwitches& switches, settings::ProgramOptions& options);

// The five operating systems of the two lists, in their order.
QStringList OperatingSystemNames();

// Appends path unless the list holds it (ignoring case); true when it was appended.
bool AddUniquePath(QStringList& list, const QString& path);
// Appends each of paths, in order, unless the list already holds it (ignoring case); returns how
// many were appended. One pass with a set, so a folder of thousands of drawings adds quickly.
int AddUniquePaths(QStringList& list, const QStringList& paths);
// The drawings and plot files of a folder (not of its subfolders), by pattern in the order
// "*.DXF", "*.DWG", "*.PLT", "*.HGL", "*.HPP", "*.HPGL" (case ignored).
QStringList CollectFolderFiles(const QString& folder);
// The same with the subfolders, depth first, each folder's own files before its subfolders'.
QStringList CollectFolderFilesRecursive(const QString& folder);
// Removes every entry whose file name with extension equals one of names (ignoring case).
void RemoveByFileName(QStringList& list, const QStringList& names);

struct FileRow {
    QString name;     // file name with extension
    QString folder;   // folder with its separator
    QString sizeText; // "%.2f MB"
};
struct FileRows {
    std::vector<FileRow> rows;
    double totalMB = 0;
    // The raster switch of the last listed file (a ".bmp", ".tif(f)", ".jpg", ".jpeg" ending);
    // unset for an empty list.
    int lastIsRaster = -1;
};
FileRows BuildFileRows(const QStringList& files);
QString SelectedCountText(int count);    // "Ausgewählt: %d Dateien"
QString SelectedVolumeText(double mb);   // "Dateivolumen: %.2f [MB]"

// True when the folder is, or lies below, a folder of installed programs: the program's own
// folder, its installation prefix (the folder above "lib/norvane") or "/usr". Compared as
// paths (also with links resolved), never as a part of a name. The output folder the program
// offers itself ("$-Output" in its folder) is not refused.
bool IsInProgramsFolder(const QString& folder);
// The target folder a refresh shows: trimmed; one in the programs folder, an empty one or one
// that does not exist is replaced by the remembered folder. A batch run keeps the folder it was
// given, whatever it is: OK then accepts it or ends the run naming it.
QString RefreshedTargetFolder(const QString& folder, bool batch = false);
// The message that refuses the target folder at OK, or an empty text.
QString TargetFolderError(const QString& folder);

// The remembered target folder (profile section "Settings", entry "Norvane-2020-InitPath").
QString ReadInitPath();
void WriteInitPath(const QString& folder);

}  // namespace launcher
