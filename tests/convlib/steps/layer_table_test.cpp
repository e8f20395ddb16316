// The layer operation table: state texts, renaming, moving and erasing objects, deleting
// layers (never one still in use), rows that cannot act reported, and a table that does not
// fit. Checked after a save and read-back.
#include <gtest/gtest.h>

#include "kit/error.h"
#include "steps/layer_table.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Gives null when the table has no record of that name. The tests rely on this to tell a deleted
// or never created layer from an existing one.
kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

// Colour, linetype and lineweight are set to explicit values, so that a later change to ByLayer
// shows and an untouched line can be recognised. No layer record is made here: a line may name a
// layer that the table lacks.
kit::Line* lineOn(kit::BlockTableRecord* r, const char* layerName)
{
    kit::Line* l = opsfix::addLine(r, {0, 0, 0}, {1, 0, 0});
    l->setLayer(QString::fromLatin1(layerName));
    l->setColorIndex(2);
    l->setLinetype(QStringLiteral("DASHED"));
    l->setLineWeight(50);
    return l;
}

// The three arrays are parallel, one index per row. Assigning all of them drops the rows of an
// earlier call, so a test can run several tables one after the other on the same job.
void oneRow(ZelTheigaConversion& job, const char* oldName, const char* newName, const char* state)
{
    job.m_arrLayerOld = {QString::fromLatin1(oldName)};
    job.m_arrLayerNew = {QString::fromLatin1(newName)};
    job.m_arrLayerState = {QString::fromLatin1(state)};
}

// Finds the counterpart of an object in the drawing read back. This works because handles survive
// the save, while pointers belong to one database only.
template <class T> T* same(const kit::Database& db, const kit::Object* o)
{
    return kit::cast<T>(db.object(o->handle()));
}

}  // namespace

