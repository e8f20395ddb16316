// libFuzzer target of the map file reader: any bytes either read as a map or give a reason,
// and a map that reads writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "startmodule/map_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trmx2019.map"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QString error;
    const std::optional<launcher::MapFile> map = launcher::ReadMapFile(path, &error);
    if (!map) {
        if (error.isEmpty())
            std::abort();  // a refusal always says why
        return 0;
    }
    const QString copy = dir.filePath(QStringLiteral("copy.map"));
    if (launcher::WriteMapFile(copy, *map)) {
        const std::optional<launcher::MapFile> again = launcher::ReadMapFile(copy, &error);
        if (!again || again->inputs != map->inputs || again->outputs != map->outputs ||
            again->form != map->form)
            std::abort();
    }
    return 0;
}
