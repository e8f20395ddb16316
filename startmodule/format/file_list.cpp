// Reads the file lists "dateien.xwi" / "dateien.xwo" the start module gets for a pass.
#include "startmodule/file_list.h"

#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/textfile.h"

namespace launcher {

bool ReadFileList(const QString& path, QString& outputFolder, QStringList& inputs)
{
    outputFolder.clear();
    inputs.clear();
    platform::TextFileReader reader;
    if (!reader.open(path, platform::TextEncoding::Utf16LE))
        return false;

    // Header: up to the first entry's tag line.
    QString line;
    long long count = 0;
    bool atEntries = false;
    while (reader.readLine(line)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringView(kFileListEntryTag))) {
            atEntries = true;
            break;
        }
        if (trimmed == u"; Zielverzeichnis") {
            if (!reader.readLine(line))
                break;
            outputFolder = line.trimmed();
        } else if (trimmed == u"; Dateianzahl") {
            if (!reader.readLine(line))
                break;
            count = platform::textToInt(line.trimmed());  // the leading number; 0 when none
        }
    }
    if (!atEntries || count <= 0)
        return false;

    // Entries: folder, name and size lines, then the next entry's tag line. The entries end
    // where no tag line follows: the ";" lines after them are never taken for an entry. The
    // list grows only with lines the file holds, whatever count it announces.
    QString folder, name, size;
    while (reader.readLine(folder) && reader.readLine(name) && reader.readLine(size)) {
        inputs.append(folder.trimmed() + platform::kSeparator + name.trimmed());
        if (inputs.size() == count || !reader.readLine(line) || !line.trimmed().startsWith(QStringView(kFileListEntryTag)))
            break;
    }
    if (inputs.size() != count) {
        inputs.clear();
        return false;
    }
    return true;
}

}  // namespace launcher