TEST(LayerState, ParsesEveryPositionAndFallsBackToTheDefault)
{
    struct Case {
        const char* text;
        bool wellFormed;
        int off, frozen, locked, action;
        bool colour, linetype, lineweight, only;
        int kind;
    };
    // The text has eleven characters: a star at 0 and 10, off, frozen and locked at 1 to 3, the
    // action at 4, the three ByLayer marks at 5 to 7, "only the old layer" at 8 and the kind at 9.
    // In "*+-+R   + *" the plus at 1 gives 1, the minus at 2 gives 2, and R gives action 1. An
    // unknown action letter such as "m" also gives 1, while a blank gives 0.
    const Case cases[] = {
        {"*       + *", true, 0, 0, 0, 0, false, false, false, true, 0},
        {"*+-+R   + *", true, 1, 2, 1, 1, false, false, false, true, 0},
        {"*   M+++  *", true, 0, 0, 0, 2, true, true, true, false, 0},
        {"*   D   +6*", true, 0, 0, 0, 3, false, false, false, true, 6},
        {"*   E   +4*", true, 0, 0, 0, 4, false, false, false, true, 4},
        {"*x?!m-x-x9*", true, 0, 0, 0, 1, false, false, false, false, 0},  // unknown characters
        {"  *   E   +4*  ", true, 0, 0, 0, 4, false, false, false, true, 4},  // trimmed first
        {"", false, 0, 0, 0, 0, false, false, false, true, 0},
        {"    E   +4*", false, 0, 0, 0, 0, false, false, false, true, 0},  // a blank at position 0
        {"*   E   +4*x", false, 0, 0, 0, 0, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        LayerState s;
        // A value no case expects: it shows that the parser also resets the state when it refuses
        // the text. The refused cases all expect the defaults, in which onlyOldLayer is true.
        s.kind = 99;
        EXPECT_EQ(ParseLayerState(QString::fromLatin1(c.text), s), c.wellFormed) << c.text;
        EXPECT_EQ(s.off, c.off) << c.text;
        EXPECT_EQ(s.frozen, c.frozen) << c.text;
        EXPECT_EQ(s.locked, c.locked) << c.text;
        EXPECT_EQ(s.action, c.action) << c.text;
        EXPECT_EQ(s.colourByLayer, c.colour) << c.text;
        EXPECT_EQ(s.linetypeByLayer, c.linetype) << c.text;
        EXPECT_EQ(s.lineweightByLayer, c.lineweight) << c.text;
        EXPECT_EQ(s.onlyOldLayer, c.only) << c.text;
        EXPECT_EQ(s.kind, c.kind) << c.text;
    }
}

TEST(LayerTable, RenamesALayerWithItsObjectsOrOnlySwitchesItWhenTheNameIsTaken)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::Line* inModel = lineOn(db->modelSpace(), "Walls");
    // The lower case name shows that objects are matched to the layer without regard to case, and
    // the block shows that renaming reaches beyond model space.
    kit::Line* inBlock = lineOn(block, "walls");
    s.job.JobMode = 40;
    // The blanks around both names must be trimmed, or neither the lookup of "Walls" nor the check
    // for "Outer" would succeed.
    oneRow(s.job, " Walls ", " Outer ", "*+  R   + *");
    ZelApplyLayerTable(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    auto back = opsfix::reread(*db);
    EXPECT_EQ(layer(*back, "Walls"), nullptr);
    ASSERT_NE(layer(*back, "Outer"), nullptr);
    EXPECT_EQ(layer(*back, "Outer")->name(), u"Outer");
    EXPECT_EQ(same<kit::Line>(*back, inModel)->layer(), u"Outer");
    EXPECT_EQ(same<kit::Line>(*back, inBlock)->layer(), u"Outer");

    oneRow(s.job, "0", "Zero", "*   R   + *");  // layer "0" keeps its name
    ZelApplyLayerTable(s.job, *db);
    EXPECT_NE(layer(*db, "0"), nullptr);
    EXPECT_EQ(layer(*db, "Zero"), nullptr);

    // "Spare" already exists, so the rename is dropped but the switches still act on "Outer". A
    // minus at the first and third position turns the layer off and locks it; the plus at the
    // second leaves it thawed.
    oneRow(s.job, "Outer", "Spare", "*-+-R   + *");
    ZelApplyLayerTable(s.job, *db);
    back = opsfix::reread(*db);
    ASSERT_NE(layer(*back, "Outer"), nullptr);
    EXPECT_TRUE(layer(*back, "Outer")->isOff());
    EXPECT_FALSE(layer(*back, "Outer")->isFrozen());
    EXPECT_TRUE(layer(*back, "Outer")->isLocked());
    EXPECT_EQ(same<kit::Line>(*back, inModel)->layer(), u"Outer");
}

TEST(LayerTable, MoveTakesTheObjectsOfEveryVisibleLayerWithByLayerProperties)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* onWalls = lineOn(db->modelSpace(), "Walls");
    kit::Line* onZero = lineOn(db->modelSpace(), "0");
    kit::Line* onFrozen = lineOn(db->modelSpace(), "Spare");
    // Freezing takes this layer out of the move, although the row is not limited to the old layer.
    layer(*db, "Spare")->setIsFrozen(true);
    s.job.JobMode = 40;
    // Position 8 is blank, so the row is not restricted to "Walls" and the line on layer "0" moves
    // too. The three plus signs ask for ByLayer colour, linetype and lineweight.
    oneRow(s.job, "Walls", "New,Layer", "*   M+++  *");
    ZelApplyLayerTable(s.job, *db);
    const auto back = opsfix::reread(*db);
    ASSERT_NE(layer(*back, "New_Layer"), nullptr);  // the name is cleaned
    EXPECT_EQ(layer(*back, "New_Layer")->color().colorIndex(), 7);
    for (const kit::Line* moved : {onWalls, onZero}) {
        const kit::Line* l = same<kit::Line>(*back, moved);
        EXPECT_EQ(l->layer(), u"New_Layer");
        EXPECT_TRUE(l->color().isByLayer());
        EXPECT_EQ(l->linetype().compare(u"ByLayer", Qt::CaseInsensitive), 0);
        EXPECT_EQ(l->lineWeight(), kit::ByLayerWeight);
    }
    EXPECT_EQ(same<kit::Line>(*back, onFrozen)->layer(), u"Spare");
    // The explicit colour 2 from lineOn is still there, so the frozen layer's line was neither
    // moved nor set to ByLayer.
    EXPECT_EQ(same<kit::Line>(*back, onFrozen)->colorIndex(), 2);
    EXPECT_NE(layer(*back, "Walls"), nullptr);  // the old layer's record is not touched
}

