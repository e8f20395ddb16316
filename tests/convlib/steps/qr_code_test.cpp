// The QR code: module files read into the job (with the outline contours), the step's entities
// per form and switch, and a code from our encoder drawn into a drawing that ezdxf accepts.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ezdxf_check.h"
#include "kit/render/render.h"
#include "kit/entities.h"
#include "platform/textfile.h"
#include "step_support.h"
#include "steps/qr_code.h"
#include "test_env.h"

namespace {

// A light module has a square too. It is written to the file like a dark one and counts as a
// module there, but gives no outline.
struct Module {
    bool dark;
    double x0, y0;  // lower left corner of a unit square
};

// A module file: the switches, form and colours, the frame (0,0)-(10,10) and the modules.
QString moduleFile(const QTemporaryDir& dir, const QString& switches, int form, const QList<Module>& modules,
                   const QString& layer = QString(), const QStringList& colours = {"0", "0", "0", "0", "0", "0", "255", "255", "255"})
{
    QStringList lines = switches.split(u',');
    // Only a null string writes the flag 0. A name of blanks is not null, so it writes 1 and lets
    // a test cover that case.
    lines << (layer.isNull() ? QStringLiteral("0") : QStringLiteral("1")) << layer
          << QString::number(form) << QStringLiteral("0");
    lines << colours;
    lines << QStringList{"0", "0", "10", "0", "10", "10", "0", "10"};
    lines << QString::number(modules.size());
    for (const Module& m : modules) {
        lines << (m.dark ? QStringLiteral("1") : QStringLiteral("0"));
        // The corners run counterclockwise from the lower left, the same direction as the frame.
        const double c[4][2] = {{m.x0, m.y0}, {m.x0 + 1, m.y0}, {m.x0 + 1, m.y0 + 1}, {m.x0, m.y0 + 1}};
        for (const auto& p : c)
            lines << QString::number(p[0]) << QString::number(p[1]);
    }
    // The name is fixed, so a second call with the same directory overwrites the first file. Each
    // file must be read before the next is made.
    const QString path = dir.filePath(QStringLiteral("qr.txt"));
    EXPECT_TRUE(platform::writeTextLines(path, lines));
    return path;
}

int pointsSkipped(const ZelTheigaConversion& j)
{
    int n = 0;
    for (const auto& p : j.m_arrQRPolylines)
        n += p.skip;
    return n;
}

}  // namespace

