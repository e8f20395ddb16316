/*
 * Detects a new, rewritten or removed marker file by comparing a fresh stat() with the snapshot
 * that accept() last stored.
 */
#include "cancel_watch.h"

#include "drawing_conversion.h"

#include "platform/paths.h"

#include <QFile>

#include <sys/stat.h>

namespace relay {

bool CancelWatch::State::operator==(const State& o) const
{
    return exists == o.exists && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

CancelWatch::CancelWatch(const QString& workFolder)
    : m_path(QFile::encodeName(platform::joinPath(workFolder, QString::fromUtf16(kCancelMarkerName))))
{
    // A marker already there at the start becomes the baseline and does not count as a change.
    accept();
}

CancelWatch::State CancelWatch::now() const
{
    State state;
    struct stat info{};
    // On failure the defaults stay, so two missing markers compare equal.
    if (::stat(m_path.constData(), &info) == 0) {
        state.exists = true;
        state.inode = info.st_ino;
        state.size = info.st_size;
        state.modified = info.st_mtim;
    }
    return state;
}

bool CancelWatch::changed() const { return !(now() == m_accepted); }

void CancelWatch::accept() { m_accepted = now(); }

}  // namespace relay
