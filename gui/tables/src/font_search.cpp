// The fonts the font row editor offers.
#include "tables/font_search.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRawFont>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <set>

namespace norvane::tables {

namespace {

// Collects the font names on offer: SHX files by file name, TrueType files by file and family
// name. The SHX search goes through the CAD, drawing and program folders in that order and keeps
// the first spelling of a name it meets. For TrueType, FontconfigFontFolders can supply the
// folders, ListTrueTypeFontFiles reads the files into two parallel lists, and TrueTypeEntries
// turns those into display texts.
void addShxNames(const QString& folder, QStringList& names, std::set<QString>& seen)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList files =
        dir.entryList({QStringLiteral("*.shx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        if (!name.endsWith(QStringLiteral(".shx"), Qt::CaseInsensitive))
            continue;
        // The set holds lower-case names across all folders: after "Romans.SHX" a later
        // "romans.shx" is left out.
        if (seen.insert(name.toLower()).second)
            names << name;
    }
}

}  // namespace

QString CadProgramFolder(const QString& cadProgramPath)
{
    // Cuts off arguments after the program: "/opt/cad/cad -b" gives the folder "/opt/cad".
    // Trimming comes first, since a leading blank would make the first section empty.
    const QString path = cadProgramPath.trimmed().section(u' ', 0, 0);
    if (path.isEmpty())
        return QString();
    return QFileInfo(path).absolutePath();
}

QStringList FindShxFonts(const ShxSearchPlaces& places)
{
    QStringList names;
    std::set<QString> seen;
    auto installation = [&](const QString& folder) {
        // An empty folder would turn into the relative path "Fonts" and search the working
        // directory.
        if (folder.isEmpty())
            return;
        addShxNames(QDir(folder).filePath(QStringLiteral("Fonts")), names, seen);
        addShxNames(QDir(folder).filePath(QStringLiteral("Support")), names, seen);
    };
    for (const QString& folder : places.cadFolders)
        installation(folder);
    for (const QString& folder : places.drawingFolders)
        addShxNames(folder, names, seen);
    installation(places.programFolder);
    return names;
}

QStringList FontconfigFontFolders(const QString& configFile)
{
    QStringList folders;
    QFile file(configFile);
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        // A parse error also ends this loop, and the folders read up to then are kept. If the file
        // cannot be opened, the standard folders remain.
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"dir")
                continue;
            const bool xdg = xml.attributes().value(QStringLiteral("prefix")) == u"xdg";
            QString dir = xml.readElementText().trimmed();
            if (dir.startsWith(u'~'))
                dir = QDir::homePath() + dir.mid(1);
            else if (xdg)
                dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(dir);
            folders << dir;
        }
    }
    folders << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    QStringList existing;
    for (const QString& folder : std::as_const(folders)) {
        const QString clean = QDir::cleanPath(folder);
        // Paths are compared after cleaning, so "/a/fonts/" and "/a/fonts" count as one folder.
        if (QFileInfo(clean).isDir() && !existing.contains(clean))
            existing << clean;
    }
    return existing;
}

void ListTrueTypeFontFiles(const QStringList& folders, QStringList& fileNames, QStringList& familyNames)
{
    // Both lists start with two empty entries, so the first font found has index 2.
    // TrueTypeEntries passes over them because their family is empty.
    fileNames = {QString(), QString()};
    familyNames = {QString(), QString()};
    std::set<QString> listed;
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        QStringList paths;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive))
                paths << path;
        }
        paths.sort();
        for (const QString& path : std::as_const(paths)) {
            // The canonical path resolves links, so a file reached through two folders is listed
            // once.
            if (!listed.insert(QFileInfo(path).canonicalFilePath()).second)
                continue;
            const QRawFont font(path, 12);
            fileNames << QFileInfo(path).fileName();
            // A file that does not load still gets an empty family, which keeps both lists equally
            // long.
            familyNames << (font.isValid() ? font.familyName().trimmed() : QString());
        }
    }
}

QStringList TrueTypeEntries(const QStringList& fileNames, const QStringList& familyNames, QStringList* fileOfEntry)
{
    QStringList entries;
    for (qsizetype i = 0; i < fileNames.size() && i < familyNames.size(); ++i) {
        const QString family = familyNames[i].trimmed();
        if (family.isEmpty() || !fileNames[i].toLower().contains(QStringLiteral(".ttf")))
            continue;
        const QString entry = family + QStringLiteral(" (") + fileNames[i] + u')';
        if (entry.size() <= 6 || entry.contains(u'@'))
            continue;
        entries << entry;
        // Appended in step with entries; the caller's list is not cleared first.
        if (fileOfEntry)
            *fileOfEntry << fileNames[i];
    }
    return entries;
}

bool IsTrueTypeToShxExchange(const QString& oldFont, const QString& newFont)
{
    // Any new name without ".ttf" counts as SHX, even one without an extension.
    return oldFont.toLower().contains(QStringLiteral(".ttf")) && !newFont.toLower().contains(QStringLiteral(".ttf"));
}

}  // namespace norvane::tables
