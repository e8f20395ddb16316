// Colour and lineweight conversion: lineweight scaling, the colour change table on objects,
// multiline-text codes and layers, the palette conversions both ways, the uniform colour, and
// what stays (dimensions, "*D" blocks, texts when lineweights change). Checked after a save and
// read-back.
#include <gtest/gtest.h>

#include "kit/error.h"
#include "steps/colour_helpers.h"
#include "steps/entity_steps.h"
#include "step_support.h"

namespace {

kit::Line* lineWith(kit::BlockTableRecord* r, const kit::Color& c)
{
    kit::Line* l = opsfix::addLine(r, {0, 0, 0}, {1, 0, 0});
    l->setColor(c);
    return l;
}

kit::MText* mtextWith(kit::BlockTableRecord* r, const QString& contents)
{
    auto* m = kit::newEntity<kit::MText>(r->database());
    r->appendEntity(m);
    m->setContents(contents);
    return m;
}

// Takes the database as an argument because the tests ask both the drawing they built and the one
// read back.
kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

// Finds the counterpart of an object in the drawing that was read back. Pointers into the first
// database say nothing about the second, but the handle survives saving. This works only for
// objects the step changes in place; a replacement would have another handle.
template <class T> T* same(const kit::Database& db, const kit::Object* o)
{
    return kit::cast<T>(db.object(o->handle()));
}

// Red as a true colour, which is not the same as index 1: the change table addresses the two by
// different numbers, -255000000 and 1.
kit::Color red()
{
    return kit::Color::fromRgb(255, 0, 0);
}

}  // namespace

TEST(ScaleLineweight, SnapsDownToTheStandardLineweights)
{
    struct Case {
        int code;
        double factor;
        int result;
    };
    // The product is cut down to a standard lineweight, not rounded: 25 x 0.5 = 12.5 gives 9
    // although 13 is nearer, and 35 x 3 = 105 gives 100. The sign of the factor is ignored, so 25
    // x -2 gives 50. The top is 211, which 211 x 3 does not exceed. The negative codes are not
    // scaled: -2 and -1 both give -1, and -3 gives 0.
    const Case cases[] = {
        {25, 1.0, 25}, {25, 2.0, 50}, {25, 0.5, 9},  {25, -2.0, 50}, {211, 3.0, 211}, {5, 0.5, 0},
        {-2, 2.0, -1}, {-1, 0.5, -1}, {-3, 1.0, 0}, {7, 1.0, 0},     {0, 5.0, 0},     {53, 1.0, 53},
        {35, 3.0, 100}, {53, 2.0, 106}, {158, 1.0, 158},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLineweight(c.code, c.factor), c.result) << c.code << " x " << c.factor;
}

TEST(ColourNumbers, IndexesByLayerByBlockAndTrueColours)
{
    EXPECT_EQ(ColourFromNumber(5)->colorIndex(), 5);
    EXPECT_TRUE(ColourFromNumber(256)->isByLayer());
    EXPECT_TRUE(ColourFromNumber(257)->isByBlock());
    // Negative numbers are true colours with three decimal digits for each part: -255000000 reads
    // as 255, 000, 000 and -1002003 as 1, 002, 003.
    EXPECT_EQ(ColourFromNumber(-255000000)->rgb(), 0xFF0000u);
    EXPECT_EQ(ColourFromNumber(-1002003)->rgb(), 0x010203u);
    EXPECT_EQ(ColourFromNumber(0)->rgb(), 0u);
    // Zero is a true black and not ByBlock, which has 257 here. The RGB value alone would not
    // prove that, so the method is checked as well.
    EXPECT_EQ(ColourFromNumber(0)->method(), kit::Color::Method::ByColor);
    // Numbers without a meaning give no value instead of a substitute: 300 lies above ByBlock's
    // 257, and 999 is no possible colour part.
    EXPECT_FALSE(ColourFromNumber(300).has_value());
    EXPECT_FALSE(ColourFromNumber(-999000000).has_value());
}

