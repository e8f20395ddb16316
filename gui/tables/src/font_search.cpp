#include "tables/font_search.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRawFont>

#include <set>

namespace norvane::tables {

namespace {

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
        if (seen.insert(name.toLower()).second)
            names << name;
    }
}

}  // namespace

QString CadProgramFolder(const QString& cadProgramPath)
{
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

void ListTrueTypeFontFiles(const QStringList& folders, QStringList& fileNames, QStringList& familyNames)
{
    fileNames = {QString(), QString()};
    familyNames = {QString(), QString()};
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
            const QRawFont font(path, 12);
            fileNames << QFileInfo(path).fileName();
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
        if (fileOfEntry)
            *fileOfEntry << fileNames[i];
    }
    return entries;
}

bool IsTrueTypeToShxExchange(const QString& oldFont, const QString& newFont)
{
    return oldFont.toLower().contains(QStringLiteral(".ttf")) && !newFont.toLower().contains(QStringLiteral(".ttf"));
}

}  // namespace norvane::tables
