#pragma once
// Whether two paths name one file, decided by the file system rather than by their spelling:
// "in/./a.dxf", "in//a.dxf", "out/../in/a.dxf" and a folder reached through a symbolic link all
// name "in/a.dxf".
#include <QSet>
#include <QString>

#include <utility>

namespace platform {

// The absolute path with the symbolic links, "." and ".." of its longest existing leading part
// resolved by the file system; the part that does not exist yet is cleaned and appended.
QString resolvedPath(const QString& path);

// True when both paths name the same file or folder: the same device and inode when both
// exist, else the same resolved path. Empty paths name nothing.
bool sameFile(const QString& a, const QString& b);

// A set of files by identity: whether a path names one of them is found without walking the set.
class FileSet {
public:
    void insert(const QString& path);
    // True when the path names a file of the set (same device and inode, or same resolved path).
    bool contains(const QString& path) const;

private:
    QSet<std::pair<quint64, quint64>> m_ids;  // device and inode of the files that exist
    QSet<QString> m_resolved;
};

}  // namespace platform
