// ZelmTRMworker MAP WORKFOLDER: one conversion worker of the start module. It loads the
// conversion library of its own folder once, reads the map file, and converts (or, for an
// analysis map, analyses) the drawings the module names on its standard input (a local socket,
// worker_channel.h) one at a time with WORKFOLDER as the library's work folder, answering each
// with the drawing's record: its outcome, the files it wrote and what the process printed
// meanwhile. It ends at the end of the channel.
#include "conversion_library.h"
#include "converted_list.h"
#include "drawing_analysis.h"
#include "drawing_conversion.h"
#include "host_scopes.h"
#include "pass_files.h"
#include "worker_channel.h"

#include "startmodule/map_file.h"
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

// Converts the map's input at the record's place; the record gets its outcome and the pass files
// it wrote.
class Converter {
public:
    Converter(const launcher::MapFile& map, const relay::ConversionLibrary& library, const QString& work)
        : m_work(work), m_conversion(map, library, work),
          m_list(work + QString::fromUtf16(relay::kConvertedListName))
    {
    }
    void operator()(relay::DrawingRecord& record)
    {
        relay::clearPassFiles(m_work);
        m_list.clear();
        QHash<QString, QString> renamed;
        record.saved = m_conversion.convert(record.index, m_list, renamed, record.reason, record.cause);
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            record.renamed.append({it.key(), it.value()});
        relay::collectPassFiles(m_work, record);
    }

private:
    QString m_work;
    relay::DrawingConversion m_conversion;
    relay::ConvertedList m_list;
};

// Analyses a drawing; the record gets its outcome and every file it wrote. The files the drawing
// before left are removed first (the folder held no other).
struct Analyser {
    const relay::ConversionLibrary& library;
    QString program;
    QString work;
    QStringList left;
    void operator()(relay::DrawingRecord& record, const QString& drawing)
    {
        for (const QString& name : std::as_const(left))
            QFile::remove(work + name);
        if (relay::analyseDrawing(library, drawing, program, work, record.reason))
            record.saved = drawing;
        left = relay::workerFiles(work);
        relay::collectFiles(work, left, record);
    }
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

    // A worker never shows a window: the pass shows one progress window for all its drawings, and
    // what the library would show in message boxes reaches the module as the drawing's output.
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    // A conversion map names its drawings among its inputs; an analysis map through its entries.
    std::optional<Converter> conversion;
    if (map->form == launcher::MapForm::Conversion) {
        conversion.emplace(*map, *library, work);
    } else if (map->form != launcher::MapForm::Analysis) {
        std::fprintf(stderr, "ZelmTRMworker: the map is neither a conversion nor an analysis\n");
        return 3;
    }
    // An analysis takes every file of the folder for the drawing's: the folder holds none besides.
    if (!conversion && !relay::workerFiles(work).isEmpty()) {
        std::fprintf(stderr, "ZelmTRMworker: %s holds other files; an analysis needs a folder of its own\n", argv[2]);
        return 3;
    }
    Analyser analysis{*library, map->programFolder, work, {}};

    while (const std::optional<QByteArray> frame = relay::receiveFrame(kChannel)) {
        const std::optional<std::pair<qint32, QString>> task = relay::decodeTask(*frame);
        if (!task)
            return 4;
        relay::DrawingRecord record;
        record.index = task->first;
        if (conversion) {
            // Only an input of the map, at its place, is converted.
            if (record.index < 0 || record.index >= map->inputs.size() || map->inputs[record.index] != task->second)
                return 4;
            (*conversion)(record);
        } else {
            analysis(record, task->second);
        }
        record.output = output.take();
        if (!relay::sendFrame(kChannel, relay::encodeRecord(record)))
            return 5;
    }
    return 0;
}
