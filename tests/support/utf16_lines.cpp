// Test helpers for the program's UTF-16 text files.
#include "utf16_lines.h"

#include <QFile>

namespace testfiles {

QByteArray utf16File(const QStringList& lines)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& line : lines) {
        const QString withEnd = line + QStringLiteral("\r\n");
        // size() counts 16-bit units, hence the doubling: "ab" with its CR LF adds 8 bytes after
        // the two-byte mark.
        bytes.append(reinterpret_cast<const char*>(withEnd.utf16()), withEnd.size() * 2);
    }
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeUtf16File(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(utf16File(lines));
}

}  // namespace testfiles
