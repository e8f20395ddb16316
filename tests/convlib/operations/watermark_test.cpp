// The watermark step: its sources, the raster, the placement modes, circles, secure mode and
// the drawings it cannot read statistics from.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <map>

#include "kit/ops/extents.h"
#include "operations/watermark.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Runs BuildWatermarkRaster and ZelSetWatermark on small drawings built in memory and checks the
// raster records and the entities that get appended. MarkJob presets an enabled text mark in mode
// 4, and the tests override single fields before the call. markElements rasters the same text to
// get N, the number of elements in one plain copy, from which the placement and secure tests work
// out their expected totals. A drawing's own entities come first in liveEntities, so checks of the
// mark start at index 10, 100 or 2, depending on the drawing.
struct MarkJob : StepJob {
    MarkJob()
    {
        job.m_b11_Watermark = true;
        job.m_str11_Watermark = QStringLiteral("drevan");
        job.m_i11_Watermark = 4;
    }
};

// How many elements the raster of MarkJob's watermark text has.
size_t markElements()
{
    std::vector<double> xs, ys;
    std::vector<int> colours;
    MarkJob probe;
    // The text must stay the same as the one MarkJob sets, otherwise N no longer matches what
    // ZelSetWatermark stamps.
    BuildWatermarkRaster(probe.job, QStringLiteral("drevan"), xs, ys, colours);
    return xs.size();
}

// A drawing of lines over (0,0)-(300,300).
std::unique_ptr<kit::Database> linesDrawing(int count = 10)
{
    auto db = opsfix::emptyDrawing();
    // Start points climb the left edge from y = 0 to y = 300, in steps of 33.3 for ten lines, and
    // every line ends at (300,300). The max keeps a count of 1 from dividing by zero.
    for (int i = 0; i < count; ++i)
        opsfix::addLine(db->modelSpace(), {0, double(i) * 300 / std::max(1, count - 1), 0}, {300, 300, 0});
    return db;
}

// Counts a pixel unless all three channels exceed 250, so (250,255,255) counts and (251,251,251)
// does not. The raster test relies on this being the raster's own threshold.
int dark(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += !(qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250);
        }
    return n;
}

// Counts entities per DXF name in the half-open range from..to, cut off at the end of the list.
// Looking up a kind that did not occur with [] gives 0, so a missing kind shows up as a wrong
// count.
std::map<QString, int> kinds(const std::vector<kit::Entity*>& es, size_t from, size_t to)
{
    std::map<QString, int> out;
    for (size_t i = from; i < to && i < es.size(); ++i)
        out[QLatin1StringView(es[i]->dxfName())]++;
    return out;
}

}  // namespace

TEST(WatermarkSource, BuiltInTextAndImageFilesWithTheirSizes)
{
    // This text has a size of its own: at the 24 pixels per character plus 2 that the other texts
    // follow, it would be 146 x 38.
    EXPECT_EQ(WatermarkSourceImage(QStringLiteral("drevan")).size(), QSize(180, 48));
    EXPECT_EQ(WatermarkSourceImage(QStringLiteral("AB")).size(), QSize(50, 38));
    // Names that end in an image extension (case-sensitive) are files; others are texts.
    EXPECT_TRUE(WatermarkSourceImage(QStringLiteral("missing.png")).isNull());
    EXPECT_EQ(WatermarkSourceImage(QStringLiteral("missing.PNG")).size(), QSize(24 * 11 + 2, 38));

    const QString big = testenv::testDir() + QStringLiteral("/big.png");
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    ASSERT_TRUE(img.save(big));
    // The expected sizes fit an area limit of 30000 pixels: 300 x 200 is 60000, so both sides
    // shrink by the root of 1/2 to 212.1 x 141.4 and lose their fractions. The 100 x 300 image
    // below is exactly 30000 and keeps its size.
    EXPECT_EQ(WatermarkSourceImage(big).size(), QSize(212, 141));
    const QString tall = testenv::testDir() + QStringLiteral("/tall.bmp");
    ASSERT_TRUE(QImage(100, 300, QImage::Format_RGB32).save(tall));
    EXPECT_EQ(WatermarkSourceImage(tall).size(), QSize(100, 300));
}

