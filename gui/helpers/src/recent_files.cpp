// The list of recently used files the program keeps in its profile (section "Recent File List",
// entries "File1" to "FileN", the most recent first), as the start-up loads it.
#include "helpers/recent_files.h"

#include "platform/profile.h"

namespace {
const QString kSection = QStringLiteral("Recent File List");
QString entryName(int n) { return QStringLiteral("File%1").arg(n); }
}  // namespace

void RecentFileList::Load()
{
    m_entries.clear();
    platform::ProfileStore profile;
    for (int n = 1; n <= m_size; ++n) {
        const QString path = profile.readString(kSection, entryName(n));
        if (path.isEmpty())
            break;
        m_entries.append(path);
    }
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_size)
        m_entries.removeLast();
    Save();
}

void RecentFileList::Save() const
{
    platform::ProfileStore profile;
    for (int n = 1; n <= m_size; ++n)
        profile.writeString(kSection, entryName(n), n <= m_entries.size() ? m_entries.at(n - 1) : QString());
}
