// Locked run folders: creation, lock and the removal of folders no run holds any more.
#include "platform/folder_lock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

int lockedFolderFd(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FolderLock::~FolderLock() { unlock(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        unlock();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool FolderLock::lock(const QString& folder)
{
    unlock();
    m_fd = lockedFolderFd(QFile::encodeName(folder));
    return m_fd >= 0;
}

void FolderLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing the last descriptor drops the lock
    m_fd = -1;
}

QString createLockedFolder(const QString& parent, const QString& prefix, FolderLock& lock)
{
    // The folder is made and locked under a name the removal never matches, then renamed: a
    // run that cleans up meanwhile cannot take it for a left one.
    QByteArray draft = QFile::encodeName(QDir(parent).filePath(QStringLiteral(".new-") + prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(draft.data()))
        return QString();
    const QString made = QFile::decodeName(draft);
    if (!lock.lock(made)) {
        ::rmdir(draft.constData());
        return QString();
    }
    const QString suffix = made.right(6);
    const QString path = QDir(parent).filePath(prefix + suffix);
    if (::rename(draft.constData(), QFile::encodeName(path).constData()) != 0) {
        lock.unlock();
        ::rmdir(draft.constData());
        return QString();
    }
    return path;
}

int removeUnlockedFolders(const QString& parent, const QString& prefix)
{
    int removed = 0;
    const QDir dir(parent);
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        FolderLock probe;
        if (!probe.lock(path))
            continue;  // in use by a run, or not ours to open
        // Held locked while it goes, so a run cannot take it up meanwhile.
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

}  // namespace platform