TEST(WatermarkRaster, DarkPixelsBecomeRecordsFromTheBottomUp)
{
    MarkJob t;
    const QString logo = testenv::testDir() + QStringLiteral("/logo.png");
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));      // top left, red
    img.setPixel(3, 2, qRgb(250, 255, 255));  // bottom right: 250 counts as dark
    img.setPixel(2, 1, qRgb(251, 251, 251));  // light: background
    ASSERT_TRUE(img.save(logo));
    std::vector<double> xs, ys;
    std::vector<int> colours;
    BuildWatermarkRaster(t.job, logo, xs, ys, colours);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(ys[0], 3);  // height minus row 0
    // Red is colour index 1. The colour of the nearly white second record is left unchecked.
    EXPECT_EQ(colours[0], 1);
    EXPECT_EQ(xs[1], 3);
    // The image is 3 high and the pixel is in row 2, so y = 3 - 2 = 1. The lowest row therefore
    // lies at 1, not 0.
    EXPECT_EQ(ys[1], 1);
    EXPECT_EQ(t.view.rangeHigh, 4);  // the bar runs over the columns

    // A two-character text gives dark glyph pixels inside its 50 x 38 raster.
    BuildWatermarkRaster(t.job, QStringLiteral("AB"), xs, ys, colours);
    EXPECT_GT(xs.size(), 20u);
    // The vectors still held the two logo records before this call, so the counts agree only if
    // the raster starts from empty vectors.
    EXPECT_EQ(int(xs.size()), dark(WatermarkSourceImage(QStringLiteral("AB"))));
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], 0);
        EXPECT_LT(xs[i], 50);
        EXPECT_GE(ys[i], 1);
        EXPECT_LE(ys[i], 38);
    }
}

TEST(Watermark, OffDoesNothingAndAnEmptyLogoOnlyMakesTheLayer)
{
    MarkJob off;
    off.job.m_b11_Watermark = false;
    off.job.m_str11_Layer = QStringLiteral("MARK");
    auto db = linesDrawing();
    EXPECT_TRUE(ZelSetWatermark(off.job, *db));
    EXPECT_EQ(liveEntities(db->modelSpace()).size(), 10u);
    // Has to be checked before the second job, which creates this layer in the same drawing.
    EXPECT_FALSE(db->layerTable()->has(QStringLiteral("MARK")));

    MarkJob empty;
    // A text of blanks counts as no logo.
    empty.job.m_str11_Watermark = QStringLiteral("   ");
    empty.job.m_str11_Layer = QStringLiteral("  MARK ");
    EXPECT_TRUE(ZelSetWatermark(empty.job, *db));
    EXPECT_TRUE(db->layerTable()->has(QStringLiteral("MARK")));
    // The trimmed layer name is written back into the job, not just used for the table entry.
    EXPECT_EQ(empty.job.m_str11_Layer, QStringLiteral("MARK"));
    EXPECT_EQ(liveEntities(db->modelSpace()).size(), 10u);
}

