/*
 * Finds the file behind a name used in a drawing by trying places in a fixed order.
 * StandardFileSearch covers the name itself, the drawing's folder and, for fonts, the font
 * folders. SearchHostFile starts with it and goes on through AutoCAD's profile and installation
 * folders and the job's own folders, choosing steps by the hint and the last four characters of
 * the name. Of the two findFile hooks, the one in JobHostServices stops after the standard search,
 * while ZelTheigaConversion passes its fields to the full one.
 */
#include "host/file_search.h"

#include "job/job.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kSubstituteFont = QStringLiteral("fonts/isocp.shx");
const QString kTempCtbFile = QStringLiteral("ZelTempCTBfile.ctb");

// Names in drawings may carry either separator (drawings made on Windows use "\").
qsizetype lastSeparator(const QString& name)
{
    // The result is -1 only when the name has neither separator; fileNamePart then starts at 0 and
    // returns the whole name.
    return std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
}

QString fileNamePart(const QString& name)
{
    return name.mid(lastSeparator(name) + 1);
}

QString folderPart(const QString& name)
{
    const qsizetype sep = lastSeparator(name);
    return sep < 0 ? QString() : name.left(sep);
}

QString withSlashes(QString name)
{
    return name.replace(u'\\', u'/');
}

// The folder with its separator; an empty folder becomes the root, as a join with one
// separator makes it.
QString completeFolder(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The last four characters in upper case (the whole name when it is shorter).
QString lastFour(const QString& name)
{
    return name.right(4).toUpper();
}

bool isPlotStyle(const QString& e)
{
    return e == u".CTB" || e == u".STB";
}

bool isFontRequest(FileSearchHint hint, const QString& e)
{
    return hint == FileSearchHint::FontFile || hint == FileSearchHint::CompiledShapeFile ||
           e == u".SHX";
}

// Existence test of every step: a file the library may open for reading.
QString ifReadable(const QString& path)
{
    return IsReadableFile(path) ? path : QString();
}

QString findInFontFolders(const QString& fileName, const QStringList& folders)
{
    if (fileName.isEmpty())
        return QString();
    // A folder is finished, sub folders included, before the next one is tried, so the order of
    // folders decides between equal names. The walk ignores case, so "ARIAL.TTF" can find
    // "truetype/arial.ttf" where the direct test fails.
    for (const QString& folder : folders) {
        const QString direct = ifReadable(platform::joinPath(folder, fileName));
        if (!direct.isEmpty())
            return direct;
        QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return it.filePath();
        }
    }
    return QString();
}

}  // namespace

QString SearchListName(const QString& name, FileSearchHint hint)
{
    if (hint == FileSearchHint::TextureMapFile)
        return fileNamePart(name);
    static const QStringList kKept = {QStringLiteral(".SHX"), QStringLiteral(".STB"), QStringLiteral(".CTB"), QStringLiteral(".DWG"),
                                      QStringLiteral(".PAT"), QStringLiteral(".TTF"), QStringLiteral(".TTC"), QStringLiteral(".OTF")};
    if (kKept.contains(lastFour(name)))
        return name;
    // A font name such as "simplex" keeps its name: only an extension is replaced.
    const QString file = fileNamePart(name);
    // The dot is searched in the file part only, so "a.b/simplex" becomes "a.b/simplex.shx". In
    // "fonts/txt.fon" the file part has 7 characters with its dot at 3, so 4 are cut and the
    // result is "fonts/txt.shx".
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(name.size() - (file.size() - dot));
    return stem + QStringLiteral(".shx");
}

QStringList systemFontFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts");
    QStringList existing;
    for (const QString& folder : std::as_const(folders)) {
        const QString clean = QDir::cleanPath(folder);
        // Comparing cleaned paths keeps a folder listed twice in different spellings from being
        // walked twice in the font search.
        if (!existing.contains(clean) && QFileInfo(clean).isDir())
            existing << clean;
    }
    return existing;
}

QString StandardFileSearch(const QString& name, const QString& drawingPath, FileSearchHint hint,
                           const QStringList& fontFolders)
{
    if (name.isEmpty() || IsWebAddress(name))
        return QString();
    const QString path = withSlashes(name);
    // Where absolute paths start with "/", the name "C:\img\logo.png" counts as relative: for a
    // drawing in /jobs/ this tries /jobs/C:/img/logo.png, and the next step tries /jobs/logo.png.
    if (QDir::isAbsolutePath(path)) {
        if (const QString found = ifReadable(path); !found.isEmpty())
            return found;
    } else if (!drawingPath.isEmpty()) {
        const QString folder = platform::folderOf(drawingPath);
        if (const QString found = ifReadable(QDir::cleanPath(folder + path)); !found.isEmpty())
            return found;
    }
    const QString file = fileNamePart(path);
    // A relative name without a folder was already tested beside the drawing, so it is not tried
    // again.
    if (!drawingPath.isEmpty() && file != path) {
        if (const QString found = ifReadable(platform::folderOf(drawingPath) + file); !found.isEmpty())
            return found;
    }
    const QString e = lastFour(file);
    if (isFontRequest(hint, e) || hint == FileSearchHint::TrueTypeFontFile || e == u".TTF" ||
        e == u".TTC" || e == u".OTF")
        return findInFontFolders(file, fontFolders);
    return QString();
}

