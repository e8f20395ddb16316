// Rendering of small drawings built through the kit: pixels sampled at computed positions.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "kit/ops/blocks.h"
#include "kit/ops/extents.h"
#include "render_fixture.h"

using namespace kit;
using namespace renderfix;
using render::RenderReport;
using opsfix::addCircle;
using opsfix::addInsert;
using opsfix::addLayer;
using opsfix::addLine;
using opsfix::addPolyline;

namespace {

constexpr QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

BlockTableRecord* model(Database& db) { return db.modelSpace(); }

Hatch* addSquareHatch(BlockTableRecord* r, double x0, double y0, double x1, double y1)
{
    auto* h = newEntity<Hatch>(r->database());
    h->initNew();
    Hatch::Loop loop;
    loop.flags = 3;
    loop.vertices = {{{x0, y0}}, {{x1, y0}}, {{x1, y1}}, {{x0, y1}}};
    h->appendLoop(loop);
    r->appendEntity(h);
    return h;
}

// Pattern lines at 45 degrees through the origin, every `spacing` units, continuous.
void setDiagonalPattern(Hatch* h, double spacing)
{
    h->setPattern(QStringLiteral("ANSI31"));
    TagList p;
    p.appendDouble(52, 0.0);
    p.appendDouble(41, 1.0);
    p.appendInt(77, 0);
    p.appendInt(78, 1);
    p.appendDouble(53, 45.0);
    p.appendDouble(43, 0.0);
    p.appendDouble(44, 0.0);
    p.appendDouble(45, -spacing / std::sqrt(2.0));
    p.appendDouble(46, spacing / std::sqrt(2.0));
    p.appendInt(79, 0);
    const int at = h->groups().find(98);
    h->groups().insert(at, p);
}

}  // namespace

TEST(RenderGeometry, LinesCirclesArcsAndPolylinesLandWhereTheDrawingPutsThem)
{
    auto db = opsfix::emptyDrawing();
    addLine(model(*db), {10, 10, 0}, {90, 10, 0});
    addCircle(model(*db), {50, 50, 0}, 20);
    opsfix::addArc(model(*db), {50, 50, 0}, 40, 0, M_PI / 2);  // from (90,50) to (50,90)
    // A polyline with a bulge of 1: a half circle from (10,80) to (30,80) over the top.
    addPolyline(model(*db), {{{10, 80}, 0, 0, -1}, {{30, 80}}}, false);
    RenderReport report;
    const QImage img = draw(*db, fixedView(), &report);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.drawn, 4);
    EXPECT_EQ(at(img, 50, 10), kBlack);               // the line (colour 7 on white)
    EXPECT_EQ(at(img, 50, 10.5 + 3), kWhite);         // beside it
    EXPECT_EQ(at(img, 70, 50), kBlack);               // right of the circle
    EXPECT_EQ(at(img, 50, 50), kWhite);               // its centre
    const double c45 = 50 + 40 * std::cos(M_PI / 4);  // middle of the arc
    EXPECT_GT(inked(img, c45 - 1, c45 - 1, c45 + 1, c45 + 1), 0);
    const double c225 = 50 - 40 * std::cos(M_PI / 4);
    EXPECT_EQ(inked(img, c225 - 1, c225 - 1, c225 + 1, c225 + 1), 0);  // no arc in the third quadrant
    EXPECT_GT(inked(img, 19, 89, 21, 91), 0);         // the top of the half circle (radius 10)
    EXPECT_EQ(inked(img, 19, 69, 21, 71), 0);         // and nothing below the chord
}

