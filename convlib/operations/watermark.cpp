/*
 * Turns a logo (the built-in mark, an image file, or text drawn as an image) into dark pixels and
 * stamps them into model space as tiny circles, solids, polylines or lines. ZelSetWatermark drives
 * it: BuildWatermarkRaster fills three parallel arrays, their points become marks in pixel units,
 * and these are scaled, turned and placed in cells of a three by three grid over the drawing's
 * extents. In secure mode the stamps borrow properties that are frequent in the drawing.
 * Statistics and extents must be taken before the first stamp is appended, or the stamps would
 * count themselves.
 */
#include "operations/watermark.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <unordered_map>

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/extents.h"
#include "kit/render/raster_file.h"
#include "platform/messages.h"
#include "steps/drawing_helpers.h"
#include "util/colour_palette.h"
#include "util/plane_geometry.h"

namespace {

// Limits the area of an image read from a file, and with it the number of stamps: each dark pixel
// becomes one entity per cell in the first pass.
constexpr int kMaxLogoPixels = 30000;
// A share must exceed this value: 5 of 100 entities are not frequent, 6 of 100 are.
constexpr double kFrequentPercent = 5.0;

QString sansFamily()
{
    return QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans")
                                                                    : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The text in one line, black on white, in a thin "arial" of 36 pixels per line and 14 pixels
// average character width, centred in an image of 24 pixels per character plus 2 by 38.
QImage textImage(const QString& text)
{
    QImage img(24 * int(text.size()) + 2, 38, QImage::Format_RGB888);
    // QImage is null when the size is invalid or the memory cannot be had; painting on it would
    // fail, so the caller gets the null image and stamps nothing.
    if (img.isNull())
        return img;
    img.fill(Qt::white);
    QFont font(QStringLiteral("arial"));
    if (!QFontInfo(font).exactMatch())
        font = QFont(sansFamily());
    font.setWeight(QFont::Thin);
    // Smoothed edges would leave grey pixels around the letters, and each of them would count as a
    // dark pixel and become a mark.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(36);
    const QFontMetricsF fm(font);
    // The cell height (ascent + descent) is the requested height.
    if (fm.height() > 0)
        font.setPixelSize(std::max(1, int(std::lround(36.0 * 36.0 / fm.height()))));
    // Measured again because the pixel size may have changed. An average width of 17.5 gives a
    // stretch of 80 percent; the clamp keeps the value within the range QFont accepts.
    const double average = QFontMetricsF(font).averageCharWidth();
    if (average > 0)
        font.setStretch(std::clamp(int(std::lround(14.0 * 100.0 / average)), 1, 4000));
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

bool isImageName(const QString& logo)
{
    const qsizetype dot = logo.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    static const QStringList endings{QStringLiteral(".bmp"), QStringLiteral(".jpeg"), QStringLiteral(".jpg"),
                                     QStringLiteral(".tiff"), QStringLiteral(".tif"), QStringLiteral(".png"),
                                     QStringLiteral(".gif")};
    return endings.contains(logo.mid(dot));
}

// A tally of values in the order they were first met.
template <class Key> struct Tally {
    // keys and counts run in parallel, and sum is the total of counts; a value that add turns away
    // changes none of them.
    std::vector<Key> keys;
    std::vector<long long> counts;
    long long sum = 0;
    int find(const Key& k) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == k)
                return int(i);
        return -1;
    }
    // With addNew false a value is counted only if it is already known, so the result depends on
    // the order of the calls.
    void add(const Key& k, bool addNew = true)
    {
        const int i = find(k);
        if (i >= 0) {
            ++counts[size_t(i)];
            ++sum;
        } else if (addNew) {
            keys.push_back(k);
            counts.push_back(1);
            ++sum;
        }
    }
    std::vector<Key> frequent() const
    {
        std::vector<Key> out;
        // Nothing was counted, so there is no share to compute and no division by zero.
        if (sum == 0)
            return out;
        for (size_t i = 0; i < keys.size(); ++i)
            if (double(counts[i]) / double(sum) * 100.0 > kFrequentPercent)
                out.push_back(keys[i]);
        return out;
    }
};

// What secure mode takes from the drawing.
struct DrawingStatistics {
    long long colourIndexTally[257] = {};
    Tally<uint32_t> otherColours;  // by red, green and blue
    // Parallel to otherColours.keys: the full colour behind each stored red, green and blue value.
    std::vector<kit::Color> otherColourValues;
    Tally<int> lineWeights;
    Tally<std::string> linetypes;
    std::vector<QString> layers;  // table order, without "Text"
    // Parallel to layers: the number of visible entities found on each.
    std::vector<long long> layerTally;
    long long lines = 0, polylines = 0, solids = 0;
};

// Makes layer names comparable without regard to ASCII case. Other bytes stay as they are, so the
// multi-byte characters of UTF-8 are not damaged.
std::string upperKey(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

DrawingStatistics gatherStatistics(const kit::Database& db)
{
    DrawingStatistics st;
    std::unordered_map<std::string, size_t> layerIndex;
    for (const kit::SymbolTableRecord* r : db.layerTable()->records()) {
        if (r->isErased())
            continue;
        const QString name = r->name();
        // The layer gets no index, so entities on it are left out of the layer shares and it can
        // never be picked as a frequent layer.
        if (name == QLatin1StringView("Text"))
            continue;
        // The index is the size before the push below, so this line has to come first.
        layerIndex.emplace(upperKey(name.toUtf8().toStdString()), st.layers.size());
        st.layers.push_back(name);
        st.layerTally.push_back(0);
    }
    for (const kit::Entity* e : db.modelSpace()->entities()) {
        if (e->isErased() || !e->isVisible())
            continue;
        const kit::Color c = e->color();
        if (c.method() == kit::Color::Method::ByIndex) {
            // The clamp keeps an unexpected index inside the 257 counters.
            st.colourIndexTally[std::clamp(c.colorIndex(), 0, 256)]++;
        } else {
            const uint32_t rgb = c.rgb() & 0xFFFFFFu;
            // Has to be asked before the add below: only a colour not yet known gets a value,
            // which keeps both lists at the same positions.
            if (st.otherColours.find(rgb) < 0)
                st.otherColourValues.push_back(c);
            st.otherColours.add(rgb);
        }
        // A solid adds to a line weight that another entity brought in earlier, but never
        // introduces one of its own.
        st.lineWeights.add(e->lineWeight(), !e->isKindOf<kit::Solid>());
        st.linetypes.add(e->linetype().toUtf8().toStdString());
        // Group code 8 is the layer name in DXF. A layer without an index is simply not counted.
        auto it = layerIndex.find(upperKey(e->getUtf8(8, kit::Entity::kEntity)));
        if (it != layerIndex.end())
            ++st.layerTally[it->second];
        if (e->isA() == kit::Line::desc())
            ++st.lines;
        else if (e->isA() == kit::Polyline::desc())
            ++st.polylines;
        else if (e->isA() == kit::Solid::desc())
            ++st.solids;
    }
    return st;
}

// One mark in pixel units, y pointing up, with its colour index. For circles both ends are the
// same point, the centre.
struct MarkLine {
    double x0, y0, x1, y1;
    int colour;
};

}  // namespace

// The image is painted at the first call, not at program start, because Qt needs its application
// object before fonts can be used. Later calls share the same pixels.
QImage BuiltInWatermarkBitmap()
{
    // Our own mark: a framed name on white, drawn once.
    static const QImage image = [] {
        QImage img(180, 48, QImage::Format_RGB888);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(2, 2, 175, 43);
        QFont f(sansFamily());
        f.setPixelSize(28);
        f.setBold(true);
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.drawText(QRect(2, 2, 176, 44), Qt::AlignCenter, QStringLiteral("NORVANE"));
        return img;
    }();
    return image;
}

// Picks the source in a fixed order: the built-in name, then text, then an image file. A null
// result with corrupt left false is passed over silently by BuildWatermarkRaster; corrupt is set
// only when scaling down fails, and then a message is shown.
QImage WatermarkSourceImage(const QString& logo, bool* corrupt)
{
    if (corrupt)
        *corrupt = false;
    if (logo == QLatin1StringView("drevan"))
        return BuiltInWatermarkBitmap();
    // A readable file is taken as an image whatever its ending. An unreadable name with an image
    // ending still goes to the image reader, so a missing "plan.png" is not stamped as the words
    // "plan.png".
    QFile probe(logo);
    const bool readable = probe.exists() && probe.open(QIODevice::ReadOnly);
    probe.close();
    if (!readable && !isImageName(logo))
        return textImage(logo);
    QImage img = kit::render::readRasterFile(logo);
    if (img.isNull())
        return img;
    // Widened before the multiplication, since the product of two large sides can exceed an int.
    const long long area = (long long)img.width() * img.height();
    if (area > kMaxLogoPixels) {
        // Both sides shrink by the root of the area ratio: 400 by 300 is 120000 pixels, so the
        // factor is 0.5 and the result 200 by 150. A strip of 100000 by 1 would end with height 0,
        // which leaves no image and is reported as corrupt.
        const double f = std::sqrt(double(kMaxLogoPixels) / double(area));
        const int w = int(std::trunc(img.width() * f)), h = int(std::trunc(img.height() * f));
        QImage small = w > 0 && h > 0 ? img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                            .convertToFormat(QImage::Format_RGB16)
                                      : QImage();
        if (small.isNull()) {
            if (corrupt)
                *corrupt = true;
            return QImage();
        }
        img = small;
    }
    return img;
}

void BuildWatermarkRaster(ZelTheigaConversion& job, const QString& logo, std::vector<double>& xs,
                          std::vector<double>& ys, std::vector<int>& colours)
{
    // Cleared before anything can fail, so after every early return the caller finds empty arrays
    // and stamps nothing.
    xs.clear();
    ys.clear();
    colours.clear();
    bool corrupt = false;
    const QImage img = WatermarkSourceImage(logo, &corrupt);
    if (corrupt) {
        platform::showMessage(QStringLiteral("Logo file is corrupt!"));
        return;
    }
    if (img.isNull())
        return;
    const int w = img.width(), h = img.height();
    JobView& v = job.view();
    v.setProgressRange(0, w);
    // The colour index once per distinct pixel colour.
    std::vector<std::pair<QRgb, int>> cache;
    for (int i = 0; i < w; ++i) {
        v.setProgressPos(i);
        v.repaintNow();
        for (int j = 0; j < h; ++j) {
            // The alpha byte is dropped, so pixels that differ only in it share one entry of the
            // cache.
            const QRgb p = img.pixel(i, j) & 0xFFFFFFu;
            // Near white is background: 251, 251, 251 is skipped, while one channel at 250 or less
            // makes the pixel a mark.
            if (qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250)
                continue;
            int aci = -1;
            for (const auto& [rgb, index] : cache)
                if (rgb == p) {
                    aci = index;
                    break;
                }
            if (aci < 0) {
                aci = RgbToAci(qRed(p), qGreen(p), qBlue(p), false);
                cache.emplace_back(p, aci);
            }
            xs.push_back(i);
            // Image rows count downwards and drawing coordinates upwards: the top row gets h, the
            // bottom row 1.
            ys.push_back(h - j);
            colours.push_back(aci);
        }
    }
    // Secure mode mixes the points, so their order no longer follows the image columns. The same
    // swap is made in all three arrays to keep each point with its colour.
    if (job.m_b11_SecureMark && !xs.empty()) {
        std::mt19937 random(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
        std::uniform_int_distribution<int> draw(0, 32767);
        const size_t n = xs.size();
        for (size_t j = 0; j < n; ++j) {
            // The draw stays below the divisor, so the index stays below n: with 1000 points the
            // largest draw gives 999.
            const size_t c = size_t(double(n) * draw(random) / 32768.0);
            std::swap(xs[j], xs[c]);
            std::swap(ys[j], ys[c]);
            std::swap(colours[j], colours[c]);
        }
    }
}

// Returns true on every path, also when the watermark is off or there is nothing to stamp.
bool ZelSetWatermark(ZelTheigaConversion& job, kit::Database& db, int)
{
    if (!job.m_b11_Watermark)
        return true;
    job.m_str11_Watermark = job.m_str11_Watermark.trimmed();
    job.m_str11_Layer = job.m_str11_Layer.trimmed();
    // The named layer is created even when the watermark text turns out empty. Without a name the
    // drawing's current layer is used, and without that the stamps keep the layer they were
    // created with. Secure mode does not use this layer.
    QString markLayer;
    if (!job.m_str11_Layer.isEmpty())
        markLayer = GetOrCreateLayer(db, job.m_str11_Layer, kit::Color::fromIndex(7), false)->name();
    else if (db.header().has(QStringLiteral("$CLAYER")))
        markLayer = db.header().getString(QStringLiteral("$CLAYER"));
    if (job.m_str11_Watermark.isEmpty())
        return true;

    std::vector<double> xs, ys;
    std::vector<int> colours;
    BuildWatermarkRaster(job, job.m_str11_Watermark, xs, ys, colours);
    if (xs.empty())
        return true;

    // The raster's box: half a pixel around every dark pixel.
    double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
    for (size_t i = 0; i < xs.size(); ++i) {
        bx0 = std::min(bx0, xs[i] - 0.25), bx1 = std::max(bx1, xs[i] + 0.25);
        by0 = std::min(by0, ys[i] - 0.25), by1 = std::max(by1, ys[i] + 0.25);
    }
    // At least one pixel exists here and its box is 0.5 high, so H is never zero. H is the
    // raster's height in pixels and A its width divided by its height.
    const double H = by1 - by0, A = (bx1 - bx0) / H;

    std::vector<MarkLine> marks;
    marks.reserve(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        if (job.m_b11_Circle)
            marks.push_back({xs[i], ys[i], xs[i], ys[i], colours[i]});
        else
            marks.push_back({xs[i] - 0.15, ys[i] - 0.15, xs[i] + 0.15, ys[i] + 0.15, colours[i]});
    }
    // By the fractional part of the start x, largest first; equal keys keep their order.
    auto key = [](const MarkLine& m) { return m.x0 - std::trunc(m.x0); };
    // With circles all keys are 0 and the order stays. With segments, column 7 starts at 6.85 and
    // has a key of about 0.85, while column 0 starts at -0.15 and goes last. Secure mode deals out
    // kinds and properties in this order.
    std::stable_sort(marks.begin(), marks.end(), [&](const MarkLine& a, const MarkLine& b) { return key(a) > key(b); });

    const DrawingStatistics st = gatherStatistics(db);
    const kit::Extents3d ext = kit::geometricExtents(db.modelSpace());
    if (!ext.isValid())
        return true;  // an empty model space has no extents to lay the grid over
    const double minX = ext.minPoint.x, minY = ext.minPoint.y;
    // Width and height of one grid cell, a third of the extents each way.
    const double R = (ext.maxPoint.x - minX) / 3, U = (ext.maxPoint.y - minY) / 3;

    // The kinds of secure mode, as shares of the records: solids, polylines, then lines.
    const unsigned long long s = (unsigned long long)st.solids, p = (unsigned long long)st.polylines,
                             l = (unsigned long long)st.lines, T = s + p + l, N = marks.size();
    unsigned long long K1 = 0, K2 = 0, K3 = N;  // a drawing without any of the three kinds: lines
    if (T > 0) {
        // Half of the solids' share stays solid, a quarter goes to the polylines and a quarter to
        // the lines. With 4 solids, 2 polylines, 2 lines and 80 marks, K1 is 20, K2 is 50 and K3
        // is 80: positions 0 to 19 are solids, 20 to 49 polylines, the rest lines.
        K1 = (unsigned long long)std::trunc(double(s / 2) * double(N) / double(T));
        K2 = (unsigned long long)std::trunc(double(s / 2 + s / 4 + p) * double(N) / double(T));
        K3 = (unsigned long long)std::trunc(double(s / 4 + s / 2 + s / 4 + p + l) * double(N) / double(T));
    }

    // Frequent values for secure mode.
    std::vector<int> freqIndex;
    {
        long long sum = 0;
        for (long long t : st.colourIndexTally)
            sum += t;
        for (int i = 0; i <= 256 && sum > 0; ++i)
            if (double(st.colourIndexTally[i]) / double(sum) * 100.0 > kFrequentPercent)
                freqIndex.push_back(i);
    }
    std::vector<kit::Color> freqOther;
    for (uint32_t rgb : st.otherColours.frequent())
        freqOther.push_back(st.otherColourValues[size_t(st.otherColours.find(rgb))]);
    const std::vector<int> freqWeights = st.lineWeights.frequent();
    const std::vector<std::string> freqLinetypes = st.linetypes.frequent();
    std::vector<QString> freqLayers;
    {
        long long sum = 0;
        for (long long t : st.layerTally)
            sum += t;
        for (size_t i = 0; i < st.layers.size() && sum > 0; ++i)
            if (double(st.layerTally[i]) / double(sum) * 100.0 > kFrequentPercent)
                freqLayers.push_back(st.layers[i]);
    }
    // Declared outside the loops, so the cycles continue from cell to cell and from pass to pass
    // instead of starting again with the same values.
    size_t colourCursor = 0, linetypeCursor = 0, layerCursor = 0, weightCursor = 0;

    const bool secure = job.m_b11_SecureMark;
    const int mode = job.m_i11_Watermark;
    // Modes 0 and 1 fill the centre cell, mode 2 the four corner cells, and other values all nine.
    // Modes 1, 3 and 5 keep the mark level; the others turn it along the cell's diagonal.
    const bool rotated = mode != 1 && mode != 3 && mode != 5;
    const int skips[3] = {0, 5, 10};
    const int passes = secure ? 3 : 1;
    kit::BlockTableRecord* ms = db.modelSpace();
    for (int pass = 0; pass < passes; ++pass) {
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                const double x0 = minX + c * R, x1 = minX + (c + 1) * R;
                const double y0 = minY + r * U, y1 = minY + (r + 1) * U;
                // The mark is 0.8 of the cell's diagonal long and starts a tenth of the way along
                // it, which leaves a tenth free at the far end when it is turned.
                const double D = 0.8 * GetDistance(x0, y0, x1, y1);
                const double theta = rotated ? GetVectorAngle(x0, y0, x1, y1) : 0.0;
                const double sx = x0 + 0.1 * (x1 - x0), sy = y0 + 0.1 * (y1 - y0);
                const bool excluded = ((mode == 0 || mode == 1) && !(c == 1 && r == 1))
                                   || (mode == 2 && (c == 1 || r == 1));
                if (excluded)
                    continue;
                // The columns start at different positions in the kind cycle: the left one at the
                // solids, the middle one at the polylines, the right one at the lines.
                unsigned long long k = c == 0 ? 0 : (c == 1 ? K1 : K2);
                int counter = 0;
                for (const MarkLine& m : marks) {
                    ++counter;
                    auto place = [&](double x, double y) {
                        // Pixels become drawing units with the start of the mark's centre line as
                        // origin: u runs from 0 to D, v from minus to plus half of D / A. With D
                        // 80 and A 4 that is 0 to 80 and -10 to 10. The turn has to come before
                        // the shift to the cell, because it is about this origin.
                        double u = (x - bx0) / H * D / A, v = ((y - by0) / H - 0.5) * D / A;
                        RotatePoint(u, v, theta);
                        return kit::Point3d{sx + u, sy + v, 0};
                    };
                    const kit::Point3d a = place(m.x0, m.y0), b = place(m.x1, m.y1);
                    enum { Circle, Solid, Polyline, Line } kind = Line;
                    // Circles take precedence over the kinds of secure mode; their properties
                    // still come from the cursors.
                    if (job.m_b11_Circle)
                        kind = Circle;
                    else if (secure)
                        kind = k < K1 ? Solid : (k < K2 ? Polyline : Line);
                    k = k >= K3 ? 1 : k + 1;

                    // Secure mode: the properties come from their cursors, which run on for
                    // every record, and only some records of the later passes are stamped.
                    std::optional<kit::Color> colour;
                    QString linetype, layer;
                    std::optional<int> weight;
                    bool stamp = true;
                    if (secure) {
                        if (!freqIndex.empty()) {
                            const size_t cycle = freqIndex.size() + (freqOther.empty() ? 0 : 1);
                            const size_t at = colourCursor++ % cycle;
                            if (at < freqIndex.size())
                                colour = kit::Color::fromIndex(freqIndex[at]);
                        } else if (!freqOther.empty()) {
                            colour = freqOther[colourCursor++ % freqOther.size()];
                        }
                        if (!freqLinetypes.empty())
                            linetype = QString::fromStdString(freqLinetypes[linetypeCursor++ % freqLinetypes.size()]);
                        if (!freqLayers.empty())
                            layer = freqLayers[layerCursor++ % freqLayers.size()];
                        if (!freqWeights.empty())
                            weight = freqWeights[weightCursor++ % freqWeights.size()];
                        // The first pass stamps every record, the second every sixth and the third
                        // every eleventh, counted anew in each cell. Of 12 records the second pass
                        // stamps numbers 6 and 12, the third number 11. Skipped records have
                        // already moved the cursors, so a later pass meets other combinations.
                        stamp = counter > skips[pass];
                        if (stamp)
                            counter = 0;
                    }
                    if (!stamp)
                        continue;
                    kit::Entity* e = nullptr;
                    switch (kind) {
                    case Circle: {
                        auto* ci = kit::newEntity<kit::Circle>(&db);
                        ci->setCenter(a);
                        // A quarter of a pixel in the scale used by place, the same margin the
                        // raster's box leaves around a pixel centre.
                        ci->setRadius(0.25 / H * D / A);
                        e = ci;
                        break;
                    }
                    case Solid: {
                        auto* so = kit::newEntity<kit::Solid>(&db);
                        // The four corners fall on two points, so the solid collapses to the
                        // segment from a to b and covers the same place as a line would.
                        so->setPointAt(0, a);
                        so->setPointAt(1, b);
                        so->setPointAt(2, a);
                        so->setPointAt(3, b);
                        e = so;
                        break;
                    }
                    case Polyline: {
                        auto* pl = kit::newEntity<kit::Polyline>(&db);
                        pl->setVertices({{{a.x, a.y}}, {{b.x, b.y}}});
                        e = pl;
                        break;
                    }
                    case Line: {
                        auto* li = kit::newEntity<kit::Line>(&db);
                        li->setStartPoint(a);
                        li->setEndPoint(b);
                        e = li;
                        break;
                    }
                    }
                    if (!secure) {
                        e->setColor(kit::Color::fromIndex(job.m_b11_Color ? m.colour : 7));
                        if (!markLayer.isEmpty())
                            e->setLayer(markLayer);
                    } else {
                        // A property without a frequent value is not set, and the entity keeps the
                        // one it was created with.
                        if (colour)
                            e->setColor(*colour);
                        if (!linetype.isEmpty())
                            e->setLinetype(linetype);
                        if (!layer.isEmpty())
                            e->setLayer(layer);
                        if (weight)
                            e->setLineWeight(*weight);
                    }
                    ms->appendEntity(e);
                }
            }
        }
    }
    return true;
}
