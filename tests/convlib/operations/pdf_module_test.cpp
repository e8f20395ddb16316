// The PDF module: a handed-over drawing rendered into the requested PDF with the paper and the
// spaces of the library option file, read back with poppler's pdfinfo.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/textfile.h"
#include "step_support.h"
#include "test_env.h"
#include "zelmwqllib64.h"

namespace {

// Calls the module through its exported function as an outside program would, with paths to a
// drawing, an output and an option file, and then examines the PDF with poppler's command-line
// tools. The option file alternates a bracketed key with its value, one per line. Each test first
// writes the shared drawing, whose line, limits and layout are sized so that the chosen space and
// window show up in page count and inked width. The tests that read PDFs fail rather than skip
// when a tool is missing.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 30 seconds. A tool that cannot start yields an empty string, which then fails
    // the caller's match.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfinfo(const QString& pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

// The width of the inked part of the first page, as a part of the page width.
double inkedWidthFraction(const QString& pdf)
{
    // With -singlefile, pdftoppm adds ".png" to this root but no page number, so the image name is
    // known beforehand. At 30 dpi a 297 mm page is about 351 pixels wide, so one pixel is roughly
    // 0.3 % of it.
    const QString png = pdf + QStringLiteral("-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, png});
    const QImage img(png + QStringLiteral(".png"));
    // Starts as an inverted range, which a blank page leaves unchanged and which then gives 0.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Both edge columns count, hence the + 1: ink from column 10 to 19 on a page 100 wide gives
    // 0.1. An image that did not load has width 0 and is kept out of the division.
    return img.width() > 0 && right >= left ? double(right - left + 1) / img.width() : 0.0;
}

int ZelPdf(const QString& drawing, const QString& out, const QString& options)
{
    const QString work = testenv::testDir() + u'/';
    // utf16() points into the string's own buffer, so all the strings have to outlive the call;
    // work is a named variable for that reason. The same folder is passed for both directory
    // arguments.
    return ZelExtPDFtoDWG2019(reinterpret_cast<const char16_t*>(drawing.utf16()), reinterpret_cast<const char16_t*>(out.utf16()), reinterpret_cast<const char16_t*>(work.utf16()), reinterpret_cast<const char16_t*>(work.utf16()), reinterpret_cast<const char16_t*>(options.utf16()), false);
}

// A drawing with a line in model space and a layout with a viewport and a frame.
QString writeDrawing()
{
    auto db = opsfix::emptyDrawing();
    // Sets the model extents to 100 by 50; the text below lies inside them and does not widen the
    // view.
    opsfix::addLine(db->modelSpace(), {0, 0, 0}, {100, 50, 0});
    opsfix::addText(db->modelSpace(), {10, 10, 0}, 5, QStringLiteral("PLAN"));
    // Group code 67 with value 1 marks the entity as belonging to paper space.
    opsfix::addLine(db->paperSpace(), {0, 0, 0}, {200, 100, 0})->setInt(67, 1, "AcDbEntity");
    db->header().setPoint(QStringLiteral("$LIMMIN"), {0, 0, 0});
    // Ten times the extents in each direction, so that zooming to the limits differs clearly from
    // zooming to the extents.
    db->header().setPoint(QStringLiteral("$LIMMAX"), {1000, 500, 0});
    // The ending is .dwg but the content is DXF text, so the module has to recognise the format
    // from the content.
    const QString path = testenv::testDir() + QStringLiteral("/ZelTempDWGtoDWFPDFRaster.dwg");
    std::string out;
    db->writeDxf(out);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is flushed and closed when f goes out of scope, before a caller can use the path.
    f.write(out.data(), qint64(out.size()));
    return path;
}

}  // namespace

TEST(PdfModule, PaperOrientationAndSpacesComeFromTheOptionFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_FAIL() << "pdfinfo (poppler-utils) is missing: run scripts/install-deps.sh";
    const QString drawing = writeDrawing();
    struct Case {
        const char* name;
        QStringList options;
        int pages;
        double widthPt, heightPt;
    };
    // Points are millimetres / 25.4 * 72: Letter gives 612 by 792, and A3 landscape about 1190.6
    // by 841.9. Two pages are model space plus the one layout; choosing either of them alone
    // leaves one.
    const Case cases[] = {
        {"defaults: Letter portrait, model space and the layout", {}, 2, 215.9 / 25.4 * 72, 279.4 / 25.4 * 72},
        {"A3 landscape, model space only",
         {"[g_dPaperW]", "420.00", "[g_dPaperH]", "297.00", "[g_bPdfDirektModell]", "1"}, 1, 420 / 25.4 * 72,
         297 / 25.4 * 72},
        {"A4 portrait, all layouts",
         {"[g_dPaperW]", "210", "[g_dPaperH]", "297", "[g_bPdfDirektLayouts]", "1", "[g_Title]", "Plan of the house"},
         1, 210 / 25.4 * 72, 297 / 25.4 * 72},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString options = testenv::testDir() + QStringLiteral("/ZelTempOpt%1.op4").arg(n);
        const QString out = testenv::testDir() + QStringLiteral("/out%1.pdf").arg(n++);
        // The first case writes no file, so its path leads nowhere and the module has to fall back
        // to its defaults.
        if (!c.options.isEmpty())
            ASSERT_TRUE(platform::writeTextLines(options, c.options));
        EXPECT_EQ(ZelPdf(drawing, out, options), ZelPdfOk);
        const QString info = pdfinfo(out);
        // Without a match the captured text is empty and converts to 0, which fails the
        // comparison.
        EXPECT_EQ(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt(), c.pages) << info.toStdString();
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        EXPECT_NEAR(size.captured(1).toDouble(), c.widthPt, 1.0);
        EXPECT_NEAR(size.captured(2).toDouble(), c.heightPt, 1.0);
        if (c.options.contains(QStringLiteral("[g_Title]")))
            EXPECT_TRUE(info.contains(QStringLiteral("Plan of the house")));
    }
}

TEST(PdfModule, AMissingDrawingOrAnUnwritableTargetIsReported)
{
    const QString work = testenv::testDir();
    EXPECT_EQ(ZelPdf(work + QStringLiteral("/none.dwg"), work + QStringLiteral("/x.pdf"), QString()), ZelPdfNoDrawing);
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/x.pdf")));
    // A readable drawing is needed from here on, so that the errors below come from the target and
    // not from the source.
    const QString drawing = writeDrawing();
    // The module does not create missing folders for the output.
    EXPECT_EQ(ZelPdf(drawing, work + QStringLiteral("/no/such/folder/x.pdf"), QString()), ZelPdfCannotWrite);
    EXPECT_EQ(ZelPdf(drawing, QString(), QString()), ZelPdfBadArguments);
    // An output path with another ending gets ".pdf".
    EXPECT_EQ(ZelPdf(drawing, work + QStringLiteral("/plan.dwg"), QString()), ZelPdfOk);
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/plan.pdf")));
}

TEST(PdfModule, VersionTextAsGeometryAndTheShownWindowFollowTheOptionFile)
{
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_FAIL() << tool << " (poppler-utils) is missing: run scripts/install-deps.sh";
    const QString drawing = writeDrawing();
    struct Case {
        const char* name;
        QStringList options;
        const char* version;
        bool textKept;
        double minWidth, maxWidth;  // inked width as a part of the page
    };
    // Shared by all cases: model space only, on A4 landscape. The extents are 2:1 and the page
    // about 1.41:1, so the width limits the fit and the default view fills nearly the whole page
    // width.
    const QStringList model = {"[g_bPdfDirektModell]", "1", "[g_dPaperW]", "297", "[g_dPaperH]", "210"};
    const Case cases[] = {
        {"defaults: PDF 1.6, text as text, the extents", model, "1.6", true, 0.9, 1.0},
        {"PDF 1.4 and SHX texts as outlines", model + QStringList{"[g_PdfVersion]", "PDF 1.4", "[g_bSHXAsGeometry]", "1"},
         "1.4", false, 0.9, 1.0},
        // The limits run from 0,0 to 1000,500: the 100 units of the line take a tenth.
        {"zoom to the limits", model + QStringList{"[g_bZoomToLimits]", "1"}, "1.6", true, 0.07, 0.13},
        // 1:1 on 297 mm paper: 100 mm of line are a third of the page.
        {"plotted 1:1", model + QStringList{"[g_bPDFplotinScale]", "1", "[g_strPDFplotinScaleScale]", "1:1"}, "1.6",
         true, 0.31, 0.36},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString options = testenv::testDir() + QStringLiteral("/ZelTempOptV%1.op4").arg(n);
        const QString out = testenv::testDir() + QStringLiteral("/view%1.pdf").arg(n++);
        ASSERT_TRUE(platform::writeTextLines(options, c.options));
        // The tools below need the PDF, so a failed run ends the test here.
        ASSERT_EQ(ZelPdf(drawing, out, options), ZelPdfOk);
        const QString info = pdfinfo(out);
        EXPECT_EQ(QRegularExpression(QStringLiteral("PDF version:\\s+([\\d.]+)")).match(info).captured(1),
                  QLatin1StringView(c.version))
            << info.toStdString();
        // The "-" sends the text to standard output, where run() collects it. Text drawn as
        // outlines holds no characters, so PLAN must then be absent.
        const QString text = run(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        EXPECT_EQ(text.contains(QStringLiteral("PLAN")), c.textKept) << text.toStdString();
        const double width = inkedWidthFraction(out);
        EXPECT_GE(width, c.minWidth);
        EXPECT_LE(width, c.maxWidth);
    }
}