TEST(RenderLayers, OffAndFrozenLayersAreHiddenAndColoursFollowTheLayer)
{
    auto db = opsfix::emptyDrawing();
    LayerTableRecord* red = addLayer(db.get(), QStringLiteral("Red"));
    red->setColor(Color::fromIndex(1));
    LayerTableRecord* off = addLayer(db.get(), QStringLiteral("Off"));
    off->setIsOff(true);
    LayerTableRecord* frozen = addLayer(db.get(), QStringLiteral("Frozen"));
    frozen->setIsFrozen(true);
    addLine(model(*db), {10, 20, 0}, {90, 20, 0})->setLayer(QStringLiteral("Red"));
    addLine(model(*db), {10, 40, 0}, {90, 40, 0})->setLayer(QStringLiteral("Off"));
    addLine(model(*db), {10, 60, 0}, {90, 60, 0})->setLayer(QStringLiteral("Frozen"));
    Line* blue = addLine(model(*db), {10, 80, 0}, {90, 80, 0});
    blue->setLayer(QStringLiteral("Red"));
    blue->setColor(Color::fromIndex(5));

    QImage img = draw(*db);
    EXPECT_EQ(at(img, 50, 20), kRed);
    EXPECT_EQ(at(img, 50, 40), kWhite);
    EXPECT_EQ(at(img, 50, 60), kWhite);
    EXPECT_EQ(at(img, 50, 80), kBlue);

    // Switched-off layers on request; frozen ones stay hidden.
    auto o = fixedView();
    o.showOffLayers = true;
    img = draw(*db, o);
    EXPECT_EQ(at(img, 50, 40), kBlack);
    EXPECT_EQ(at(img, 50, 60), kWhite);
}

