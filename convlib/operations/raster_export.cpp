#include "operations/raster_export.h"

#include <QImage>
#include <cmath>

#include "drivers/save_rules.h"
#include "job/job.h"
#include "kit/database.h"
#include "kit/render/raster_file.h"
#include "kit/render/render.h"
#include "kit/symboltables.h"

namespace {

constexpr char16_t kTempBitmap[] = u"ZelTempBMP.bmp";
// The largest bitmap made: beyond it the job fails instead of exhausting the memory.
constexpr long long kMaxPixels = 300LL * 1000 * 1000;

// The view of the active viewport ("*Active") of the model space, as a window; empty when the
// drawing has none usable.
std::optional<kit::Extents3d> activeView(const kit::Database& db)
{
    const auto* vp = db.viewportTable()->getAt(QStringLiteral("*Active")).as<kit::ViewportTableRecord>();
    if (!vp)
        return std::nullopt;
    const double h = vp->height(), w = h * vp->aspectRatio();
    if (!(h > 0) || !(w > 0) || !std::isfinite(w))
        return std::nullopt;
    const kit::Point2d c = vp->centerPoint();
    kit::Extents3d win;
    win.addPoint({c.x - w / 2, c.y - h / 2, 0});
    win.addPoint({c.x + w / 2, c.y + h / 2, 0});
    return win;
}

bool modelSpaceIsActive(const kit::Database& db)
{
    const QString tilemode = QStringLiteral("$TILEMODE");
    try {
        return !db.header().has(tilemode) || db.header().getInt(tilemode) != 0;
    } catch (const kit::Error&) {
        return true;
    }
}

// The space and window the switches ask for; a later switch replaces an earlier one.
kit::render::RenderOptions viewOptions(const ZelTheigaConversion& job, const kit::Database& db)
{
    kit::render::RenderOptions o;
    o.modelSpace = modelSpaceIsActive(db);  // the views the device starts with
    bool extents = true;
    if (job.m_b18_model) {
        o.modelSpace = job.m_b18_ext ? modelSpaceIsActive(db) : true;
        extents = job.m_b18_ext;
    }
    if (job.m_b18_layout) {
        o.modelSpace = modelSpaceIsActive(db);
        extents = job.m_b18_ext;
    }
    if (!extents && o.modelSpace)
        o.window = activeView(db);
    // Zoomed to the extents with the factor 1.02: a border of 1 % of the window on each side.
    o.marginFraction = extents ? 0.01 / 1.02 : 0.0;
    return o;
}

// Pixels that differ from the background become grey levels or black.
QImage reduced(const QImage& src, QRgb background, bool grey, ZelTheigaConversion& job)
{
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(background);
    const int w = src.width(), h = src.height();
    JobView& v = job.view();
    v.setProgressRange(0, w);
    int shown = -1;
    for (int x = 0; x < w; ++x) {
        // The bar follows the columns; it is painted once per percent.
        const int percent = int(100LL * x / std::max(1, w));
        if (percent != shown) {
            v.setProgressPos(x);
            v.repaintNow();
            shown = percent;
        }
        for (int y = 0; y < h; ++y) {
            const QRgb p = src.pixel(x, y) & 0xFFFFFFu;
            if (p == (background & 0xFFFFFFu))
                continue;
            const int g = grey ? (qRed(p) + qGreen(p) + qBlue(p)) / 3 : 0;
            out.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return out;
}

}  // namespace

int RasterFormatOfPath(const QString& path)
{
    using F = kit::render::RasterFormat;
    if (path.endsWith(QLatin1StringView(".tiff")))
        return int(F::Tiff);
    if (path.endsWith(QLatin1StringView(".jpeg")))
        return int(F::Jpeg);
    if (path.endsWith(QLatin1StringView(".bmp")))
        return int(F::Bmp);
    if (path.endsWith(QLatin1StringView(".gif")))
        return int(F::Gif);
    if (path.endsWith(QLatin1StringView(".png")))
        return int(F::Png);
    return -1;
}

int RasterDepthOfChoice(int choice)
{
    switch (choice) {
    case 0:
        return 1;
    case 1:
        return 4;
    case 2:
        return 8;
    case 3:
        return 16;
    case 4:
        return 24;
    default:
        return 32;
    }
}

QString RasterExportRefusal(const ZelTheigaConversion& job, const QString& outputPath, bool drawingSaved)
{
    if (!drawingSaved && (job.m_strOutputKind.contains(u"DXF", Qt::CaseInsensitive) ||
                          job.m_strOutputKind.contains(u"DWG", Qt::CaseInsensitive)))
        return job.FixedText(u"Die Rasterausgabe %1 verlangt eine Bildart, nicht %2: es wurde kein Bild geschrieben.",
                             u"The raster output %1 needs an image kind, not %2: no image was written.")
            .arg(outputPath, job.m_strOutputKind);
    if (RasterFormatOfPath(outputPath) < 0)
        return job.FixedText(u"Die Rasterausgabe %1 hat keine der Endungen .tiff, .jpeg, .bmp, .gif, .png: es wurde "
                             u"kein Bild geschrieben.",
                             u"The raster output %1 has none of the endings .tiff, .jpeg, .bmp, .gif, .png: no image "
                             u"was written.")
            .arg(outputPath);
    if (job.m_i18_method < 0 || job.m_i18_method > 2)
        return job.FixedText(u"Die Rastermethode %1 ist keine von 0, 1 und 2: das Bild %2 wurde nicht geschrieben.",
                             u"The raster method %1 is none of 0, 1 and 2: the image %2 was not written.")
            .arg(job.m_i18_method)
            .arg(outputPath);
    return {};
}

int ZelExportRasterJob(ZelTheigaConversion& job)
{
    job.ResetOptions();
    // The output the run asked for: the driver put the temporary drawing's path in its place.
    const QString output = job.m_bHandOffDrawingSaved ? job.m_strRequestedOutputFile : job.m_strOutputFile;
    // No image, no success.
    if (const QString refusal = RasterExportRefusal(job, output, job.m_bHandOffDrawingSaved); !refusal.isEmpty()) {
        job.m_bFailed = true;
        if (!job.m_bSilent)
            job.ShowJobMessage(refusal);
        return 0;
    }
    // Only a drawing this run saved is rendered: a temporary drawing left by an earlier run
    // would give the image of another drawing. A conversion that failed has told why.
    if (!job.m_bHandOffDrawingSaved) {
        if (!job.m_bFailed && !job.m_bSilent)
            job.ShowJobMessage(job.FixedText(u"Für das Bild %1 wurde keine Zeichnung konvertiert.",
                                             u"No drawing was converted for the image %1.")
                                   .arg(output));
        job.m_bFailed = true;
        return 0;
    }
    const int width = int(std::trunc(job.m_i18_editx * 1.02));
    const int height = int(std::trunc(job.m_i18_edity * 1.02));
    const QRgb background = qRgb(std::clamp(job.m_i18_editR, 0, 255), std::clamp(job.m_i18_editG, 0, 255),
                                 std::clamp(job.m_i18_editB, 0, 255));
    const int depth = RasterDepthOfChoice(job.m_i18_tiefe);
    job.GuardStep([&] {
        if (width <= 0 || height <= 0 || (long long)width * height > kMaxPixels)
            throw kit::Error(kit::ErrorCode::InvalidArgument,
                             QStringLiteral("Raster size %1 x %2").arg(width).arg(height));
        kit::ReadOptions read;
        read.services = &job.kitServices();
        const std::unique_ptr<kit::Database> db =
            kit::readDrawing(job.m_strWorkFolder + QString::fromUtf16(kTempPdfRasterDrawing), read);

        kit::render::RenderOptions o = viewOptions(job, *db);
        o.background = QColor(background);
        // Grey and black-and-white output reduce the true colours of plain pixels.
        o.antialiasing = job.m_i18_method == 0;
        kit::render::RenderReport report;
        const QImage img = kit::render::renderToImage(*db, QSize(width, height), 96.0, o, &report);
        if (!report.ok() && !job.m_bSilent)
            job.ShowJobMessage(job.FixedText(u"Nicht alle Objekte konnten gezeichnet werden: ",
                                             u"Not every object could be drawn: ") +
                               report.errors.join(u"; "));
        kit::render::writeRasterFile(img, job.m_strWorkFolder + QString::fromUtf16(kTempBitmap),
                                     kit::render::RasterFormat::Bmp, depth);
        job.SetStepText(QStringLiteral("Generate Raster File %1 x %2").arg(width).arg(height));

        const int format = RasterFormatOfPath(output);
        const QImage result = job.m_i18_method == 0 ? img : reduced(img, background, job.m_i18_method == 1, job);
        kit::render::writeRasterFile(result, output, kit::render::RasterFormat(format), depth);
    });
    return 1;
}
