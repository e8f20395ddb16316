#include "drivers/save_rules.h"

#include "util/path_helpers.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace {

// Target versions and the kit version code each is saved in.
struct VersionRange {
    int from;
    int to;
    int kitVersion;
};
constexpr VersionRange kVersionMap[] = {
    {25, 25, 9},        // AutoCAD 2.5
    {26, 26, 10},       // AutoCAD 2.6
    {9, 9, 11},         // Release 9
    {10, 10, 13},       // Release 10
    {11, 12, 16},       // Release 11/12 (AC1009)
    {13, 13, 19},       // Release 13 (AC1012)
    {14, 14, 21},       // Release 14 (AC1014)
    {2000, 2000, 23},   // AutoCAD 2000 format (AC1015)
    {2002, 2002, 23},
    {2004, 2006, 25},   // AutoCAD 2004 format (AC1018)
    {2007, 2009, 27},   // AutoCAD 2007 format (AC1021)
    {2010, 2012, 29},   // AutoCAD 2010 format (AC1024)
    {2013, 2017, 31},   // AutoCAD 2013 format (AC1027)
    {2018, 2019, 33},   // AutoCAD 2018 format (AC1032)
};

}  // namespace

int KitSaveVersion(int outputVersion, int loadedVersion)
{
    for (const VersionRange& r : kVersionMap)
        if (outputVersion >= r.from && outputVersion <= r.to)
            return r.kitVersion;
    return loadedVersion;
}

QString OutputPathRule(const QString& outputPath, const QString& inputPath)
{
    const QString base = GetPathBaseName(outputPath);
    const QString extension = GetPathExtension(outputPath);
    // A path without any separator names no folder either.
    QString folder = outputPath.contains(platform::kSeparator) ? GetPathFolder(outputPath).trimmed()
                                                               : QString();
    const QString inputFolder = GetPathFolder(inputPath);
    if (folder.isEmpty() || folder == QString(platform::kSeparator))
        folder = inputFolder;
    // The same folder by its text (without regard to case) or by the file system: "in/./",
    // "in//", "out/../in/" and a link to "in" all hold the input; an input named without a
    // folder lies in the current one.
    const QString inputDirectory = platform::folderOf(inputPath);
    const bool sameFolder =
        folder.compare(inputFolder, Qt::CaseInsensitive) == 0 ||
        platform::sameFile(folder, inputDirectory.isEmpty() ? QStringLiteral(".") : inputDirectory);
    const QString suffix = sameFolder ? QStringLiteral("-Norvane") : QString();
    return folder + platform::kSeparator + base + suffix + u'.' + extension;
}

bool SavePathIsAnInput(const QString& savePath, const QStringList& inputs)
{
    for (const QString& input : inputs)
        if (platform::sameFile(savePath, input))
            return true;
    return false;
}

bool AppendConvertedDrawing(const QString& listPath, const QString& savedPath, bool dxf,
                            int outputVersion)
{
    // The lines written before (a file that cannot be read counts as empty), then the new ones.
    QStringList lines;
    {
        platform::TextFileReader reader;
        if (reader.open(listPath, platform::TextEncoding::Utf16LE)) {
            QString line;
            while (reader.readLine(line))
                lines.append(line);
        }
    }
    QString text;
    for (const QString& line : std::as_const(lines))
        text += line + u'\n';
    text += savedPath + u'\n';
    text += dxf ? QStringLiteral("DXF\n") : QStringLiteral("DWG\n");
    text += QString::number(outputVersion) + u'\n';
    platform::TextFileWriter file;
    if (!file.open(listPath, platform::TextWriteMode::Utf16LE, false, true))
        return false;
    file.write(text);
    return file.close();
}

bool WriteCancelMarker(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return false;
    platform::TextFileWriter file;
    if (!file.open(platform::joinPath(workFolder, QString::fromUtf16(kCancelMarkerName)),
                   platform::TextWriteMode::Utf16LE, false, true))
        return false;
    file.write(QStringLiteral("cancel"));
    return file.close();
}