TEST(QrModuleFile, ContoursOfDarkRegions)
{
    QTemporaryDir dir;
    // The points are the outer edges plus one closing point per outline. One dark module has 4
    // edges, so 5 points. Two side by side lose the edge they share: 8 - 2 = 6 edges, so 7 points,
    // of which (1, 0) and (1, 1) lie in the middle of straight sides and are marked to be skipped.
    // Solids count light modules as well, so three modules give 3 solids but only two outlines.
    const struct {
        const char* name;
        QList<Module> modules;
        qsizetype points, skipped, solids;
    } cases[] = {
        {"no modules", {}, 0, 0, 0},
        {"one dark module", {{true, 0, 0}}, 5, 0, 1},
        {"two dark modules sharing an edge", {{true, 0, 0}, {true, 1, 0}}, 7, 2, 2},
        {"light modules give no edges", {{false, 0, 0}, {false, 1, 0}}, 0, 0, 2},
        {"two separate regions", {{true, 0, 0}, {false, 1, 0}, {true, 2, 0}}, 10, 0, 3},
        // The closing point of the first outline lies in line with the next outline's start.
        {"closing point in line with the next start", {{true, 0, 0}, {true, 0, -5}}, 10, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepJob s;
        ASSERT_TRUE(ReadQRCodeFile(s.job, moduleFile(dir, "1,1,1,0", 1, c.modules)));
        EXPECT_EQ(s.job.m_arrQRSolids.size(), c.solids);
        EXPECT_EQ(s.job.m_arrQRPolylines.size(), c.points);
        EXPECT_EQ(pointsSkipped(s.job), c.skipped);
        // Every outline ends at its start point.
        const auto& points = s.job.m_arrQRPolylines;
        // The outlines lie one after the other in a single list, separated only by the start mark.
        // An outline therefore ends at the last point or right before the next start.
        for (qsizetype k = 0, start = 0; k < points.size(); ++k) {
            if (points.at(k).start)
                start = k;
            if (k + 1 == points.size() || points.at(k + 1).start) {
                EXPECT_EQ(points.at(k).x, points.at(start).x);
                EXPECT_EQ(points.at(k).y, points.at(start).y);
            }
        }
        // The loop takes index 0 for the first start, which holds only if the first point carries
        // the mark.
        EXPECT_TRUE(points.isEmpty() || points.front().start);
    }
}

TEST(QrModuleFile, ValuesColoursAndFailures)
{
    QTemporaryDir dir;
    StepJob s;
    ASSERT_TRUE(ReadQRCodeFile(s.job, moduleFile(dir, "1,0,1,0", 2, {{true, 0, 0}}, QStringLiteral(" QR layer "),
                                                 {"300", "1", "2", "3", "4", "5", "6", "7", "8"})));
    EXPECT_TRUE(s.job.m_bQRHatch);
    EXPECT_FALSE(s.job.m_bQRBackground);
    EXPECT_TRUE(s.job.m_bQRLayer);
    // The reader keeps the blanks around the name.
    EXPECT_EQ(s.job.m_strQRLayer, QStringLiteral(" QR layer "));
    EXPECT_EQ(s.job.m_iQRForm, 2);
    // The three values are packed with red in the lowest byte: 300 - 256 = 44, so the result is 44
    // + 256 + 131072 = 131372.
    EXPECT_EQ(s.job.m_clrQRHatch, 44 + 1 * 256 + 2 * 65536);  // 300 keeps its low 8 bits
    EXPECT_EQ(s.job.m_dQRFrameX[2], 10.0);
    // Form 2 leaves the contours of an earlier form-1 read as they were.
    EXPECT_TRUE(s.job.m_arrQRPolylines.isEmpty());

    // A file that cannot be opened changes nothing and says so, also in a silent job.
    s.job.m_bSilent = true;
    EXPECT_FALSE(ReadQRCodeFile(s.job, dir.filePath(QStringLiteral("missing.txt"))));
    // Still the form from the successful read above, so the failed one did not overwrite the job.
    EXPECT_EQ(s.job.m_iQRForm, 2);
}

TEST(QrCodeStep, EntitiesByFormAndSwitch)
{
    QTemporaryDir dir;
    // Six modules, four of them dark. The first two touch and share one outline; those at (4, 4)
    // and (6, 6) stand alone, which makes three outlines.
    const QList<Module> modules = {{true, 0, 0}, {true, 1, 0}, {false, 2, 0}, {true, 4, 4}, {false, 5, 5}, {true, 6, 6}};
    // The boundary switch covers the frame as well as the outlines, so without it there are no
    // polylines at all. Form 2 outlines each dark module by itself: 1 + 4 = 5. In form 3 light
    // modules get a circle too, and only dark ones a hatch: 6 circles and 4 hatches without
    // background. With it the first four modules are skipped, leaving 2 circles and 1 dark hatch,
    // plus the hatch of the background.
    const struct {
        const char* name;
        const char* switches;  // hatch, background, boundary
        int form;
        int polylines, solids, hatches, circles;
    } cases[] = {
        // The frame, two contours (the pair and the lone module at 4,4 and 6,6 are three), H1 and H2.
        {"outlines with everything", "1,1,1,0", 1, 1 + 3, 0, 2, 0},
        {"outlines without boundary", "1,0,0,0", 1, 0, 0, 1, 0},
        {"modules with boundary only", "0,0,1,0", 2, 1 + 4, 0, 0, 0},
        {"modules filled", "1,1,0,0", 4, 0, 6, 2, 0},
        {"dots skip the first four with background", "1,1,1,0", 3, 1, 0, 2, 2},
        {"dots without background", "1,0,1,0", 3, 1, 0, 4, 6},
        {"another form draws the frame only", "0,0,1,0", 7, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepJob s;
        auto db = opsfix::emptyDrawing();
        s.job.m_bQRCode = true;
        s.job.m_strQRCodeFile = moduleFile(dir, c.switches, c.form, modules);
        EXPECT_TRUE(ZelDrawQRCode(s.job, *db));
        EXPECT_FALSE(s.job.m_bFailed);
        const kit::BlockTableRecord* model = db->modelSpace();
        EXPECT_EQ(int(liveOf<kit::Polyline>(model).size()), c.polylines);
        EXPECT_EQ(int(liveOf<kit::Solid>(model).size()), c.solids);
        EXPECT_EQ(int(liveOf<kit::Hatch>(model).size()), c.hatches);
        EXPECT_EQ(int(liveOf<kit::Circle>(model).size()), c.circles);
    }
}

TEST(QrCodeStep, ColoursLayerOrderAndSwitchOff)
{
    QTemporaryDir dir;
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // False means that no QR code was asked for, and the drawing stays empty.
    EXPECT_FALSE(ZelDrawQRCode(s.job, *db));  // no QR code asked for
    EXPECT_TRUE(liveEntities(db->modelSpace()).empty());

    s.job.m_bQRCode = true;
    // The nine values are three colours: red for the dark fill, blue for the outline and green for
    // the background. Three different ones show that none is mixed up with another.
    s.job.m_strQRCodeFile = moduleFile(dir, "1,1,1,0", 1, {{true, 0, 0}}, QStringLiteral("QR"),
                                       {"255", "0", "0", "0", "0", "255", "0", "255", "0"});
    ASSERT_TRUE(ZelDrawQRCode(s.job, *db));
    // The entities come in the order of the block, which is also the drawing order, so the index
    // tells which fill lies on top.
    const auto hatches = liveOf<kit::Hatch>(db->modelSpace());
    ASSERT_EQ(hatches.size(), 2u);
    // The background fill of the frame lies beneath the dark fill.
    EXPECT_EQ(hatches[0]->color(), kit::Color::fromRgb(0, 255, 0));
    EXPECT_EQ(hatches[0]->loops().at(0).edges.size(), 4u);  // the frame
    EXPECT_EQ(hatches[1]->color(), kit::Color::fromRgb(255, 0, 0));
    EXPECT_EQ(hatches[1]->numLoops(), 1);
    const auto lines = liveOf<kit::Polyline>(db->modelSpace());
    ASSERT_EQ(lines.size(), 2u);
    // The frame keeps colour index 7 whatever colours the file holds.
    EXPECT_EQ(lines[0]->color(), kit::Color::fromIndex(7));  // the frame
    EXPECT_EQ(lines[1]->color(), kit::Color::fromRgb(0, 0, 255));
    EXPECT_TRUE(lines[1]->isClosed());
    EXPECT_EQ(lines[1]->layer(), QStringLiteral("QR"));
    // An empty drawing does not have this layer, so the step has to create the record itself.
    EXPECT_TRUE(db->layerTable()->has(QStringLiteral("QR")));

    // Index colours; a layer name of blanks is no layer.
    StepJob t;
    auto db2 = opsfix::emptyDrawing();
    t.job.m_bQRCode = true;
    t.job.m_strQRCodeFile = moduleFile(dir, "1,0,1,0", 1, {{true, 0, 0}}, QStringLiteral("   "),
                                       {"255", "0", "0", "0", "0", "0", "0", "0", "0"});
    {
        QStringList lines = platform::readTextLines(t.job.m_strQRCodeFile);
        // The eighth line is the colour mode, which moduleFile always writes as 0. With 1, the red
        // triple 255, 0, 0 becomes colour index 1, not index 255.
        lines[7] = QStringLiteral("1");
        ASSERT_TRUE(platform::writeTextLines(t.job.m_strQRCodeFile, lines));
    }
    ASSERT_TRUE(ZelDrawQRCode(t.job, *db2));
    const auto h = liveOf<kit::Hatch>(db2->modelSpace());
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0]->color(), kit::Color::fromIndex(1));
    EXPECT_EQ(h[0]->layer(), QStringLiteral("0"));

    // A module file that is missing fails the run: the drawing would lack its QR code.
    StepJob u;
    u.job.m_bQRCode = true;
    u.job.m_strQRCodeFile = dir.filePath(QStringLiteral("missing.txt"));
    auto db3 = opsfix::emptyDrawing();
    // The result is true although nothing was drawn: it tells that a QR code was asked for, not
    // that it succeeded. Callers have to look at m_bFailed for that.
    EXPECT_TRUE(ZelDrawQRCode(u.job, *db3));
    EXPECT_TRUE(u.job.m_bFailed);
    EXPECT_TRUE(liveEntities(db3->modelSpace()).empty());
}

