// The line form the table files share (*.tab, *.asc, *.fon): UTF-16 text, the comment lines ";List
// : <name>" and ";", then one row a line.
#include "tables/table_file_lines.h"

#include "helpers/gui_helpers.h"
#include "helpers/text_files.h"

namespace norvane::tables {

bool ReadTableFileLines(const QString& path, const std::function<bool(const QString& line)>& take)
{
    CUnicodeLineReader reader;
    reader.Open(path);
    if (!reader.m_iOpen)
        return false;
    QString line;
    while (reader.ReadLine(line))
        if (!take(line))
            break;
    reader.Close();
    return true;
}

bool WriteTableFile(const QString& path, const QStringList& rows)
{
    auto file = CreateUnicodeTextFile(path);
    if (!file)
        return false;
    bool ok = file->write(QStringLiteral(";List : ") + GetFileNameWithExtension(path) + QStringLiteral("\n;\n"));
    for (const QString& row : rows)
        ok = file->write(row + u'\n') && ok;
    return file->close() && ok;
}

}  // namespace norvane::tables