TEST(Watermark, PlacementModesStampTheirCells)
{
    const size_t N = markElements();
    ASSERT_GT(N, 100u);
    // The cells form a 3 x 3 grid over the drawing's extents. Modes 0 and 1 fill one cell, mode 2
    // the four corners, and 3, 4 and 7 all nine.
    const struct {
        int mode;
        size_t copies;
    } cases[] = {{0, 1}, {1, 1}, {2, 4}, {3, 9}, {4, 9}, {7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        MarkJob t;
        t.job.m_i11_Watermark = c.mode;
        t.job.m_str11_Layer = QStringLiteral("MARK");
        auto db = linesDrawing();
        ZelSetWatermark(t.job, *db);
        const auto all = liveEntities(db->modelSpace());
        ASSERT_EQ(all.size(), 10 + c.copies * N);
        for (size_t i = 10; i < all.size(); ++i) {
            ASSERT_TRUE(all[i]->isKindOf<kit::Line>());
            ASSERT_EQ(all[i]->layer(), QStringLiteral("MARK"));
            ASSERT_EQ(all[i]->colorIndex(), 7);
        }
        if (c.mode == 1) {
            // Horizontal in the centre cell (100..200 both ways): 80 % of its diagonal long,
            // starting a tenth into the cell.
            kit::ExtentsCalculator calc;
            for (size_t i = 10; i < all.size(); ++i)
                calc.addEntity(all[i]);
            const kit::Extents3d e = calc.extents();
            const double D = 0.8 * std::hypot(100, 100);
            // D is 0.8 * 141.4 = 113.1, so the mark runs from x = 110 to about 223, past the right
            // edge of its cell at 200.
            EXPECT_NEAR(e.minPoint.x, 110, 0.5);
            EXPECT_NEAR(e.maxPoint.x, 110 + D, 0.5);
            EXPECT_NEAR((e.minPoint.y + e.maxPoint.y) / 2, 110, 1.0);
            // A mark turned along the cell's diagonal would be roughly as high as it is wide and
            // fail here.
            EXPECT_LT(e.maxPoint.y - e.minPoint.y, D / 2);
        }
    }
}

TEST(Watermark, CirclesAndColoursOfTheirPixels)
{
    MarkJob t;
    t.job.m_i11_Watermark = 1;
    t.job.m_b11_Circle = true;
    t.job.m_b11_Color = true;
    const QString logo = testenv::testDir() + QStringLiteral("/logo.png");
    QImage img(10, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(9, 3, qRgb(0, 0, 255));
    ASSERT_TRUE(img.save(logo));
    t.job.m_str11_Watermark = logo;
    auto db = linesDrawing();
    ZelSetWatermark(t.job, *db);
    const auto circles = liveOf<kit::Circle>(db->modelSpace());
    ASSERT_EQ(circles.size(), 2u);
    // The raster box: x 0-0.25 .. 9+0.25, y 1-0.25 .. 4+0.25: H = 3.5, A = 9.5 / 3.5.
    const double D = 0.8 * std::hypot(100, 100), H = 3.5, A = 9.5 / 3.5;
    // The raster radius 0.25 scales with the mark's height D / A = 41.68 over the box height H:
    // 0.25 / 3.5 * 41.68 = 2.98. H * A is the box width 9.5, so the radius equals 0.25 * D / 9.5.
    for (const kit::Circle* c : circles)
        EXPECT_NEAR(c->radius(), 0.25 / H * D / A, 1e-9);
    // Circles keep the order of the raster records: the red pixel (index 1) comes first, then the
    // blue one (index 5).
    EXPECT_EQ(circles[0]->colorIndex(), 1);
    EXPECT_EQ(circles[1]->colorIndex(), 5);
}

TEST(WatermarkSecure, ElementsFollowTheDrawingsKindsAndAreStampedAgain)
{
    const size_t N = markElements();

    // Lines only: every element is a line; each stamped cell gets N + N/6 + N/11 elements.
    {
        MarkJob t;
        t.job.m_b11_SecureMark = true;
        auto db = linesDrawing();
        ZelSetWatermark(t.job, *db);
        const auto all = liveEntities(db->modelSpace());
        // Both divisions drop their remainders separately. With N = 200 a cell would get 200 + 33
        // + 18 = 251 elements, and the nine cells 2259.
        EXPECT_EQ(all.size(), 10 + 9 * (N + N / 6 + N / 11));
        EXPECT_EQ(kinds(all, 10, all.size())[QStringLiteral("LINE")], int(all.size() - 10));
    }
    // 40 solids and 60 lines: in column 0 the first 20 % are solids, the next 10 % polylines.
    {
        MarkJob t;
        t.job.m_b11_SecureMark = true;
        t.job.m_i11_Watermark = 2;  // the corner cells; cell (0,0) comes first
        auto db = linesDrawing(60);
        // The solids stay within (0,0)-(42,39), so they change the shares of the kinds but not the
        // extents or the cells.
        for (int i = 0; i < 40; ++i) {
            auto* s = kit::newEntity<kit::Solid>(db.get());
            for (int k = 0; k < 4; ++k)
                s->setPointAt(k, {double(i + k), double(i), 0});
            db->modelSpace()->appendEntity(s);
        }
        ZelSetWatermark(t.job, *db);
        const auto all = liveEntities(db->modelSpace());
        const size_t first = 100;
        // With N = 250, k1 is 50 and k2 is 75: 50 solids, then 25 polylines, then 175 lines. Only
        // the first N elements of the first cell are compared, not the extra ones.
        const size_t k1 = size_t(std::trunc(20.0 * N / 100)), k2 = size_t(std::trunc(30.0 * N / 100));
        EXPECT_EQ(kinds(all, first, first + k1)[QStringLiteral("SOLID")], int(k1));
        EXPECT_EQ(kinds(all, first + k1, first + k2)[QStringLiteral("LWPOLYLINE")], int(k2 - k1));
        EXPECT_EQ(kinds(all, first + k2, first + N)[QStringLiteral("LINE")], int(N - k2));
    }
}

TEST(WatermarkSecure, FrequentLayersTakeTheElementsAndTextLayersDoNot)
{
    MarkJob t;
    t.job.m_b11_SecureMark = true;
    t.job.m_i11_Watermark = 1;
    auto db = linesDrawing();
    opsfix::addLayer(db.get(), QStringLiteral("Text"));
    for (kit::Entity* e : liveEntities(db->modelSpace()))
        e->setLayer(QStringLiteral("Text"));
    // All ten lines lie on "Text", which makes it the most frequent layer, yet the mark must not
    // land there.
    ZelSetWatermark(t.job, *db);
    const auto all = liveEntities(db->modelSpace());
    ASSERT_GT(all.size(), 10u);
    for (size_t i = 10; i < all.size(); ++i)
        ASSERT_EQ(all[i]->layer(), QStringLiteral("0"));  // the current layer

    MarkJob w;
    w.job.m_b11_SecureMark = true;
    w.job.m_i11_Watermark = 1;
    auto walls = linesDrawing();
    for (kit::Entity* e : liveEntities(walls->modelSpace()))
        e->setLayer(QStringLiteral("Walls"));
    ZelSetWatermark(w.job, *walls);
    const auto marked = liveEntities(walls->modelSpace());
    for (size_t i = 10; i < marked.size(); ++i)
        ASSERT_EQ(marked[i]->layer(), QStringLiteral("Walls"));
}

TEST(WatermarkSecure, DrawingsWithoutLinesPolylinesOrSolidsAndEmptyModelSpaces)
{
    // Only circles: no kind shares to divide by; the elements are lines.
    MarkJob t;
    t.job.m_b11_SecureMark = true;
    t.job.m_i11_Watermark = 1;
    auto db = opsfix::emptyDrawing();
    // The two circles span -10 to 310 both ways, so there are extents to place a cell in even
    // without any line.
    opsfix::addCircle(db->modelSpace(), {0, 0, 0}, 10);
    opsfix::addCircle(db->modelSpace(), {300, 300, 0}, 10);
    ZelSetWatermark(t.job, *db);
    const auto all = liveEntities(db->modelSpace());
    ASSERT_GT(all.size(), 2u);
    EXPECT_EQ(kinds(all, 2, all.size())[QStringLiteral("LINE")], int(all.size() - 2));

    // An empty model space has no extents: no mark at coordinates of 1e20.
    MarkJob e;
    auto empty = opsfix::emptyDrawing();
    ZelSetWatermark(e.job, *empty);
    EXPECT_TRUE(liveEntities(empty->modelSpace()).empty());
}
