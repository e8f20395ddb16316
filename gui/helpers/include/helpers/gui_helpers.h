#pragma once
// Path, file and text helpers of the GUI program. Paths use the platform separator; "ends in a
// separator" rules go through platform::withTrailingSeparator.
#include <QString>
#include <QStringList>

// The parts of a path: folder with its trailing separator, name without extension, extension
// with its dot. Linux has no drive part; it stays empty.
struct PathParts {
    QString drive;
    QString folder;
    QString name;
    QString extension;
};
PathParts SplitPath(const QString& path);

// ".dwg" of "/work/plan.tar.dwg"; empty when the last part has no dot.
QString GetFileExtension(const QString& path);
// "plan.dwg" of "/work/plan.dwg".
QString GetFileNameWithExtension(const QString& path);
// "plan" of "/work/plan.dwg".
QString GetFileBaseName(const QString& path);
// "/work/out/" of "/work/out/plan.dwg", "/work/" of "/work/out"; empty for a bare name.
QString GetDriveAndFolder(const QString& path);
// True when a search for the path finds any entry (wildcards in the last part allowed); a
// folder given with a trailing separator is not found, as the search does not accept one.
bool FileExists(const QString& path);
// True when the path exists as a file or folder.
bool PathExists(const QString& path);
// Makes the folder current: 0 on success, -1 when it cannot be entered.
int SetCurrentFolder(const QString& folder);
// The folder of the running program, with its trailing separator.
QString GetProgramFolder();
// The user's private temp folder, with its trailing separator.
QString GetTempFolder();
// folder + "/" + name of every entry "*.extension" in the folder; returns the count.
int ListFilesWithExtension(const QString& folder, QStringList& list, const QString& extension);

// The numbers of the GUI program's controls and work files: single precision, eight decimals.
class CStringConverter {
public:
    float StringToFloat(const QString& text) const;
    QString FloatToString(float value) const;
    int StringToInt(const QString& text) const;
    QString IntToString(long value) const;
};
