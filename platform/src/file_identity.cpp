#include "platform/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

namespace {

bool statOf(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

QString resolvedPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Walk up until a leading part exists; ".." after a folder that is missing can only be
    // cleaned, as the file system has nothing to resolve there.
    QString head = absolute;
    QString rest;
    while (true) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(absolute);
        const QString name = head.mid(slash + 1);
        if (!name.isEmpty())
            rest = rest.isEmpty() ? name : name + u'/' + rest;
        head = head.left(slash);
    }
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {};
    struct stat sb {};
    if (statOf(a, sa) && statOf(b, sb))
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

void FileSet::insert(const QString& path)
{
    if (path.isEmpty())
        return;
    struct stat st {};
    if (statOf(path, st))
        m_ids.insert({quint64(st.st_dev), quint64(st.st_ino)});
    m_resolved.insert(resolvedPath(path));
}

bool FileSet::contains(const QString& path) const
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (statOf(path, st) && m_ids.contains({quint64(st.st_dev), quint64(st.st_ino)}))
        return true;
    return m_resolved.contains(resolvedPath(path));
}

}  // namespace platform
