#pragma once
// The folder of one conversion run, "norvane-run-" and six characters below the temp folder: the
// map, the file lists, the option file, the translation counter, the cancel marker and the
// worker folders of the run live there, so runs of one user never read each other's files and a
// cancel reaches only the run whose folder it was written into. The folder stays locked while
// its run lives; folders that no run holds any more (a killed program's) are removed when the
// next run starts.
#include "platform/folder_lock.h"

#include <QString>

namespace launcher {

inline constexpr char16_t kRunFolderPrefix[] = u"norvane-run-";
inline constexpr char16_t kWorkerFolderPrefix[] = u"norvane-worker-";

class RunFolder {
public:
    // Removes the folders of earlier runs no process holds, then makes and locks this run's.
    explicit RunFolder(const QString& tempFolder);
    bool valid() const { return !m_path.isEmpty(); }
    // With a trailing separator.
    const QString& path() const { return m_path; }
    // Copies the work files the run leaves for the readers after it (the map, the lists, the
    // reports, the script list...) into the temp folder; the cancel marker, which belongs to this
    // run alone, and the library's option file, which may hold passwords, are not copied.
    void publish(const QString& tempFolder) const;

private:
    platform::FolderLock m_lock;
    QString m_path;
};

// Removes the run and worker folders below tempFolder that no process holds locked.
void RemoveLeftRunFolders(const QString& tempFolder);

}  // namespace launcher