TEST(QrCodeStep, EncodedTextDrawnIntoADrawingEzdxfAccepts)
{
    QTemporaryDir dir;
    const QString encoder = testenv::binDir() + QStringLiteral("/norvane-qrencode");
    for (int form : {1, 2, 3}) {
        SCOPED_TRACE(form);
        const QString file = dir.filePath(QStringLiteral("code-%1.txt").arg(form));
        QProcess p;
        // The options come first, then the text and the output file. The ä takes the text beyond
        // ASCII.
        p.start(encoder, {QStringLiteral("-l"), QStringLiteral("H"), QStringLiteral("--form"), QString::number(form),
                          QStringLiteral("--background"), QStringLiteral("--layer"), QStringLiteral("QR-Code"),
                          QStringLiteral("Zeichnung 4711 ä"), file});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        StepJob s;
        auto db = opsfix::emptyDrawing();
        s.job.m_bQRCode = true;
        s.job.m_strQRCodeFile = file;
        ASSERT_TRUE(ZelDrawQRCode(s.job, *db));
        EXPECT_FALSE(s.job.m_bFailed);
        // A low bound that holds for the three forms, although each draws a different number of
        // entities.
        EXPECT_GT(liveEntities(db->modelSpace()).size(), 10u);
        const QString out = dir.filePath(QStringLiteral("qr-%1.dxf").arg(form));
        db->save(out, kit::SaveType::DXF, kit::Version::AC1032);
        // The second call runs only when the check fails, to put the failures into the message.
        EXPECT_TRUE(testenv::ezdxfFailures({out}).isEmpty()) << testenv::ezdxfFailures({out}).join(u'\n').toStdString();
    }
    // Bad arguments and a text too long for any symbol are errors.
    QProcess bad;
    // "X" is not one of the error correction levels L, M, Q and H. Exit code 2 stands for bad
    // arguments, 1 for a text that cannot be encoded.
    bad.start(encoder, {QStringLiteral("-l"), QStringLiteral("X"), QStringLiteral("a"), dir.filePath(QStringLiteral("x"))});
    ASSERT_TRUE(bad.waitForFinished(30000));
    EXPECT_EQ(bad.exitCode(), 2);
    QProcess tooLong;
    // The largest QR symbol holds 7089 digits and far fewer letters, so 8000 characters fit at no
    // level.
    tooLong.start(encoder, {QString(8000, u'x'), dir.filePath(QStringLiteral("y"))});
    ASSERT_TRUE(tooLong.waitForFinished(30000));
    EXPECT_EQ(tooLong.exitCode(), 1);
}

