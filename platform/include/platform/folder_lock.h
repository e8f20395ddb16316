#pragma once
// Folders a process works in for one run, locked while it lives, so that a later run can tell a
// folder left by a run that ended without removing it (a killed process) from one in use.
// The lock is an advisory lock on the folder itself; the system drops it when the process ends.
#include <QString>

namespace platform {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;

    // Locks the folder (not through a symbolic link); false when it cannot be opened or another
    // process holds its lock.
    bool lock(const QString& folder);
    bool locked() const { return m_fd >= 0; }
    void unlock();

private:
    int m_fd = -1;
};

// Creates a new folder parent/prefix + six random characters, owner-only, and locks it before
// any other process can see it under that name. Empty when it cannot be created.
QString createLockedFolder(const QString& parent, const QString& prefix, FolderLock& lock);

// Removes every folder parent/prefix* that no process holds locked (not following links).
// Returns how many were removed.
int removeUnlockedFolders(const QString& parent, const QString& prefix);

}  // namespace platform
