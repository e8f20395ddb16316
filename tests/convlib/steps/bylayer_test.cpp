// Colours to ByLayer in its three modes, entities that keep their colours, the colour layers of
// the split mode, and the resolution of ByLayer properties in named block definitions by mask.
#include <gtest/gtest.h>

#include "steps/drawing_helpers.h"
#include "steps/entity_steps.h"
#include "step_support.h"

namespace {

// The step may add layers while it runs, so the tests look a layer up again at the point of
// checking. A layer the step has to create, such as WALL-3, is compared with nullptr before its
// colour is read.
kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

// The colour is always set explicitly, even for ByLayer, so that a test does not depend on the
// colour a new line starts with.
kit::Line* lineOn(kit::BlockTableRecord* r, const char* layerName, const kit::Color& c)
{
    kit::Line* l = opsfix::addLine(r, {0, 0, 0}, {1, 0, 0});
    l->setLayer(QString::fromLatin1(layerName));
    l->setColor(c);
    return l;
}

}  // namespace

TEST(ByLayer, PlainModeDropsTheColoursButNotOfDimensionsAttributeDefinitionsOrFrozenLayers)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* red = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(1));
    kit::Line* frozen = lineOn(db->modelSpace(), "Spare", kit::Color::fromIndex(2));
    // Being on the frozen layer is all that sets this line apart from the red one on Walls, so the
    // freeze alone must be what preserves its colour 2.
    layer(*db, "Spare")->setIsFrozen(true);
    kit::Dimension* dim = addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    dim->setColorIndex(4);
    auto* def = kit::newEntity<kit::AttributeDefinition>(db.get());
    def->setColorIndex(5);
    db->modelSpace()->appendEntity(def);
    // With the switches still off the step returns false and leaves the red line at 1. This has to
    // come before the switch is set, because the run below takes that colour away.
    EXPECT_FALSE(ZelSetAllByLayer(s.job, *db));
    EXPECT_EQ(red->colorIndex(), 1);

    s.job.m_b13_ByLayerAll = true;
    EXPECT_TRUE(ZelSetAllByLayer(s.job, *db));
    EXPECT_TRUE(red->color().isByLayer());
    // Plain mode does not pass the colour on: the line loses its 1, Walls stays at 7, and the line
    // is therefore drawn in 7 afterwards.
    EXPECT_EQ(layer(*db, "Walls")->color().colorIndex(), 7);
    EXPECT_EQ(frozen->colorIndex(), 2);
    EXPECT_EQ(dim->colorIndex(), 4);
    EXPECT_EQ(def->colorIndex(), 5);
}

TEST(ByLayer, FirstColourModeHandsTheFirstColourToTheLayer)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* red = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(1));
    kit::Line* blue = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(5));
    // The first colour comes back after a different one. It must be compared with the colour the
    // layer received, 1, and not with that of the line before it, 5.
    kit::Line* red2 = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(1));
    s.job.m_b13_ByLayerAll = s.job.m_b13_ByLayerAllFirst = true;
    ZelSetAllByLayer(s.job, *db);
    EXPECT_EQ(layer(*db, "Walls")->color().colorIndex(), 1);
    EXPECT_TRUE(red->color().isByLayer());
    // Walls has already taken colour 1, so a line with 5 would change its look as ByLayer. It
    // keeps its own colour.
    EXPECT_EQ(blue->colorIndex(), 5);
    EXPECT_TRUE(red2->color().isByLayer());
}

TEST(ByLayer, SplitModeMovesColouredEntitiesToColourLayers)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    opsfix::addLayer(db.get(), QStringLiteral("WALL"));
    kit::Line* green = lineOn(db->modelSpace(), "WALL", kit::Color::fromIndex(3));
    kit::Line* rgb = lineOn(db->modelSpace(), "WALL", kit::Color::fromRgb(10, 20, 30));
    kit::Line* plain = lineOn(db->modelSpace(), "WALL", kit::Color::byLayer());
    s.job.m_b13_ByLayerAll = s.job.m_b13_ByLayerAllSplit = true;
    ZelSetAllByLayer(s.job, *db);
    // The new layer's name is the old name, a hyphen and the colour index: WALL with colour 3
    // gives WALL-3. The new layer carries the colour, so the line can become ByLayer and still
    // look the same.
    EXPECT_EQ(green->layer(), u"WALL-3");
    EXPECT_TRUE(green->color().isByLayer());
    ASSERT_NE(layer(*db, "WALL-3"), nullptr);
    EXPECT_EQ(layer(*db, "WALL-3")->color().colorIndex(), 3);
    EXPECT_EQ(rgb->layer(), u"WALL-10-20-30");
    // A true colour puts its three parts into the name in decimal, while the layer holds the
    // colour itself: 10, 20, 30 is 0x0A, 0x14, 0x1E.
    EXPECT_EQ(layer(*db, "WALL-10-20-30")->color().rgb(), 0x0A141Eu);
    // A line that is already ByLayer has no colour of its own to split off, so it stays where it
    // is.
    EXPECT_EQ(plain->layer(), u"WALL");
}