TEST(RenderColours, TrueColourByBlockColourSevenAndColourModes)
{
    struct Case {
        const char* name;
        QColor background;
        render::ColorMode mode;
        QRgb byBlockInsert, trueColour, seven;
    };
    const QRgb grey = qGray(qRgb(10, 200, 30));
    const Case cases[] = {
        {"colour on white", Qt::white, render::ColorMode::Color, kBlue, 0x0AC81E, kBlack},
        {"colour on black", Qt::black, render::ColorMode::Color, kBlue, 0x0AC81E, kWhite},
        {"grey", Qt::white, render::ColorMode::Grey, QRgb(qGray(kBlue) * 0x010101), grey * 0x010101u, kBlack},
        {"monochrome", Qt::white, render::ColorMode::Monochrome, kBlack, kBlack, kBlack},
    };
    auto db = opsfix::emptyDrawing();
    BlockTableRecord* b = createBlockRecord(db.get(), QStringLiteral("B"));
    addLine(b, {0, 0, 0}, {80, 0, 0})->setColor(Color::byBlock());
    addInsert(model(*db), QStringLiteral("B"), {10, 20, 0})->setColor(Color::fromIndex(5));
    addLine(model(*db), {10, 50, 0}, {90, 50, 0})->setColor(Color::fromRgb(10, 200, 30));
    addLine(model(*db), {10, 80, 0}, {90, 80, 0})->setColor(Color::fromIndex(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = fixedView();
        o.background = c.background;
        o.colorMode = c.mode;
        const QImage img = draw(*db, o);
        EXPECT_EQ(at(img, 50, 20), c.byBlockInsert);
        EXPECT_EQ(at(img, 50, 50), c.trueColour);
        EXPECT_EQ(at(img, 50, 80), c.seven);
        EXPECT_EQ(at(img, 50, 65), c.background.rgb() & 0xFFFFFFu);
    }
}

TEST(RenderBlocks, NestedInsertsArePlacedScaledAndHiddenWithTheirLayers)
{
    auto db = opsfix::emptyDrawing();
    LayerTableRecord* red = addLayer(db.get(), QStringLiteral("Red"));
    red->setColor(Color::fromIndex(1));
    LayerTableRecord* off = addLayer(db.get(), QStringLiteral("Off"));
    off->setIsOff(true);
    BlockTableRecord* inner = createBlockRecord(db.get(), QStringLiteral("Inner"));
    addCircle(inner, {0, 0, 0}, 5);  // on layer 0: takes the reference's layer
    BlockTableRecord* outer = createBlockRecord(db.get(), QStringLiteral("Outer"));
    addInsert(outer, QStringLiteral("Inner"), {10, 0, 0}, {2, 2, 1});  // a circle of radius 10 at (10,0)
    Line* own = addLine(outer, {0, -20, 0}, {20, -20, 0});
    own->setLayer(QStringLiteral("Red"));
    addInsert(model(*db), QStringLiteral("Outer"), {40, 60, 0})->setLayer(QStringLiteral("Red"));
    addInsert(model(*db), QStringLiteral("Outer"), {40, 30, 0})->setLayer(QStringLiteral("Off"));

    const QImage img = draw(*db);
    // The visible reference: circle centre (50,60), radius 10, red through layer 0.
    EXPECT_EQ(at(img, 60, 60), kRed);
    EXPECT_EQ(at(img, 50, 60), kWhite);
    EXPECT_EQ(at(img, 50, 40), kRed);  // the block's own red line at y = 60 - 20
    // The reference on the switched-off layer: its layer-0 circle is hidden, the line on the
    // red layer still shows.
    EXPECT_EQ(inked(img, 58, 25, 62, 35), 0);
    EXPECT_EQ(at(img, 50, 10), kRed);
}

TEST(RenderHatches, SolidFillsItsBoundaryAndPatternLinesStayInside)
{
    auto db = opsfix::emptyDrawing();
    Hatch* solid = addSquareHatch(model(*db), 10, 10, 40, 40);
    solid->setColor(Color::fromIndex(3));
    Hatch* pattern = addSquareHatch(model(*db), 60, 10, 90, 40);
    setDiagonalPattern(pattern, 5.0);

    RenderReport report;
    const QImage img = draw(*db, fixedView(), &report);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(at(img, 25, 25), kGreen);
    EXPECT_EQ(at(img, 12, 38), kGreen);
    EXPECT_EQ(at(img, 45, 25), kWhite);
    // Diagonal lines 5 units apart: some pixels inked inside, none outside the square.
    const int inside = inked(img, 61, 11, 89, 39);
    EXPECT_GT(inside, 100);
    EXPECT_LT(inside, 57 * 57 / 2);
    EXPECT_EQ(inked(img, 60, 45, 95, 60), 0);
    EXPECT_EQ(inked(img, 50, 10, 58, 40), 0);
}

TEST(RenderTexts, TextIsInkedInsideTheBoxTheKitMeasures)
{
    auto db = opsfix::emptyDrawing();
    Text* t = opsfix::addText(model(*db), {10, 50, 0}, 10, QStringLiteral("HELLO"));
    auto* m = newEntity<MText>(db.get());
    m->setLocation({10, 30, 0});
    m->setDouble(40, 8.0, "AcDbMText");
    m->setContents(QStringLiteral("AB\\PCD"));
    model(*db)->appendEntity(m);

    RenderReport report;
    const QImage img = draw(*db, fixedView(), &report);
    EXPECT_TRUE(report.ok());
    TextMeasurer measurer;
    const auto box = textBoundingPoints(t, measurer);
    const double x1 = box[1].x;
    EXPECT_GT(x1, 30);
    EXPECT_GT(inked(img, 10, 50, x1, 60), 40);
    EXPECT_EQ(inked(img, x1 + 2, 48, 100, 62), 0);  // nothing right of the box
    EXPECT_EQ(inked(img, 10, 61.5, x1, 70), 0);     // nor above it
    // MTEXT: two lines hanging from (10,30), each 8 high.
    EXPECT_GT(inked(img, 10, 22, 25, 30), 10);
    EXPECT_GT(inked(img, 10, 8, 25, 16), 10);
}

TEST(RenderLines, LineweightsLinetypesAndPolylineWidths)
{
    auto db = opsfix::emptyDrawing();
    Line* heavy = addLine(model(*db), {10, 80, 0}, {90, 80, 0});
    heavy->setLineWeight(100);  // 1 mm: 20 pixels at 508 dpi
    // DASHED: 10 units dash, 10 units gap.
    auto* dashed = cast<LinetypeTableRecord>(db->linetypeTable()->getAt(QStringLiteral("DASHED")).object());
    ASSERT_TRUE(dashed);
    dashed->setInt(73, 2);
    dashed->setDouble(40, 20.0);
    dashed->groups().appendDouble(49, 10.0);
    dashed->groups().appendInt(74, 0);
    dashed->groups().appendDouble(49, -10.0);
    dashed->groups().appendInt(74, 0);
    addLine(model(*db), {0, 50, 0}, {100, 50, 0})->setLinetype(QStringLiteral("DASHED"));
    Polyline* wide = addPolyline(model(*db), {{{10, 20}}, {{90, 20}}}, false);
    wide->setDouble(43, 6.0, "AcDbPolyline");  // 12 pixels wide

    const QImage img = draw(*db, fixedView(), nullptr, 508.0);
    EXPECT_EQ(at(img, 50, 80 + 4), kBlack);
    EXPECT_EQ(at(img, 50, 80 + 7), kWhite);
    EXPECT_EQ(at(img, 5, 50), kBlack);   // first dash
    EXPECT_EQ(at(img, 15, 50), kWhite);  // first gap
    EXPECT_EQ(at(img, 25, 50), kBlack);
    EXPECT_EQ(at(img, 50, 22), kBlack);  // inside the polyline's width
    EXPECT_EQ(at(img, 50, 24), kWhite);

    // Without lineweights the heavy line is a hairline.
    auto o = fixedView();
    o.lineWeights = false;
    const QImage thin = draw(*db, o, nullptr, 508.0);
    EXPECT_EQ(at(thin, 50, 80 + 4), kWhite);
}

TEST(RenderPlotStyle, APenTableReplacesColourAndLineweightByIndex)
{
    auto db = opsfix::emptyDrawing();
    addLine(model(*db), {10, 50, 0}, {90, 50, 0})->setColor(Color::fromIndex(1));
    addLine(model(*db), {10, 20, 0}, {90, 20, 0})->setColor(Color::fromIndex(5));
    render::PlotStyleTable pens;
    pens.pens[1].color = QColor(Qt::green);
    pens.pens[1].lineWeight = 100;
    auto o = fixedView();
    o.plotStyle = &pens;
    const QImage img = draw(*db, o, nullptr, 508.0);
    EXPECT_EQ(at(img, 50, 50), kGreen);
    EXPECT_EQ(at(img, 50, 54), kGreen);
    EXPECT_EQ(at(img, 50, 20), kBlue);
}

TEST(RenderLayouts, AViewportShowsTheModelScaledIntoItsFrame)
{
    auto db = opsfix::emptyDrawing();
    addCircle(model(*db), {1000, 1000, 0}, 100);
    addLine(model(*db), {1000, 1120, 0}, {1000, 1400, 0});  // runs out of the viewport's frame
    auto* vp = db->create<Viewport>();
    vp->setPoint(10, {50, 50, 0}, "AcDbViewport");
    vp->setDouble(40, 60.0, "AcDbViewport");
    vp->setDouble(41, 60.0, "AcDbViewport");
    vp->setInt(68, 1, "AcDbViewport");
    vp->setInt(69, 2, "AcDbViewport");
    vp->setPoint(12, {1000, 1000, 0}, "AcDbViewport", false);
    vp->setDouble(45, 300.0, "AcDbViewport");  // 300 model units over 60 paper units: 1/5
    db->paperSpace()->appendEntity(vp);
    addLine(db->paperSpace(), {0, 0, 0}, {100, 100, 0})->setColor(Color::fromIndex(1));  // sets the sheet's extents

    auto o = fixedView();
    o.modelSpace = false;
    RenderReport report;
    const QImage img = draw(*db, o, &report);
    EXPECT_TRUE(report.ok());
    // The circle: centre (50,50) on paper, radius 20.
    EXPECT_EQ(at(img, 70, 50), kBlack);
    EXPECT_EQ(at(img, 50, 70), kBlack);
    EXPECT_EQ(at(img, 50, 50 - 10), kWhite);
    // The model's line is clipped at the frame (paper y 80).
    EXPECT_EQ(at(img, 50, 77), kBlack);
    EXPECT_EQ(inked(img, 49, 82, 51, 99), 0);
    // The frame itself.
    EXPECT_EQ(at(img, 20, 60), kBlack);
}

TEST(RenderErrors, AKitErrorOfOneEntityIsReportedAndTheRestIsDrawn)
{
    struct Throwing : HostServices {
        QString findFile(const QString&, const Database*, FindFileHint) override
        {
            throw Error(ErrorCode::CannotOpenFile, QStringLiteral("search failed"));
        }
    } services;
    auto db = opsfix::emptyDrawing();
    db->setHostServices(&services);
    auto* def = db->create<RasterImageDef>();
    def->setString(1, QStringLiteral("missing.png"), "AcDbRasterImageDef");
    db->addObject(def);
    auto* im = newEntity<RasterImage>(db.get());
    im->setPoint(10, {10, 10, 0}, "AcDbRasterImage");
    im->setPoint(11, {1, 0, 0}, "AcDbRasterImage");
    im->setPoint(12, {0, 1, 0}, "AcDbRasterImage");
    im->setPoint(13, {20, 20, 0}, "AcDbRasterImage", false);
    im->setHandle(340, def->handle(), "AcDbRasterImage");
    model(*db)->appendEntity(im);
    addLine(model(*db), {10, 50, 0}, {90, 50, 0});

    RenderReport report;
    const QImage img = draw(*db, fixedView(), &report);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(report.errors.size(), 1);
    EXPECT_TRUE(report.errors.front().contains(QStringLiteral("search failed")));
    EXPECT_EQ(at(img, 50, 50), kBlack);

    // A layout that does not exist is an error of the call.
    auto o = fixedView();
    o.modelSpace = false;
    o.layoutName = QStringLiteral("Nope");
    EXPECT_THROW(draw(*db, o), Error);
}

TEST(RenderView, ExtentsAreFittedCentredIntoTheTarget)
{
    auto db = opsfix::emptyDrawing();
    addLine(model(*db), {1e6, 1e6, 0}, {1e6 + 10, 1e6 + 5, 0});
    render::RenderOptions o;
    o.antialiasing = false;
    const QImage img = render::renderToImage(*db, QSize(101, 101), 96, o);
    // Width 10 over 101 pixels: the line runs from the left edge through the centre.
    EXPECT_NE(img.pixel(0, 75) & 0xFFFFFF, kWhite);
    EXPECT_NE(img.pixel(50, 50) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(50, 10) & 0xFFFFFF, kWhite);
}

TEST(RenderView, PlottedToScaleAUnitIsTheGivenPartOfAMillimetre)
{
    auto db = opsfix::emptyDrawing();
    addLine(model(*db), {0, 0, 0}, {100, 0, 0});
    render::RenderOptions o;
    o.antialiasing = false;
    o.unitsPerMm = 2.0;  // 1:2, 100 units are 50 mm: 500 dots at 10 dots per mm
    const QImage img = render::renderToImage(*db, QSize(1001, 101), 254, o);
    EXPECT_NE(img.pixel(500 - 245, 50) & 0xFFFFFF, kWhite);
    EXPECT_NE(img.pixel(500 + 245, 50) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(500 - 260, 50) & 0xFFFFFF, kWhite);
    EXPECT_EQ(img.pixel(500 + 260, 50) & 0xFFFFFF, kWhite);
}
