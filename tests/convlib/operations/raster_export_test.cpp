// The raster export job on a temporary drawing in the work folder: sizes, endings, methods,
// depths, the background colour and a missing drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "drivers/save_rules.h"
#include "kit/render/raster_file.h"
#include "operations/raster_export.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// A red filled square (0,0)-(100,100) and a line to (200,0): the extents are twice as wide as
// high, so the right half of the picture is background.
void writeTemporaryDrawing(const QString& workFolder)
{
    auto db = opsfix::emptyDrawing();
    // Creating the hatch only ties it to the database. It is drawn because it is appended to the
    // model space below, after its loop and colour are set.
    auto* h = kit::newEntity<kit::Hatch>(db.get());
    h->initNew();
    kit::Hatch::Loop loop;
    loop.flags = 3;
    loop.vertices = {{{0, 0}}, {{100, 0}}, {{100, 100}}, {{0, 100}}};
    h->appendLoop(loop);
    h->setColor(kit::Color::fromIndex(1));
    db->modelSpace()->appendEntity(h);
    opsfix::addLine(db->modelSpace(), {0, 0, 0}, {200, 0, 0})->setColor(kit::Color::fromIndex(1));
    std::string out;
    db->writeDxf(out);
    // The name comes from the constant the export itself uses, so the drawing lies where the job
    // will look for it.
    QFile f(workFolder + QString::fromUtf16(kTempPdfRasterDrawing));
    // ASSERT needs a function that returns void, and it leaves only this helper, not the test that
    // called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(out.data(), qint64(out.size()));
}

// The cases of a loop share one folder. An image left by the previous case would satisfy the next
// check for an existing file, so all files go; subfolders stay.
void clearFolder(const QString& folder)
{
    QDir d(folder);
    for (const QString& f : d.entryList(QDir::Files))
        d.remove(f);
}

// The defaults ask for 100 x 50, the same 2 to 1 shape as the extents of the temporary drawing, so
// the picture is filled without a margin at one side.
struct RasterJob : StepJob {
    QString work = testenv::testDir() + u'/';
    RasterJob()
    {
        job.m_strWorkFolder = work;
        job.m_i18_editx = 100;
        job.m_i18_edity = 50;
        // This is the position in the list of depths, not a number of bits: choice 4 stands for 24
        // bits.
        job.m_i18_tiefe = 4;
        job.m_b18_model = true;
        job.m_b18_layout = false;
        job.m_b18_ext = true;
    }
    // The run as after a conversion that saved the temporary drawing for an output path; the
    // export's result (1 when it ran to its end).
    int run(const QString& outputName)
    {
        job.m_bHandOffDrawingSaved = true;
        job.m_strRequestedOutputFile = work + outputName;
        // The output path names the temporary drawing, while the image asked for is kept in the
        // requested path above; the export needs both.
        job.m_strOutputFile = work + QString::fromUtf16(kTempPdfRasterDrawing);
        return ZelExportRasterJob(job);
    }
};

}  // namespace

