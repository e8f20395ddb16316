// relay-bench [-n COUNT] [-j PROCESSES] [--drawing FILE]: converts COUNT copies (1000) of a small
// drawing (the example plan-r12.dxf unless FILE is given) into R2000 DXF through the start
// module, once with one process and once with PROCESSES worker processes (the number of
// cores), and prints drawings per second for each. The profile, the configuration and every
// file of the runs live in a private temporary folder.
#include "startmodule/start_module.h"

#include "startmodule/map_file.h"
#include "platform/profile.h"
#include "platform/textfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#ifndef RELAY_BENCH_DRAWING
#define RELAY_BENCH_DRAWING ""
#endif

namespace {

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

QString programFolder() { return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath(); }

// The GUI's default option file with the target switched to R2000 DXF.
bool writeOptions(const QString& path)
{
    bool ok = false;
    QStringList lines = platform::readTextLines(programFolder() + QStringLiteral("/default.opt"), &ok);
    if (!ok)
        return false;
    const std::pair<const char*, const char*> values[] = {
        {"[2010-g_bDWG]", "0"}, {"[2010-g_b2010]", "0"}, {"[2010-g_b2013]", "0"}, {"[2010-g_b2000_2002]", "1"}};
    for (const auto& [key, value] : values) {
        const qsizetype i = lines.indexOf(QLatin1StringView(key));
        if (i < 0 || i + 1 >= lines.size())
            return false;
        lines[i + 1] = QLatin1StringView(value);
    }
    return platform::writeTextLines(path, lines, platform::TextWriteMode::Utf16LE, true);
}

struct Run {
    double seconds = 0;
    int converted = 0;
};

// One call of the module with the map; its per-drawing lines go into a file, not the terminal.
Run convert(const QString& map, const QString& log)
{
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
    QElapsedTimer timer;
    timer.start();
    ZelDwgRelayStartConversionODA(reinterpret_cast<const char16_t*>(map.utf16()), u"relay-bench", 1, 0);
    Run run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::vector<unsigned char> outcomes(std::size_t(ZelDwgRelayLastOutcomes(nullptr, 0)));
    ZelDwgRelayLastOutcomes(outcomes.data(), int(outcomes.size()));
    for (unsigned char outcome : outcomes)
        run.converted += outcome;
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = 1000;
    int processes = usableCores();
    QString drawing = QStringLiteral(RELAY_BENCH_DRAWING);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc)
            processes = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--drawing") == 0 && i + 1 < argc)
            drawing = QFile::decodeName(argv[++i]);
        else {
            std::fprintf(stderr, "usage: relay-bench [-n COUNT] [-j PROCESSES] [--drawing FILE]\n");
            return 2;
        }
    }
    if (count < 1 || processes < 1 || !QFileInfo(drawing).isFile()) {
        std::fprintf(stderr, "relay-bench: needs a count and a process count from 1 up and a drawing (%s)\n",
                     drawing.toLocal8Bit().constData());
        return 2;
    }

    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
    const QString temp = root.filePath(QStringLiteral("temp")) + u'/';
    const QString in = root.filePath(QStringLiteral("in")) + u'/';
    QDir().mkpath(temp);
    QDir().mkpath(in);
    if (!writeOptions(temp + QStringLiteral("rv-temp.opt"))) {
        std::fprintf(stderr, "relay-bench: no default.opt in %s\n", programFolder().toLocal8Bit().constData());
        return 1;
    }
    QStringList inputs;
    for (int i = 0; i < count; ++i) {
        inputs.append(in + QStringLiteral("drawing-%1.dxf").arg(i, 5, 10, QLatin1Char('0')));
        if (!QFile::copy(drawing, inputs.last()))
            return 1;
    }
    std::printf("%d copies of %s (%lld bytes), converted into R2000 DXF\n", count,
                drawing.toLocal8Bit().constData(), static_cast<long long>(QFileInfo(drawing).size()));

    double single = 0;
    for (const int workers : {1, processes}) {
        const QString out = root.filePath(QStringLiteral("out-%1").arg(workers)) + u'/';
        QDir().mkpath(out);
        QStringList outputs;
        for (const QString& input : inputs)
            outputs.append(out + QFileInfo(input).fileName());
        const launcher::MapFile map =
            launcher::ConversionMap(temp + QStringLiteral("dateien.xwi"), temp + QStringLiteral("rv-temp.opt"), 1,
                                    2000, 14, out, temp, temp, programFolder(), false, true, inputs, outputs);
        const QString mapPath = launcher::MapFilePath(temp);
        if (!launcher::WriteMapFile(mapPath, map))
            return 1;
        platform::ProfileStore().writeString(QStringLiteral("Settings"), QStringLiteral("ConversionProcesses"),
                                             QString::number(workers));
        const Run run = convert(mapPath, root.filePath(QStringLiteral("log-%1.txt").arg(workers)));
        const double rate = run.seconds > 0 ? count / run.seconds : 0;
        if (workers == 1)
            single = rate;
        std::printf("%3d process%s %6.2f s  %8.1f drawings/s  %d of %d converted%s\n", workers,
                    workers == 1 ? ": " : "es:", run.seconds, rate, run.converted, count,
                    workers > 1 && single > 0 ? QStringLiteral("  (%1x one process)").arg(rate / single, 0, 'f', 2)
                                                    .toLocal8Bit().constData()
                                              : "");
        std::fflush(stdout);
    }
    return 0;
}
