/*
 * Cuts paths at the platform separator and checks the disk for a path or wildcard pattern, reusing
 * the same cuts.
 */
#include "util/path_helpers.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

qsizetype lastSeparator(const QString& path)
{
    return path.lastIndexOf(platform::kSeparator);
}

}  // namespace

bool CheckFileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString name = GetPathFileName(path);
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const qsizetype sep = lastSeparator(path);
        // Keeping the separator makes "/x*" search the root "/" instead of an empty path; a bare
        // "x*" searches the current folder.
        const QString folder = sep < 0 ? QStringLiteral(".") : path.left(sep + 1);
        const QDir dir(folder);
        return !dir.entryList({name}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot)
                    .isEmpty();
    }
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is missing counts only through isSymLink().
    return info.exists() || info.isSymLink();
}

QString GetPathExtension(const QString& path)
{
    return platform::extensionOf(path).mid(1);  // without its dot
}

QString GetPathFileName(const QString& path)
{
    return platform::fileNameOf(path);
}

QString GetPathBaseName(const QString& path)
{
    return platform::baseNameOf(path);
}

QString GetPathFolder(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    // For "/x" this gives an empty text, not "/".
    return sep < 0 ? path : path.left(sep);
}