TEST(RasterExport, EndingsChooseTheEncoderAndTheBitmapIsTwoPercentLarger)
{
    struct Case {
        const char* name;
        bool written;
    };
    // The endings are matched exactly. The short forms jpg and tif are not taken, nor is PNG in
    // capitals.
    const Case cases[] = {{"out.png", true}, {"out.tiff", true}, {"out.jpeg", true}, {"out.bmp", true},
                          {"out.gif", true}, {"out.jpg", false}, {"out.tif", false}, {"out.PNG", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RasterJob t;
        t.job.m_bSilent = false;
        writeTemporaryDrawing(t.work);
        // The recorder keeps the messages of earlier cases, so the count before the run is needed
        // to find the one this case adds.
        const int shown = int(testenv::recorder().texts().size());
        // An ending no encoder takes writes no image: the export fails with a message.
        EXPECT_EQ(t.run(QString::fromLatin1(c.name)), c.written ? 1 : 0);
        EXPECT_EQ(t.job.m_bFailed, !c.written);
        EXPECT_EQ(QFile::exists(t.work + QLatin1StringView(c.name)), c.written);
        if (c.written) {
            EXPECT_TRUE(QFile::exists(t.work + QStringLiteral("ZelTempBMP.bmp")));
            // Two percent is added to each side: 100 becomes 102 and 50 becomes 51.
            EXPECT_EQ(t.view.stepTexts.last(), QStringLiteral("Generate Raster File 102 x 51"));
            const QImage img = kit::render::readRasterFile(t.work + QLatin1StringView(c.name));
            EXPECT_EQ(img.size(), QSize(102, 51));
        } else {
            ASSERT_EQ(testenv::recorder().texts().size(), shown + 1);
            EXPECT_TRUE(testenv::recorder().texts().last().contains(QLatin1StringView(c.name)));
        }
        clearFolder(t.work);
    }
}

TEST(RasterExport, GreyLevelsAndBlackAndWhiteChangeOnlyWhatIsNotBackground)
{
    struct Case {
        int method;
        QRgb inside;  // inside the red square
    };
    // Grey is the plain mean of the three channels, (255 + 0 + 0) / 3 = 85. In black and white the
    // red becomes black.
    const Case cases[] = {{0, qRgb(255, 0, 0)}, {1, qRgb(85, 85, 85)}, {2, qRgb(0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        RasterJob t;
        writeTemporaryDrawing(t.work);
        t.job.m_i18_method = c.method;
        EXPECT_EQ(t.run(QStringLiteral("out.png")), 1);
        const QImage img = kit::render::readRasterFile(t.work + QStringLiteral("out.png"));
        ASSERT_FALSE(img.isNull());
        // The picture shows 200 x 100 units in 102 x 51 pixels, so pixel (25, 25) lies near (50,
        // 50), inside the square, and column 80 near x = 158, to the right of it. The mask removes
        // the alpha byte.
        EXPECT_EQ(img.pixel(25, 25) & 0xFFFFFF, c.inside & 0xFFFFFF);
        EXPECT_EQ(img.pixel(80, 25) & 0xFFFFFF, 0xFFFFFFu);  // background stays white
        if (c.method != 0)
            EXPECT_EQ(t.view.rangeHigh, 102);  // the bar ran over the columns
        clearFolder(t.work);
    }
}

TEST(RasterExport, DepthBackgroundAndAMethodWithoutOutput)
{
    RasterJob t;
    writeTemporaryDrawing(t.work);
    t.job.m_i18_tiefe = 2;  // 8 bits
    t.job.m_i18_editR = 0;
    t.job.m_i18_editG = 0;
    t.job.m_i18_editB = 255;
    EXPECT_EQ(t.run(QStringLiteral("out.bmp")), 1);
    int depth = 0;
    const QImage img = kit::render::readRasterFile(t.work + QStringLiteral("out.bmp"), &depth);
    EXPECT_EQ(depth, 8);
    // Blue must survive the reduction to 8 bits exactly, so the palette has to hold the background
    // colour itself.
    EXPECT_EQ(img.pixel(80, 25) & 0xFFFFFF, 0x0000FFu);
    int bmpDepth = 0;
    kit::render::readRasterFile(t.work + QStringLiteral("ZelTempBMP.bmp"), &bmpDepth);
    // The intermediate bitmap already has the chosen depth; it is not reduced only when the final
    // image is written.
    EXPECT_EQ(bmpDepth, 8);

    // A method that writes no image fails the export.
    RasterJob five;
    writeTemporaryDrawing(five.work);
    five.job.m_i18_method = 5;
    EXPECT_EQ(five.run(QStringLiteral("five.png")), 0);
    EXPECT_FALSE(QFile::exists(five.work + QStringLiteral("five.png")));
    EXPECT_TRUE(five.job.m_bFailed);
}

TEST(RasterExport, AMissingTemporaryDrawingFailsTheJobWithTheKitsMessage)
{
    // No temporary drawing is written here, which is the whole setup of the failure.
    RasterJob t;
    t.job.m_bSilent = false;
    t.run(QStringLiteral("out.png"));
    EXPECT_TRUE(t.job.m_bFailed);
    EXPECT_FALSE(QFile::exists(t.work + QStringLiteral("out.png")));
    // The failure is reported once; a second message from an outer step would break this count.
    ASSERT_EQ(testenv::recorder().texts().size(), 1);
    EXPECT_TRUE(testenv::recorder().texts().front().contains(QStringLiteral("not found"), Qt::CaseInsensitive))
        << testenv::recorder().texts().front().toStdString();

    // A size beyond what can be made fails the same way, before any drawing is read.
    RasterJob big;
    writeTemporaryDrawing(big.work);
    // 100000 x 100000 is ten thousand million pixels, about 30 GB at the default 24 bits.
    big.job.m_i18_editx = 100000;
    big.job.m_i18_edity = 100000;
    big.job.m_bSilent = true;
    big.run(QStringLiteral("big.png"));
    EXPECT_TRUE(big.job.m_bFailed);
    // The drawing is present this time, so the absent bitmap shows that the size alone ended the
    // job.
    EXPECT_FALSE(QFile::exists(big.work + QStringLiteral("ZelTempBMP.bmp")));
}

TEST(RasterExport, EndingsAndDepthChoices)
{
    EXPECT_EQ(RasterFormatOfPath(QStringLiteral("a.tiff")), int(kit::render::RasterFormat::Tiff));
    EXPECT_EQ(RasterFormatOfPath(QStringLiteral("a.jpeg")), int(kit::render::RasterFormat::Jpeg));
    // -1 means that no encoder takes the ending; here the capital P is enough.
    EXPECT_EQ(RasterFormatOfPath(QStringLiteral("a.Png")), -1);
    // Choices 0 to 6 are used as they are, and index 7 stands for the choice -1, which falls back
    // to 32 bits like 5 and 6.
    const int depths[] = {1, 4, 8, 16, 24, 32, 32, 32};
    for (int choice = 0; choice < 8; ++choice)
        EXPECT_EQ(RasterDepthOfChoice(choice == 7 ? -1 : choice), depths[choice]) << choice;
}

#include "driver_job.h"

TEST(RasterExport, JobModeTwoConvertsAndWritesTheRequestedImage)
{
    DriverJob t;
    t.job.m_strOutputKind = QStringLiteral("PNG");
    t.job.m_strOutputFile = t.outputFolder + QStringLiteral("/Plan.png");
    t.job.JobMode = 2;
    t.job.m_i18_editx = 200;
    t.job.m_i18_edity = 100;
    t.job.RunWithoutWindow();
    EXPECT_FALSE(t.job.m_bFailed) << testenv::recorder().texts().join(u'\n').toStdString();
    const QImage img = kit::render::readRasterFile(t.outputFolder + QStringLiteral("/Plan.png"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(204, 102));
    // The right size would also fit an empty picture, so at least one pixel must differ from
    // white. The loops stop at the first one.
    bool inked = false;
    for (int y = 0; y < img.height() && !inked; ++y)
        for (int x = 0; x < img.width() && !inked; ++x)
            inked = (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(inked);
}

TEST(RasterExport, JobModeTwoWithoutAnImageToWriteFailsAndLeavesNothing)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* output;
        int method;
    };
    // Two rows fail by their ending and one by a method that writes nothing. The last two ask for
    // a drawing kind although the path ends in png, so a valid ending alone is not enough.
    const Case cases[] = {{"jpg", "JPG", "Plan.jpg", 0},        {"upper case", "PNG", "Plan.PNG", 0},
                          {"no method", "PNG", "Plan.png", -1}, {"DXF kind", "DXF", "Plan.png", 0},
                          {"DWG kind", "DWG", "Plan.png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverJob t;
        // A drawing ezdxf wrote.
        t.job.m_strInputFile = QDir(testenv::sourceDir()).filePath(QStringLiteral("tests/convlib/data/duplicates.dxf"));
        t.job.m_strOutputKind = QString::fromLatin1(c.kind);
        t.job.m_strOutputFile = t.outputFolder + u'/' + QLatin1StringView(c.output);
        t.job.JobMode = 2;
        t.job.m_bSilent = false;
        t.job.m_i18_editx = 200;
        t.job.m_i18_edity = 100;
        t.job.m_i18_method = c.method;
        const int shown = int(testenv::recorder().texts().size());
        t.job.RunWithoutWindow();
        EXPECT_TRUE(t.job.m_bFailed);
        // The folder must be empty, so neither the requested image nor a converted drawing may be
        // left behind after the failure.
        EXPECT_TRUE(QDir(t.outputFolder).entryList(QDir::Files).isEmpty()) << QDir(t.outputFolder).entryList(QDir::Files).join(u' ').toStdString();
        ASSERT_EQ(testenv::recorder().texts().size(), shown + 1) << testenv::recorder().texts().join(u'\n').toStdString();
        // The message has to name the requested file and not the temporary drawing the job works
        // with.
        EXPECT_TRUE(testenv::recorder().texts().last().contains(QLatin1StringView(c.output)))
            << testenv::recorder().texts().last().toStdString();
    }
}