TEST(ColourConversion, TablePairsChangeObjectsAndLayersButNotDimensionsOrDimensionBlocks)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* one = lineWith(db->modelSpace(), kit::Color::fromIndex(1));
    kit::Line* byLayer = lineWith(db->modelSpace(), kit::Color::byLayer());
    kit::Line* trueRed = lineWith(db->modelSpace(), red());
    kit::Line* other = lineWith(db->modelSpace(), kit::Color::fromIndex(4));
    kit::Dimension* dim = addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {2, 0, 0});
    dim->setColorIndex(1);
    // The line is put to the test inside the block that draws the dimension. It has colour 1,
    // which the table changes elsewhere, so it shows that the contents of dimension blocks are
    // passed over too.
    kit::BlockTableRecord* dimBlock = db->blockRecord(dim->blockName());
    kit::Line* inDimBlock = liveOf<kit::Line>(dimBlock).front();
    inDimBlock->setColorIndex(1);
    layer(*db, "Walls")->setColor(kit::Color::fromIndex(1));
    layer(*db, "Spare")->setColor(red());
    layer(*db, "0")->setColor(kit::Color::fromIndex(4));
    s.job.m_b15_ColorTable = true;
    // Old and new belong together by position: 1 becomes 5, 256 (ByLayer) becomes 3, true red
    // becomes 2 and 4 becomes 257 (ByBlock).
    s.job.m_arrColorChangeOld = {1, 256, -255000000, 4};
    s.job.m_arrColorChangeNew = {5, 3, 2, 257};
    EXPECT_TRUE(ZelConvertColors(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);

    const auto back = opsfix::reread(*db);
    EXPECT_EQ(same<kit::Line>(*back, one)->colorIndex(), 5);
    EXPECT_EQ(same<kit::Line>(*back, byLayer)->colorIndex(), 3);
    // Whole colours are compared, so this also shows that the line now has an index and no longer
    // a true colour.
    EXPECT_EQ(same<kit::Line>(*back, trueRed)->color(), kit::Color::fromIndex(2));
    EXPECT_TRUE(same<kit::Line>(*back, other)->color().isByBlock());
    EXPECT_EQ(same<kit::Dimension>(*back, dim)->colorIndex(), 1);
    EXPECT_EQ(same<kit::Line>(*back, inDimBlock)->colorIndex(), 1);
    EXPECT_EQ(layer(*back, "Walls")->color().colorIndex(), 5);
    EXPECT_EQ(layer(*back, "Spare")->color(), kit::Color::fromIndex(2));
    EXPECT_EQ(layer(*back, "0")->color().colorIndex(), 4);  // a layer cannot be ByBlock
}

TEST(ColourConversion, MultilineTextCodesAreRewrittenIndexAfterIndex)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The first two codes differ only in the case of the letter, and both must be found. \C12
    // begins with the digit 1 and must not be taken for colour 1.
    kit::MText* m = mtextWith(db->modelSpace(), QStringLiteral("{\\C1;A}{\\c1;B}{\\C12;C}{\\C2;D}"));
    s.job.m_b15_ColorTable = true;
    // The pairs run over the text one after the other, so a result can be changed again: \C1
    // becomes \C2 by the first pair and \C3 by the second. The order of the table therefore
    // matters for these codes.
    s.job.m_arrColorChangeOld = {1, 2, 12};
    s.job.m_arrColorChangeNew = {2, 3, -255000000};
    ZelConvertColors(s.job, *db);
    const auto back = opsfix::reread(*db);
    EXPECT_EQ(same<kit::MText>(*back, m)->contents(), QStringLiteral("{\\C3;A}{\\C3;B}{\\C255;C}{\\C3;D}"));

    ConvertMTextColorCodes(m, 3, 257, true);  // keep: nothing changes
    EXPECT_EQ(m->contents(), QStringLiteral("{\\C3;A}{\\C3;B}{\\C255;C}{\\C3;D}"));
    // This call and the one before work on the object in the first drawing, which the step has
    // already changed to \C3. ByBlock, 257, is written as code 0, and \C255 stays because only
    // colour 3 is replaced.
    ConvertMTextColorCodes(m, 3, 257, false);
    EXPECT_EQ(m->contents(), QStringLiteral("{\\C0;A}{\\C0;B}{\\C255;C}{\\C0;D}"));
}