TEST(LayerTable, EraseByKindAndDeleteKeepLayersThatAreStillUsed)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = lineOn(db->modelSpace(), "Walls");
    kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("T"));
    text->setLayer(QStringLiteral("Walls"));
    kit::Text* otherText = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("U"));
    s.job.JobMode = 40;
    // The rows run in order on the same drawing. The first erases the text on "Walls" by its kind
    // but leaves the line, so the second finds the layer still in use and cannot delete it;
    // nothing is on "Spare", so the third removes it.
    s.job.m_arrLayerOld = {QStringLiteral("Walls"), QStringLiteral("Walls"), QStringLiteral("Spare")};
    s.job.m_arrLayerNew = {QString(), QString(), QString()};
    s.job.m_arrLayerState = {QStringLiteral("*   E   +4*"), QStringLiteral("*   D   + *"), QStringLiteral("*   D   + *")};
    ZelApplyLayerTable(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    const auto back = opsfix::reread(*db);
    EXPECT_EQ(back->object(text->handle()), nullptr);
    // This text is of the same kind but on another layer, and the plus at position 8 keeps the
    // erasing to the old layer.
    EXPECT_NE(back->object(otherText->handle()), nullptr);
    EXPECT_NE(back->object(line->handle()), nullptr);
    // Delete without a new name erases no objects; the layer they are on stays, an unused one goes.
    EXPECT_NE(layer(*back, "Walls"), nullptr);
    EXPECT_EQ(layer(*back, "Spare"), nullptr);

    // Erasing the line first leaves "Walls" without objects, and only then can its record be
    // deleted. The same row without a new name kept both.
    oneRow(s.job, "Walls", "Trash", "*   D   + *");  // with a new name its objects go first
    ZelApplyLayerTable(s.job, *db);
    EXPECT_TRUE(line->isErased());
    EXPECT_EQ(layer(*db, "Walls"), nullptr);
}

TEST(LayerTable, RowsThatCannotActAreReportedAndChangeNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::Line* line = lineOn(db->modelSpace(), "Walls");
    s.job.JobMode = 40;
    // This line's layer and "Lost" in the fourth row have in common only that neither has a
    // record. A match on the missing record instead of the name would erase the line.
    kit::Line* onGhost = lineOn(db->modelSpace(), "Ghost");  // a layer without a record
    s.job.m_arrLayerOld = {QStringLiteral("Walls"), QStringLiteral("Walls"), QStringLiteral("Missing"),
                           QStringLiteral("Lost")};
    s.job.m_arrLayerNew = {QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("Y"), QString()};
    // The first two states are malformed, one empty and one without a star at the start even after
    // trimming. The other two are well formed, but their old layers have no record.
    s.job.m_arrLayerState = {QString(), QStringLiteral(" E   +4*  "), QStringLiteral("*   R   + *"),
                             QStringLiteral("*   E   +1*")};
    // The recorder also holds texts from before this call, so only those added after this count
    // are looked at.
    const qsizetype before = testenv::recorder().texts().size();
    ZelApplyLayerTable(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_FALSE(line->isErased());
    EXPECT_EQ(line->layer(), u"Walls");
    EXPECT_EQ(layer(*db, "X"), nullptr);
    EXPECT_EQ(layer(*db, "Y"), nullptr);
    const QStringList shown = testenv::recorder().texts().mid(before);
    // All four rows are reported in one message rather than one message each. Malformed rows are
    // named by number, missing layers by name.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(onGhost->isErased());
    EXPECT_TRUE(shown[0].contains(u"Row 1") && shown[0].contains(u"Row 2") && shown[0].contains(u"\"Missing\"") &&
                shown[0].contains(u"\"Lost\""))
        << shown[0].toStdString();

    // Fewer new names or states than old names: the table is refused before any change.
    s.job.m_arrLayerOld = {QStringLiteral("Walls"), QStringLiteral("Spare")};
    s.job.m_arrLayerNew = {QString(), QString()};
    // One state for two old names. The table is refused as a whole, although its first row is
    // complete.
    s.job.m_arrLayerState = {QStringLiteral("*   E   + *")};
    EXPECT_THROW(ZelApplyLayerTable(s.job, *db), kit::Error);
    EXPECT_FALSE(line->isErased());
}

TEST(LayerTable, VersionConversionsResolveByLayerInBlocksFirstButNotForAnEmptyTable)
{
    for (const bool withRows : {false, true}) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        layer(*db, "Walls")->setColor(kit::Color::fromIndex(3));
        kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
        kit::Line* l = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
        l->setLayer(QStringLiteral("Walls"));
        l->setColor(kit::Color::byLayer());
        // The other table tests run with mode 40, this one with 0, where the colours inside blocks
        // are resolved.
        s.job.JobMode = 0;
        if (withRows)
            oneRow(s.job, "Nothing", "", "*       + *");
        ZelApplyLayerTable(s.job, *db);
        // With a row, the line in the block gets the colour of "Walls", index 3, as its own value.
        // With an empty table it stays ByLayer.
        EXPECT_EQ(l->color().isByLayer(), !withRows);
        if (withRows)
            EXPECT_EQ(l->colorIndex(), 3);
    }
}
