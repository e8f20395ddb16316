// Developer benchmark of the rendering device: reads a drawing, renders its model space to an
// image of a paper size at a resolution, writes the image as a 24-bit PNG through FreeImage (as
// the raster export does), and prints the times.
//
//   render-bench [-n RUNS] [--dpi 300] [--paper A3] [--portrait] [--layout NAME]
//                [--window X0,Y0,X1,Y1] [--out FILE.png] DRAWING
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

#include "kit/database.h"
#include "kit/render/raster_file.h"
#include "kit/render/render.h"

namespace {

// Sizes in millimetres with the long side first; main swaps the two for portrait.
struct Paper {
    const char* name;
    double longMm, shortMm;
};
constexpr Paper kPapers[] = {{"A0", 1188, 840}, {"A1", 840, 594}, {"A2", 594, 420},
                             {"A3", 420, 297},  {"A4", 297, 210}, {"A5", 210, 148}};

// Returns the exit status for a bad command line, 2, so that main can return it directly; a kit
// error ends with 1.
int usage()
{
    std::fprintf(stderr, "usage: render-bench [-n RUNS] [--dpi DPI] [--paper A0..A5] [--portrait] [--layout NAME]\n"
                         "                    [--window X0,Y0,X1,Y1] [--out FILE.png] DRAWING\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is built, which picks its platform plugin then.
    // Offscreen lets the benchmark run without a display, and a value already in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int runs = 3;
    double dpi = 300;
    QString paper = QStringLiteral("A3"), out, drawing;
    bool landscape = true;
    kit::render::RenderOptions options;
    options.marginFraction = 0.02;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Text that is no number converts to 0 and is raised to 1, so there is always at least one
        // run. An option that needs a value but stands last fails its own test here and ends in
        // the usage message through the '-' check below.
        if (a == QLatin1String("-n") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--dpi") && i + 1 < args.size())
            dpi = args[++i].toDouble();
        else if (a == QLatin1String("--paper") && i + 1 < args.size())
            paper = args[++i];
        else if (a == QLatin1String("--portrait"))
            landscape = false;
        else if (a == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (a == QLatin1String("--layout") && i + 1 < args.size())
            options.modelSpace = false, options.layoutName = args[++i];
        else if (a == QLatin1String("--window") && i + 1 < args.size()) {
            // The value is consumed here, so a window beginning with a minus sign, such as
            // -10,0,50,40, is not mistaken for an option. Parts that are not numbers count as 0.
            const QStringList v = args[++i].split(u',');
            if (v.size() != 4)
                return usage();
            kit::Extents3d w;
            w.addPoint({v[0].toDouble(), v[1].toDouble(), 0});
            w.addPoint({v[2].toDouble(), v[3].toDouble(), 0});
            options.window = w;
        }
        else if (a.startsWith(u'-'))
            return usage();
        else
            drawing = a;
    }
    const Paper* p = nullptr;
    for (const Paper& c : kPapers)
        if (paper.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            p = &c;
    // Written as !(dpi > 0) so that NaN is refused along with negative values and the 0 that
    // unreadable text gives. An unknown paper name leaves p null.
    if (drawing.isEmpty() || !p || !(dpi > 0))
        return usage();
    const double wMm = landscape ? p->longMm : p->shortMm, hMm = landscape ? p->shortMm : p->longMm;
    // Millimetres to inches to pixels, rounded to the nearest: A3 landscape at 300 dpi is 4960.6
    // by 3507.9, giving 4961 x 3508.
    const QSize size(int(wMm / 25.4 * dpi + 0.5), int(hMm / 25.4 * dpi + 0.5));
    try {
        QElapsedTimer t;
        t.start();
        // The drawing is read once and timed apart; the runs share the database, and their totals
        // leave the reading out.
        auto db = kit::readDrawing(drawing);
        const double readMs = t.nsecsElapsed() / 1e6;
        std::printf("%s: read %.1f ms; %s %s at %.0f dpi = %d x %d pixels\n", qPrintable(drawing), readMs, p->name,
                    landscape ? "landscape" : "portrait", dpi, size.width(), size.height());
        // Starts above any real time, so the first run always replaces both values.
        double best = 1e300, bestPng = 1e300;
        for (int r = 0; r < runs; ++r) {
            t.restart();
            kit::render::RenderReport report;
            const QImage img = kit::render::renderToImage(*db, size, dpi, options, &report);
            const double renderMs = t.nsecsElapsed() / 1e6;
            // Restarted so that the PNG time covers encoding and writing the file but not the
            // rendering.
            t.restart();
            const QString file = out.isEmpty() ? QDir::temp().filePath(QStringLiteral("render-bench.png")) : out;
            kit::render::writeRasterFile(img, file, kit::render::RasterFormat::Png, 24);
            const double pngMs = t.nsecsElapsed() / 1e6;
            // The two minima are kept separately and may come from different runs. With runs of
            // 100 + 50 ms and 90 + 60 ms the last line reports 90 + 50 = 140 ms, less than either
            // run's total of 150.
            best = std::min(best, renderMs);
            bestPng = std::min(bestPng, pngMs);
            std::printf("  run %d: render %.1f ms (%d drawn, %d skipped, %d failed), PNG %.1f ms (%lld bytes), total %.1f ms\n",
                        r + 1, renderMs, report.drawn, report.skipped, report.failed, pngMs,
                        (long long)QFileInfo(file).size(), renderMs + pngMs);
            // Only the temporary file is removed, and only after its size has been printed. A file
            // named with --out is rewritten by each run and the last one stays.
            if (out.isEmpty())
                QFile::remove(file);
        }
        std::printf("best: render %.1f ms, PNG %.1f ms, render + PNG %.1f ms\n", best, bestPng, best + bestPng);
    } catch (const kit::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
