// Raster files written through FreeImage and read back.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstdlib>

#include "kit/error.h"
#include "kit/render/raster_file.h"
#include "test_env.h"

using kit::render::RasterFormat;

namespace {

// White with a red block in the top left quarter and a black bottom row.
QImage sample()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, qRgb(255, 0, 0));
    for (int x = 0; x < 40; ++x)
        img.setPixel(x, 19, qRgb(0, 0, 0));
    return img;
}

bool near(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol && std::abs(qBlue(a) - qBlue(b)) <= tol;
}

}  // namespace

TEST(RasterFiles, EachFormatAndDepthIsWrittenAndReadBackTheRightWayUp)
{
    struct Case {
        const char* file;
        RasterFormat format;
        int depth, expectDepth;
        int tol;
        bool colour;  // the red block keeps its colour
    };
    const Case cases[] = {
        {"a.png", RasterFormat::Png, 24, 24, 0, true},
        {"b.tiff", RasterFormat::Tiff, 32, 32, 0, true},
        {"b.bmp", RasterFormat::Bmp, 32, 32, 0, true},
        {"c.png", RasterFormat::Png, 16, 24, 0, true},   // PNG holds no 16 bits
        {"d.bmp", RasterFormat::Bmp, 24, 24, 0, true},
        {"e.bmp", RasterFormat::Bmp, 16, 16, 8, true},
        {"f.tiff", RasterFormat::Tiff, 24, 24, 0, true},
        {"g.jpeg", RasterFormat::Jpeg, 24, 24, 40, true},
        {"h.jpeg", RasterFormat::Jpeg, 32, 24, 40, true},  // JPEG holds no alpha
        {"i.gif", RasterFormat::Gif, 24, 8, 0, true},     // GIF is a palette
        {"j.png", RasterFormat::Png, 8, 8, 0, true},
        {"k.png", RasterFormat::Png, 1, 1, 0, false},
        {"l.bmp", RasterFormat::Bmp, 4, 4, 0, false},
    };
    const QImage img = sample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = testenv::testDir() + u'/' + QLatin1StringView(c.file);
        kit::render::writeRasterFile(img, path, c.format, c.depth);
        int depth = 0;
        const QImage back = kit::render::readRasterFile(path, &depth);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.size(), img.size());
        EXPECT_EQ(depth, c.expectDepth);
        EXPECT_TRUE(near(back.pixel(35, 5), qRgb(255, 255, 255), c.tol));
        EXPECT_TRUE(near(back.pixel(20, 19), qRgb(0, 0, 0), c.tol));
        if (c.colour)
            EXPECT_TRUE(near(back.pixel(5, 5), qRgb(255, 0, 0), c.tol));
        else
            EXPECT_NE(back.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);  // grey or black, not lost
    }
}

TEST(RasterFiles, AnUnwritablePathIsAnErrorAndLeavesNoFile)
{
    const QString path = testenv::testDir() + QStringLiteral("/missing-folder/x.png");
    EXPECT_THROW(kit::render::writeRasterFile(sample(), path, RasterFormat::Png, 24), kit::Error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(kit::render::readRasterFile(path).isNull());
}
