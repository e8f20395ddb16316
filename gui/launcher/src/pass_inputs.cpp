// The inputs of a conversion pass: the folder check before a run, the expansion of chosen folders
// into their entries, the filter on drawing and raster endings and the output names.
#include "launcher/pass_inputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/messages.h"
#include "platform/paths.h"

namespace launcher {

namespace {

// Prepares the inputs of a pass in steps that build on each other. The folder check refuses a work
// folder that is also the target or holds a chosen file, comparing paths without case, outer
// blanks and one trailing separator. ExpandInputs then turns folders into their entries without
// judging them, and FilterInputs must follow to drop what cannot be converted and to pair each
// remaining input with its output path.
QString withoutTrailingSeparator(QString folder)
{
    folder = folder.trimmed();
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder;
}

// Without a slash lastIndexOf gives -1, so the copy starts at 0 and the whole text is the name.
QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

}  // namespace

// Stops at the first conflict, so the user sees one message at most; true means no conflict was
// found.
bool CheckConversionFolders(const QStringList& chosen, const QString& targetFolder,
                            const QString& workFolder)
{
    const QString work = withoutTrailingSeparator(workFolder);
    if (work.compare(withoutTrailingSeparator(targetFolder), Qt::CaseInsensitive) == 0) {
        platform::showMessage(QString::fromUtf8("Temporaerer Verzeichnis und Zielverzeichnis müßen verschieden sein!"));
        return false;
    }
    for (const QString& entry : chosen) {
        const qsizetype slash = entry.lastIndexOf(u'/');
        // "/tmp/w/a.dwg" gives "/tmp/w" for the comparison; an entry without a slash gives the
        // empty folder.
        const QString folder = withoutTrailingSeparator(slash < 0 ? QString() : entry.left(slash + 1));
        if (folder.compare(work, Qt::CaseInsensitive) == 0) {
            platform::showMessage(QString::fromUtf8("Es dürfen keine Dateien aus dem temporären Verzeichnis konvertiert werden!"));
            return false;
        }
    }
    return true;
}

// The three results are reset first, so a missing folder returns 0 with empty lists and not the
// values of an earlier call. Entries and sizes stay in step by index.
int ExpandInputFolder(const QString& folder, QStringList& entries, QStringList& sizes, qint64& totalSize)
{
    entries.clear();
    sizes.clear();
    totalSize = 0;
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    // The filter lets "." and ".." through along with subfolders; they count as entries of size 0.
    // FilterInputs later drops them for lack of a known ending.
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        entries.append(platform::joinPath(folder, info.fileName()));
        const qint64 size = info.isFile() ? info.size() : 0;
        sizes.append(QString::number(size));
        totalSize += size;
    }
    return int(entries.size());
}

// Judges the text alone, so a folder named "old.dwg" passes as well.
bool HasConvertibleEnding(const QString& path)
{
    static const char16_t* const kEndings[] = {u".dxf", u".dwg", u".bmp", u".tif", u".jpg", u".tiff", u".jpeg"};
    const QString lower = path.toLower();
    for (const char16_t* ending : kEndings)
        if (lower.endsWith(QString::fromUtf16(ending)))
            return true;
    return false;
}

QStringList ExpandInputs(const QStringList& readInputs)
{
    QStringList expanded;
    for (const QString& input : readInputs) {
        if (input.size() <= 4)
            continue;
        // A known ending is taken as a file without a look at the disk. Anything else is treated
        // as a folder, and adds nothing if no such folder exists.
        if (HasConvertibleEnding(input)) {
            expanded.append(input);
            continue;
        }
        QStringList entries, sizes;
        qint64 total = 0;
        ExpandInputFolder(input, entries, sizes, total);
        expanded.append(entries);
    }
    return expanded;
}

FinalInputs FilterInputs(const QStringList& expanded, const QString& outputFolder, const QString& prefix)
{
    FinalInputs result;
    const QString folder = platform::withTrailingSeparator(outputFolder);
    for (const QString& input : expanded) {
        if (input.size() < 5 || !HasConvertibleEnding(input))
            continue;
        // Kept apart in refused, so the caller can tell these from entries dropped for their
        // ending.
        if (input.contains(u'\n') || input.contains(u'\r')) {
            result.refused.append(input);
            continue;
        }
        result.inputs.append(input);
        // Appended together with the input, so index i belongs to the same file in both lists.
        // Folder "/out", prefix "n_" and "/in/a.dwg" give "/out/n_a.dwg".
        result.outputs.append(folder + prefix + fileNameOf(input));
    }
    return result;
}

// A file that cannot be opened gives 0.0, the same as an empty one; 1572864 bytes give 1.5.
double GetFileSizeInMB(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    return double(file.size()) / 1024.0 / 1024.0;
}

}  // namespace launcher
