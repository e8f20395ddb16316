// ZelmTRMworker MAP WORKFOLDER: one conversion worker of the start module. It loads the
// conversion library of its own folder once, reads the map file, and converts the drawings the
// module names on its standard input (a local socket, worker_channel.h) one at a time with
// WORKFOLDER as the library's work folder, answering each with the drawing's record: its
// outcome, the pass files it wrote and what the process printed meanwhile. It ends at the end
// of the channel.
#include "conversion_library.h"
#include "converted_list.h"
#include "drawing_conversion.h"
#include "host_scopes.h"
#include "pass_files.h"
#include "worker_channel.h"

#include "launcher/map_file.h"
#include "platform/paths.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kChannel = STDIN_FILENO;

// Everything the process prints goes to one file of its folder, appended; the module gets the
// text printed for each drawing with the drawing's record.
class OutputFile {
public:
    bool open(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        return m_fd >= 0;
    }
    // What was printed since the last call.
    QByteArray take()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        QByteArray text;
        char bytes[65536];
        off_t offset = 0;
        for (ssize_t n; (n = ::pread(m_fd, bytes, sizeof bytes, offset)) > 0; offset += n)
            text.append(bytes, n);
        if (::ftruncate(m_fd, 0) != 0)
            return text;
        return text;
    }

private:
    int m_fd = -1;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ZelmTRMworker MAP WORKFOLDER (started by the start module)\n");
        return 2;
    }
    const QString mapPath = QFile::decodeName(argv[1]);
    const QString work = platform::withTrailingSeparator(QFile::decodeName(argv[2]));
    OutputFile output;
    if (!output.open(work + QString::fromUtf16(relay::kWorkerOutputName))) {
        std::fprintf(stderr, "ZelmTRMworker: cannot write into %s\n", argv[2]);
        return 3;
    }

    const relay::ApplicationScope application;
    const relay::OffscreenWarningFilter quiet(relay::headless());
    QString error;
    const std::optional<launcher::MapFile> map = launcher::ReadMapFile(mapPath, &error);
    if (!map) {
        std::fprintf(stderr, "ZelmTRMworker: %s\n", error.toLocal8Bit().constData());
        return 3;
    }
    const relay::ConversionLibrary* library = relay::conversionLibrary(&error);
    if (!library) {
        std::fprintf(stderr, "ZelmTRMworker: %s\n", error.toLocal8Bit().constData());
        return 3;
    }
    relay::DrawingConversion conversion(*map, *library, work);
    relay::ConvertedList list(work + QString::fromUtf16(relay::kConvertedListName));

    while (const std::optional<QByteArray> frame = relay::receiveFrame(kChannel)) {
        const std::optional<qint32> index = relay::decodeIndex(*frame);
        if (!index || *index < 0 || *index >= map->inputs.size())
            return 4;
        relay::clearPassFiles(work);
        list.clear();
        relay::DrawingRecord record;
        record.index = *index;
        QHash<QString, QString> renamed;
        record.saved = conversion.convert(*index, list, renamed, record.reason);
        if (record.saved.isEmpty())
            relay::writeCancelMarker(work);
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            record.renamed.append({it.key(), it.value()});
        relay::collectPassFiles(work, record);
        record.output = output.take();
        if (!relay::sendFrame(kChannel, relay::encodeRecord(record)))
            return 5;
    }
    return 0;
}