QString SearchHostFile(const QString& fileName, const QString& drawingPath, FileSearchHint hint,
                       FileSearchJobFields& job, const FileSearchPlaces& places)
{
    const CadRegistry& registry = *places.registry;
    const QString e = lastFour(fileName);

    // 1. The standard search.
    if (QString found = StandardFileSearch(fileName, drawingPath, hint, places.fontFolders);
        !found.isEmpty())
        return found;

    // 2, 3. Plot configurations and plot model parameters live in AutoCAD's printer folders only.
    if (e == u".PC3")
        return FindInAcadProfileFolder(QStringLiteral("PrinterConfigDir"), fileName,
                                       IsReadableFile, registry);
    if (e == u".PMP")
        return FindInAcadProfileFolder(QStringLiteral("PrinterDescDir"), fileName,
                                       IsReadableFile, registry);

    // 4. Embedded images: beside the input drawing, or from the web.
    if (hint == FileSearchHint::EmbeddedImageFile) {
        // The base is the job's input file, not drawingPath: with /jobs/in/plan.dwg,
        // "../img/a.png" becomes /jobs/img/a.png. The standard search tests that path, then the
        // bare file name beside drawingPath.
        if (fileName.startsWith(u'.')) {
            const QString composed = QDir::cleanPath(platform::folderOf(job.inputFile) +
                                                     withSlashes(fileName));
            return StandardFileSearch(composed, drawingPath, hint, places.fontFolders);
        }
        // The standard search gives nothing for a web address, so it arrives here. Only a download
        // that produced a path is noted in the job.
        if (IsWebAddress(fileName)) {
            const QString path = DownloadWebImage(fileName, places.downloads);
            if (!path.isEmpty())
                job.downloadedFiles << path;
            return path;
        }
        return QString();
    }

    // 5, 6. The profile's search list.
    const QString n = SearchListName(fileName, hint);
    // From here to the installation folder the search uses n, so a name whose extension is not in
    // the kept list is looked for as .shx, except for texture maps.
    const QString list = hint == FileSearchHint::TextureMapFile ? GetAcadAvemapsPath(registry)
                                                                : GetAcadSupportPath(registry);
    for (const QString& folder : list.split(u';', Qt::SkipEmptyParts)) {
        if (QString found = ifReadable(platform::joinPath(folder.trimmed(), n)); !found.isEmpty())
            return found;
    }
    // 7. Texture maps are looked for nowhere else.
    if (hint == FileSearchHint::TextureMapFile)
        return QString();

    // 8. AutoCAD's installation folder.
    if (const QString location = GetAcadLocation(registry); !location.isEmpty()) {
        for (const char* sub : {"Fonts/", "Support/"}) {
            const QString path = completeFolder(location) + QLatin1String(sub) + n;
            if (QString found = ifReadable(path); !found.isEmpty())
                return found;
        }
    }

    // 9 - 12. Plot styles.
    const QString file = fileNamePart(fileName);
    if (job.plotKind == 3 && isPlotStyle(e)) {
        if (QString found = ifReadable(completeFolder(folderPart(withSlashes(job.ctbPath))) + file);
            !found.isEmpty())
            return found;
    }
    // Must stay ahead of the general plot style step, which this name also satisfies: the file in
    // the work folder wins over one of the same name in the program's ctb folder. The whole name
    // is compared, case included.
    if (job.plotKind == 4 && fileName == kTempCtbFile) {
        job.workFolder = completeFolder(job.workFolder);
        if (QString found = ifReadable(job.workFolder + kTempCtbFile); !found.isEmpty())
            return found;
    }
    if (isPlotStyle(e)) {
        // The completed folder is written back to the job fields, here and in the steps below,
        // whether or not the file is found. Repeating this changes nothing, since completeFolder
        // leaves a folder ending in "/" as it is.
        job.programFolder = completeFolder(job.programFolder);
        if (QString found = ifReadable(job.programFolder + QStringLiteral("ctb/") + file);
            !found.isEmpty())
            return found;
        if (QString found = FindInAcadProfileFolder(QStringLiteral("PrinterStyleSheetDir"),
                                                    fileName, IsReadableFile, registry);
            !found.isEmpty())
            return found;
    }

    // 13. External references.
    if (e == u".DWG") {
        job.xrefPath = completeFolder(job.xrefPath);
        if (QString found = ifReadable(job.xrefPath + file); !found.isEmpty())
            return found;
    }

    // 14 - 16. Fonts, ending in the substitute font.
    if (isFontRequest(hint, e)) {
        job.shxPath = completeFolder(job.shxPath);
        if (QString found = ifReadable(job.shxPath + fileName); !found.isEmpty())
            return found;
        job.programFolder = completeFolder(job.programFolder);
        if (QString found = ifReadable(job.programFolder + QStringLiteral("Fonts/") + fileName);
            !found.isEmpty())
            return found;
        // Returned without a readability test, so a font request that gets this far does not end
        // in an empty text. A .ttf name with the TrueTypeFontFile hint does not enter this block
        // and ends empty below.
        return job.programFolder + kSubstituteFont;
    }
    return QString();
}

// ---- The job's host-services hook -------------------------------------------------------------

QString JobHostServices::findFile(const QString& fileName, const QString& drawingPath,
                                  FileSearchHint hint)
{
    return StandardFileSearch(fileName, drawingPath, hint, systemFontFolders());
}

QString ZelTheigaConversion::findFile(const QString& fileName, const QString& drawingPath,
                                      FileSearchHint hint)
{
    // The values are matched by position, and two swapped folder texts would still compile, so
    // their order must follow the struct.
    FileSearchJobFields fields{m_strProgramFolder, m_strWorkFolder, m_strInputFile,
                               m_iPlotKind,        m_strCTBpath,    m_strXREFpath,
                               m_strSHXpath,       m_arrDownloadedFiles};
    const FileSearchPlaces defaults;
    return SearchHostFile(fileName, drawingPath, hint, fields,
                          m_pFileSearchPlaces ? *m_pFileSearchPlaces : defaults);
}
