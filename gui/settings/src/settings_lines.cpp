// A settings file read into memory line by line, and a cursor that reads it the way the settings
// readers walk a file (ReadLine, back to the top).
#include "settings/settings_lines.h"

#include <QFile>

#include "platform/textfile.h"
#include "settings/settings_globals.h"

namespace settings {

bool LoadSettingsLines(const QString& path, QStringList& lines)
{
    lines.clear();
    platform::TextFileReader reader;
    // Settings files are UTF-16: one without a byte-order mark is UTF-16LE, as the library's
    // reader takes it (read as Windows-1252 it would lose every key). A file whose second byte
    // is not zero cannot begin with a UTF-16LE key line; it is read as 8-bit text.
    QFile peek(path);
    QByteArray start;
    if (peek.open(QIODevice::ReadOnly))
        start = peek.read(2);
    const bool eightBit = start.size() == 2 && start.at(1) != '\0';
    if (!reader.open(path, eightBit ? platform::TextEncoding::Windows1252 : platform::TextEncoding::Utf16LE))
        return false;
    QString line;
    while (reader.readLine(line, kMaxLineLength))
        lines.append(line);
    reader.close();
    return true;
}

}  // namespace settings
