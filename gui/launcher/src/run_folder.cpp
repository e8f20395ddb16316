// The locked folder of one conversion run and the copying of its lasting work files.
#include "launcher/run_folder.h"

#include "launcher/cancel_marker.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace launcher {

namespace {

// The library's option file of a run: it may carry passwords and is never copied out.
constexpr char16_t kLibraryOptionFileName[] = u"ZelTempOpt.op4";

bool copyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // A new file renamed over the target: a link there is replaced, never written through.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    char buffer[65536];
    for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;)
        if (target.write(buffer, n) != n)
            return false;
    return target.commit();
}

}  // namespace

RunFolder::RunFolder(const QString& tempFolder)
{
    RemoveLeftRunFolders(tempFolder);
    const QString made = platform::createLockedFolder(tempFolder, QString::fromUtf16(kRunFolderPrefix), m_lock);
    if (!made.isEmpty())
        m_path = platform::withTrailingSeparator(made);
}

void RunFolder::publish(const QString& tempFolder) const
{
    if (!valid())
        return;
    const QDir run(m_path);
    const QString target = platform::withTrailingSeparator(tempFolder);
    for (const QString& name : run.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (name == QStringView(kCancelMarkerName) || name == QStringView(kLibraryOptionFileName))
            continue;
        copyReplacing(m_path + name, target + name);
    }
}

void RemoveLeftRunFolders(const QString& tempFolder)
{
    if (tempFolder.isEmpty())
        return;
    platform::removeUnlockedFolders(tempFolder, QString::fromUtf16(kRunFolderPrefix));
    platform::removeUnlockedFolders(tempFolder, QString::fromUtf16(kWorkerFolderPrefix));
}

}  // namespace launcher