TEST(ByLayer, SplitAndFirstTogetherKeepTheFirstColourOnItsLayer)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The order of these two lines decides the result. Red comes first, so Walls takes colour 1
    // and keeps the line; blue differs from it and moves to Walls-5. Swapped, blue would be the
    // one to stay.
    kit::Line* red = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(1));
    kit::Line* blue = lineOn(db->modelSpace(), "Walls", kit::Color::fromIndex(5));
    s.job.m_b13_ByLayerAll = s.job.m_b13_ByLayerAllSplit = s.job.m_b13_ByLayerAllFirst = true;
    ZelSetAllByLayer(s.job, *db);
    EXPECT_EQ(red->layer(), u"Walls");
    EXPECT_EQ(blue->layer(), u"Walls-5");
    EXPECT_TRUE(blue->color().isByLayer());
    EXPECT_FALSE(s.job.m_b13_ByLayerNo);  // the resolution's switches are given back
    EXPECT_EQ(s.job.m_i13_ByLayerNo, 1);
}

TEST(ByLayer, ResolutionInNamedBlocksFollowsTheMask)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::LayerTableRecord* walls = layer(*db, "Walls");
    walls->setColor(kit::Color::fromIndex(1));
    // Group 6 is the linetype name in a layer record. Walls gets a colour, linetype and lineweight
    // of its own, so each resolved property can be recognised by its value.
    walls->setString(6, QStringLiteral("DASHED"), "AcDbLayerTableRecord");
    walls->setLineWeight(50);
    kit::BlockTableRecord* named = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    // The leading asterisk and the flag 1 mark an anonymous block. Its line matches the one in the
    // named block, so only the kind of block can explain why it stays ByLayer.
    kit::BlockTableRecord* anonymous = kit::createBlockRecord(db.get(), QStringLiteral("*U1"), {}, 1);
    kit::Line* inNamed = lineOn(named, "Walls", kit::Color::byLayer());
    inNamed->setLineWeight(kit::ByLayerWeight);
    kit::Line* explicitColour = lineOn(named, "Walls", kit::Color::fromIndex(3));
    kit::Line* byBlock = lineOn(named, "Walls", kit::Color::byBlock());
    kit::Text* text = opsfix::addText(named, {0, 0, 0}, 1, QStringLiteral("T"));
    text->setLayer(QStringLiteral("Walls"));
    kit::Line* inAnonymous = lineOn(anonymous, "Walls", kit::Color::byLayer());
    kit::Line* inModel = lineOn(db->modelSpace(), "Walls", kit::Color::byLayer());
    EXPECT_FALSE(ZelResolveByLayerInBlocks(s.job, *db, false));

    s.job.m_b13_ByLayerNo = true;
    // The mask adds up bits: 5 is 1 + 4, which takes colour and lineweight from the layer. The bit
    // 2 is missing, so the linetype remains ByLayer.
    s.job.m_i13_ByLayerNo = 5;
    EXPECT_TRUE(ZelResolveByLayerInBlocks(s.job, *db, false));
    EXPECT_EQ(inNamed->colorIndex(), 1);
    EXPECT_EQ(inNamed->lineWeight(), 50);
    EXPECT_EQ(inNamed->linetype().compare(u"ByLayer", Qt::CaseInsensitive), 0);
    EXPECT_EQ(explicitColour->colorIndex(), 3);
    EXPECT_TRUE(byBlock->color().isByBlock());
    // The text is in the same named block and on the same layer as the resolved line, yet it stays
    // ByLayer: the resolution passes over texts.
    EXPECT_TRUE(text->color().isByLayer());
    EXPECT_TRUE(inAnonymous->color().isByLayer());
    EXPECT_TRUE(inModel->color().isByLayer());

    // Forced, with the switch off and mask 0: all three.
    StepJob forced;
    forced.job.m_i13_ByLayerNo = 0;
    // A new line is needed here because the run above already gave the first one a fixed colour
    // and lineweight, which would leave nothing to show for the colour.
    kit::Line* more = lineOn(named, "Walls", kit::Color::byLayer());
    EXPECT_TRUE(ZelResolveByLayerInBlocks(forced.job, *db, true));
    EXPECT_EQ(more->colorIndex(), 1);
    EXPECT_EQ(more->linetype(), u"DASHED");
}

TEST(ByLayer, LayerNamesAreCleanedAndExistingLayersSwitchedOn)
{
    EXPECT_EQ(CleanLayerName(QString()), u"0");
    EXPECT_EQ(CleanLayerName(QStringLiteral("A.B,C")), u"A_B_C");
    // A single slash is kept and a pair becomes one underscore. In "a/b///c" the first two of the
    // three slashes turn into "_" and the third remains, which gives "a/b_/c".
    EXPECT_EQ(CleanLayerName(QStringLiteral("a/b///c")), u"a/b_/c");
    auto db = opsfix::emptyDrawing();
    kit::LayerTableRecord* spare = layer(*db, "Spare");
    spare->setIsOff(true);
    // An existing layer is returned as the same object and switched on, but the colour passed in
    // is ignored: it keeps 7 and does not become 3.
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("Spare"), kit::Color::fromIndex(3), false), spare);
    EXPECT_FALSE(spare->isOff());
    EXPECT_EQ(spare->color().colorIndex(), 7);
    // ByBlock means nothing on a layer, so a layer created with it gets colour 7.
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("New"), kit::Color::byBlock(), false)->color().colorIndex(), 7);
}
