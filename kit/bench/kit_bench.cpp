// kit-bench: reads drawings N times and writes them N times, printing MB/s for each and the
// peak memory. With --save-to DIR each drawing read is saved there (same name) for outside
// checks; --version CODE saves in that kit version code (9..33), --dwg asks for DWG output,
// --binary writes binary DXF. Exits non-zero when a drawing fails to read or save.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "kit/database.h"
#include "kit/dwg/write_database.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: kit-bench [-n N] [--save-to DIR [--version CODE] [--dxf|--dwg] [--binary]] FILE...\n");
}

long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int n = 5;
    QString saveTo;
    int versionCode = 0;  // 0: the version read
    kit::SaveType saveType = kit::SaveType::DXF;
    kit::SaveOptions saveOptions;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("-n") || a == QLatin1String("--repeat")) && i + 1 < args.size()) {
            bool ok = false;
            n = args[++i].toInt(&ok);
            if (!ok || n < 1) {
                usage();
                return 2;
            }
        } else if (a == QLatin1String("--save-to") && i + 1 < args.size()) {
            saveTo = args[++i];
        } else if (a == QLatin1String("--version") && i + 1 < args.size()) {
            bool ok = false;
            versionCode = args[++i].toInt(&ok);
            if (!ok) {
                usage();
                return 2;
            }
        } else if (a == QLatin1String("--dxf")) {
            saveType = kit::SaveType::DXF;
        } else if (a == QLatin1String("--dwg")) {
            saveType = kit::SaveType::DWG;
        } else if (a == QLatin1String("--binary")) {
            saveOptions.binary = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            usage();
            return 2;
        } else {
            files << a;
        }
    }
    if (files.isEmpty()) {
        usage();
        return 2;
    }
    if (!saveTo.isEmpty() && !QDir().mkpath(saveTo)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(saveTo));
        return 1;
    }
    int failures = 0;
    for (const QString& file : files) {
        const double mb = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
        try {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<kit::Database> db;
            for (int i = 0; i < n; ++i)
                db = kit::Database::readDrawing(file);
            const double readSec = double(t.nsecsElapsed()) / 1e9;
            std::string out;
            t.restart();
            for (int i = 0; i < n; ++i) {
                out.clear();
                db->writeDxf(out);
            }
            const double writeSec = double(t.nsecsElapsed()) / 1e9;
            const double outMb = double(out.size()) / (1024.0 * 1024.0);
            std::printf("%s: %s, %.2f MB\n", qPrintable(QFileInfo(file).fileName()),
                        qPrintable(kit::versionName(db->version())), mb);
            std::printf("  read : %d x in %.3f s = %.1f MB/s (%.1f ms each)\n", n, readSec,
                        mb * n / readSec, readSec * 1000.0 / n);
            std::printf("  write: %d x in %.3f s = %.1f MB/s (%.1f ms each, %.2f MB written)\n", n, writeSec,
                        outMb * n / writeSec, writeSec * 1000.0 / n, outMb);
            if (!saveTo.isEmpty()) {
                const QString suffix = saveType == kit::SaveType::DWG ? QStringLiteral(".dwg") : QStringLiteral(".dxf");
                const QString target = QDir(saveTo).filePath(QFileInfo(file).completeBaseName() + suffix);
                const kit::Version version = versionCode ? kit::Version(versionCode) : db->version();
                t.restart();
                for (int i = 0; i < n; ++i)
                    db->save(target, saveType, version, saveOptions);
                const double saveSec = double(t.nsecsElapsed()) / 1e9;
                const double savedMb = double(QFileInfo(target).size()) / (1024.0 * 1024.0);
                // Speed against the input's size (comparable with the read) and the file's.
                std::printf("  saved: %s, %d x in %.3f s = %.1f MB/s of input, %.1f MB/s written (%.1f ms each, %.2f MB)\n",
                            qPrintable(target), n, saveSec, mb * n / saveSec, savedMb * n / saveSec,
                            saveSec * 1000.0 / n, savedMb);
                if (saveType == kit::SaveType::DWG && kit::dwg::canWriteDwg(version)) {
                    // The DWG encoding alone, in memory (the save above also commits the file to disk).
                    t.restart();
                    for (int i = 0; i < n; ++i)
                        kit::dwg::writeDatabase(*db, version);
                    const double encodeSec = double(t.nsecsElapsed()) / 1e9;
                    std::printf("  dwg  : %d x in %.3f s = %.1f MB/s of input (%.1f ms each, in memory)\n", n, encodeSec,
                                mb * n / encodeSec, encodeSec * 1000.0 / n);
                }
            }
        } catch (const kit::Error& e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(e.description()));
            ++failures;
        }
    }
    std::printf("peak memory: %.1f MB\n", double(peakKilobytes()) / 1024.0);
    return failures == 0 ? 0 : 1;
}
