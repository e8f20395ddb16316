// Every shared test drawing renders without a failed entity: its model space and each layout
// into an image, and all of them into a PDF that poppler's tools read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "kit/database.h"
#include "kit/render/render.h"
#include "test_env.h"

using namespace kit;

namespace {

QStringList drawings(const QString& dir)
{
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.dwg")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        ADD_FAILURE() << "no drawings in " << dir.toStdString();  // a test of nothing passes
    return names;
}

int inkedPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (line[x] & 0xFFFFFFu) != 0xFFFFFFu;
    }
    return n;
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(RenderCorpus, EverySpaceOfEveryDrawingRendersWithoutFailures)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    for (const QString& name : drawings(dir)) {
        SCOPED_TRACE(name.toStdString());
        const auto db = readDrawing(dir + u'/' + name);
        std::vector<render::RenderOptions> spaces(1);
        for (const QString& layout : render::layoutNames(*db)) {
            render::RenderOptions o;
            o.modelSpace = false;
            o.layoutName = layout;
            spaces.push_back(o);
        }
        for (const render::RenderOptions& o : spaces) {
            SCOPED_TRACE(o.modelSpace ? std::string("model space") : o.layoutName.toStdString());
            render::RenderReport report;
            const QImage img = render::renderToImage(*db, QSize(600, 400), 72, o, &report);
            EXPECT_EQ(report.failed, 0) << report.errors.join(u'\n').toStdString();
            if (o.modelSpace) {
                EXPECT_GT(report.drawn, 0);
                EXPECT_GT(inkedPixels(img), 500);
            }
        }
    }
}

TEST(RenderCorpus, EveryDrawingBecomesAPdfWithAPagePerSpaceHoldingTextAndPaths)
{
    NORVANE_REQUIRE_TESTDATA(dir);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_FAIL() << "pdfinfo (poppler-utils) is missing: run scripts/install-deps.sh";
    for (const QString& name : drawings(dir)) {
        SCOPED_TRACE(name.toStdString());
        const auto db = readDrawing(dir + u'/' + name);
        std::vector<render::RenderOptions> spaces(1);
        for (const QString& layout : render::layoutNames(*db)) {
            render::RenderOptions o;
            o.modelSpace = false;
            o.layoutName = layout;
            spaces.push_back(o);
        }
        render::PdfPage page;
        page.paperMm = QSizeF(297, 420);  // A3
        page.landscape = true;
        page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 10;
        page.title = name;
        page.resolution = 600;
        const QString pdf = testenv::testDir() + u'/' + name + QStringLiteral(".pdf");
        render::RenderReport report;
        render::renderToPdf(*db, pdf, page, spaces, &report);
        EXPECT_EQ(report.failed, 0) << report.errors.join(u'\n').toStdString();

        int code = 0;
        const QString info = run(QStringLiteral("pdfinfo"), {pdf}, &code);
        ASSERT_EQ(code, 0) << info.toStdString();
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        EXPECT_EQ(pages.captured(1).toInt(), int(spaces.size()));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        EXPECT_NEAR(size.captured(1).toDouble(), 420 / 25.4 * 72, 1.0);  // landscape A3
        EXPECT_NEAR(size.captured(2).toDouble(), 297 / 25.4 * 72, 1.0);
        EXPECT_TRUE(info.contains(name)) << "title";

        // Text: the model space page holds the drawing's texts.
        const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                               QStringLiteral("1"), pdf, QStringLiteral("-")});
        EXPECT_GT(text.simplified().size(), 10);
        // Paths: the first page rasterised by poppler is inked.
        const QString png = testenv::testDir() + u'/' + name;
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), pdf, png});
        const QImage page1(png + QStringLiteral(".png"));
        ASSERT_FALSE(page1.isNull());
        EXPECT_GT(inkedPixels(page1.convertToFormat(QImage::Format_RGB32)), 50);
    }
}