TEST(ColourConversion, PaletteConversionsReplaceTableAndUniformColours)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* one = lineWith(db->modelSpace(), kit::Color::fromIndex(1));
    kit::Line* nearBlack = lineWith(db->modelSpace(), kit::Color::fromRgb(1, 1, 1));
    kit::Line* pink = lineWith(db->modelSpace(), kit::Color::fromRgb(255, 128, 128));
    layer(*db, "Walls")->setColor(kit::Color::fromRgb(2, 2, 2));
    layer(*db, "Spare")->setColor(kit::Color::fromIndex(3));
    // All three switches are on at once. Each colour is still converted only once: an index
    // becomes a true colour and is not turned back, and a true colour becomes an index.
    s.job.m_b15_ColorTable = s.job.m_b15_IndexToRGB = s.job.m_bRGBToIndex = true;
    s.job.m_arrColorChangeOld = {1};
    s.job.m_arrColorChangeNew = {5};
    ZelConvertColors(s.job, *db);
    const auto back = opsfix::reread(*db);
    // The result is the true colour of index 1, red. Had the table come first, 1 would have become
    // 5 and the line would be blue.
    EXPECT_EQ(same<kit::Line>(*back, one)->color(), red());
    EXPECT_EQ(same<kit::Line>(*back, nearBlack)->color(), kit::Color::fromIndex(7));
    EXPECT_EQ(same<kit::Line>(*back, pink)->color(), kit::Color::fromIndex(11));
    EXPECT_EQ(layer(*back, "Walls")->color(), kit::Color::fromIndex(7));
    EXPECT_EQ(layer(*back, "Spare")->color(), kit::Color::fromRgb(0, 255, 0));
}

TEST(ColourConversion, UniformColourAndLineweightsLeaveTextsAlone)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = lineWith(db->modelSpace(), kit::Color::fromIndex(1));
    line->setLineWeight(25);
    kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("T"));
    text->setColorIndex(2);
    text->setLineWeight(25);
    layer(*db, "Walls")->setLineWeight(35);
    layer(*db, "Spare")->setLineWeight(kit::DefaultWeight);
    // With the lineweight scaling on, the text keeps its colour 2 as well as its lineweight,
    // although the uniform colour is also on.
    s.job.m_b13_UniformColor = s.job.m_bLineWeightScale = true;
    s.job.m_i13_UniformColor = 256;
    s.job.m_dLWscale = 2.0;
    ZelConvertColors(s.job, *db);
    const auto back = opsfix::reread(*db);
    EXPECT_TRUE(same<kit::Line>(*back, line)->color().isByLayer());
    EXPECT_EQ(same<kit::Line>(*back, line)->lineWeight(), 50);
    EXPECT_EQ(same<kit::Text>(*back, text)->colorIndex(), 2);
    EXPECT_EQ(same<kit::Text>(*back, text)->lineWeight(), 25);
    EXPECT_EQ(layer(*back, "Walls")->color().colorIndex(), 7);  // ByLayer is no layer colour
    // 35 x 2 = 70 is itself a standard lineweight, so nothing is cut off. The default weight on
    // Spare is not scaled but becomes 0.
    EXPECT_EQ(layer(*back, "Walls")->lineWeight(), 70);
    EXPECT_EQ(layer(*back, "Spare")->lineWeight(), 0);
}

TEST(ColourConversion, RunsOnlyWhenAskedAndAShortTableFailsBeforeAnyChange)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = lineWith(db->modelSpace(), kit::Color::fromIndex(1));
    EXPECT_FALSE(ZelConvertColors(s.job, *db));
    s.job.m_b13_ByLayerNo = true;  // lets the step walk, changes nothing
    EXPECT_TRUE(ZelConvertColors(s.job, *db));
    EXPECT_EQ(line->colorIndex(), 1);

    s.job.m_b13_ByLayerNo = false;
    // The second switch gives the step a lineweight to change as well. That makes it visible
    // whether anything was touched before the table was found too short.
    s.job.m_b15_ColorTable = s.job.m_bLineWeight0 = true;
    line->setLineWeight(50);
    s.job.m_arrColorChangeOld = {1, 2};
    // Old colour 2 has no partner. The pair 1 to 5 is complete, yet the line must stay at 1: the
    // lengths are checked before the first object is changed, so a failure does not leave a half
    // converted drawing.
    s.job.m_arrColorChangeNew = {5};
    EXPECT_THROW(ZelConvertColors(s.job, *db), kit::Error);
    EXPECT_EQ(line->colorIndex(), 1);
    EXPECT_EQ(line->lineWeight(), 50);
}