TEST(QrCodeStep, DrawnCodesDecodeBackInEveryForm)
{
    // The decoder is an outside program, so the test is skipped rather than failed where it is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    const QString text = QStringLiteral("Norvane 4711 Zeichnung");
    for (int form = 1; form <= 5; ++form) {
        SCOPED_TRACE(form);
        // The same file is overwritten for each form; the images have the form in their name and
        // stay side by side.
        const QString file = dir.filePath(QStringLiteral("code.txt"));
        QProcess encode;
        encode.start(testenv::binDir() + QStringLiteral("/norvane-qrencode"),
                     {QStringLiteral("--form"), QString::number(form), QStringLiteral("--background"), text, file});
        ASSERT_TRUE(encode.waitForFinished(30000));
        ASSERT_EQ(encode.exitCode(), 0);
        StepJob s;
        auto db = opsfix::emptyDrawing();
        s.job.m_bQRCode = true;
        s.job.m_strQRCodeFile = file;
        ASSERT_TRUE(ZelDrawQRCode(s.job, *db));
        kit::render::RenderOptions options;
        // The margin keeps the code off the edge of the image, and without antialiasing the
        // modules have hard edges with no grey pixels between dark and light.
        options.marginFraction = 0.05;
        options.antialiasing = false;
        const QImage image = kit::render::renderToImage(*db, QSize(400, 400), 96, options);
        const QString png = dir.filePath(QStringLiteral("code-%1.png").arg(form));
        ASSERT_TRUE(image.save(png));
        QProcess decode;
        // With --raw only the decoded text is printed, without the name of the symbol type in
        // front. The line break at its end is trimmed before the comparison.
        decode.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        ASSERT_TRUE(decode.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(decode.readAllStandardOutput()).trimmed(), text);
    }
}
