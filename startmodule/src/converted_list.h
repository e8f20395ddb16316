#pragma once
// The library's list of converted drawings (work folder + "ZelmTempScriptInput.txt"): groups
// of three lines, the saved path, "DXF" or "DWG", and the target version. The library appends a
// group for each drawing it saves; this reader hands out the groups added since the last look,
// reading only the bytes added.
#include <QHash>
#include <QString>
#include <QStringList>

namespace relay {

inline constexpr char16_t kConvertedListName[] = u"ZelmTempScriptInput.txt";

class ConvertedList {
public:
    explicit ConvertedList(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }
    // Starts a run with an empty list: scripts are written for this run's drawings only.
    void clear();
    // The saved paths of the groups added since the last call.
    QStringList takeNewPaths();
    // Replaces saved paths in the list (drawings the module renamed), in one rewrite.
    bool replacePaths(const QHash<QString, QString>& renamed);

private:
    QString m_path;
    qint64 m_offset = 0;  // bytes already read
    QString m_partial;    // the start of a line not yet ended
    int m_lineInGroup = 0;
};

}  // namespace relay
