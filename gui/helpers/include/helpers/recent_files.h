#pragma once
// The list of recently used files the program keeps in its profile (section "Recent File List",
// entries "File1" to "FileN", the most recent first), as the start-up loads it.
#include <QString>
#include <QStringList>

class RecentFileList {
public:
    explicit RecentFileList(int size = 4) : m_size(size) {}
    // Reads the entries from the profile; empty entries end the list.
    void Load();
    // Puts the file first (an entry of the same path moves up), drops what falls off the end
    // and writes the list back.
    void Add(const QString& path);
    const QStringList& Entries() const { return m_entries; }
    int Size() const { return m_size; }

private:
    void Save() const;
    int m_size;
    QStringList m_entries;
};
