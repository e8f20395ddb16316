// The entity and table helpers: kinds of entities, layers by name, an entity moved onto a
// layer, the layer of a cleaned name, the text style of a name, and the zoom to the extents.
#include <gtest/gtest.h>

#include "drivers/zoom_extents.h"
#include "steps/drawing_helpers.h"
#include "step_support.h"

// Each test builds its own drawing with emptyDrawing(), calls one helper on it and reads back the
// result or the changed records, so nothing carries over between tests. The expected values lean
// on what that fixture already holds, such as the layers Walls and Spare, so a change to the
// fixture can break them. Only the zoom test needs a job as well. Within a test the order of calls
// matters where a second call works on the state the first one left.
TEST(EntityHelpers, KindsOfEntities)
{
    auto db = opsfix::emptyDrawing();
    kit::Line* line = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    kit::Text* text = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("T"));
    auto* hatch = kit::newEntity<kit::Hatch>(db.get());
    db->modelSpace()->appendEntity(hatch);
    kit::Dimension* dim = addDimension(db.get(), db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    auto* mtext = kit::newEntity<kit::MText>(db.get());
    db->modelSpace()->appendEntity(mtext);
    // Kind 2 takes a dimension in any block shown here, but a line only where the block name
    // starts with "*D". Kind 3 does the same for hatches and "*X". The prefix is case-sensitive:
    // "*D12" passes and "*d12" does not. Kinds 0 and 7 match nothing for a line.
    const struct {
        kit::Entity* entity;
        int kind;
        const char* block;
        bool expected;
    } cases[] = {
        {line, 1, "*Model_Space", true},  {line, 2, "*D12", true},        {line, 2, "*d12", false},
        {line, 2, "D", false},            {line, 2, "*Model_Space", false}, {dim, 2, "*Model_Space", true},
        {line, 3, "*X7", true},           {hatch, 3, "B", true},           {line, 3, "*x7", false},
        {text, 4, "B", true},             {mtext, 4, "B", true},           {line, 4, "B", false},
        {line, 5, "B", true},             {text, 5, "B", false},           {text, 6, "B", true},
        {line, 6, "B", false},            {line, 7, "B", false},           {line, 0, "B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsObjectOfKind(c.entity, c.kind, QString::fromLatin1(c.block)), c.expected)
            << c.entity->dxfName() << " " << c.kind << " " << c.block;
}

TEST(EntityHelpers, LayersByNameAndCleanedName)
{
    auto db = opsfix::emptyDrawing();
    EXPECT_EQ(FindLayer(*db, QStringLiteral("Nothing")), nullptr);
    // The lookup ignores case: the layer is spelled "Walls" elsewhere.
    EXPECT_NE(FindLayer(*db, QStringLiteral("walls")), nullptr);
    EXPECT_EQ(db->layerTable()->getAt(QStringLiteral("Nothing")), kit::ObjectId());  // never made

    // A single slash survives, but a pair becomes one underscore. Pairs are taken from the left,
    // so "a///b" turns its first two slashes into "_" and keeps the third: "a_/b". An empty name
    // gives layer "0".
    const struct {
        const char* name;
        const char* cleaned;
    } names[] = {{"", "0"}, {"A.B,C", "A_B_C"}, {"a/b", "a/b"}, {"a//b", "a_b"}, {"a///b", "a_/b"},
                 {"x;y#z\\1>2<3~4", "x_y_z_1_2_3_4"}};
    for (const auto& n : names)
        EXPECT_EQ(GetOrCreateLayer(*db, QString::fromLatin1(n.name), kit::Color::fromIndex(3), false)->name(),
                  QString::fromLatin1(n.cleaned));
    // A layer cannot take its own colour from a layer or a block, so both logical colours end as
    // index 7.
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("ByL"), kit::Color::byLayer(), false)->color().colorIndex(), 7);
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("ByB"), kit::Color::byBlock(), false)->color().colorIndex(), 7);
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("Green"), kit::Color::fromIndex(3), false)->color().colorIndex(), 3);

    kit::LayerTableRecord* spare = db->layerTable()->getAt(QStringLiteral("Spare")).as<kit::LayerTableRecord>();
    // Switched off first, so that the later check proves the call turns an existing layer on
    // again.
    spare->setIsOff(true);
    EXPECT_EQ(GetOrCreateLayer(*db, QStringLiteral("Spare"), kit::Color::fromIndex(1), false), spare);
    EXPECT_FALSE(spare->isOff());
    EXPECT_EQ(spare->color().colorIndex(), 7);  // the colour of an existing layer stays
}

TEST(EntityHelpers, TextStyleFallsBackToStandard)
{
    auto db = opsfix::emptyDrawing();
    EXPECT_EQ(GetTextStyleId(*db, QStringLiteral("unused")), db->textStyleTable()->getAt(QStringLiteral("Unused")));
    EXPECT_EQ(GetTextStyleId(*db, QStringLiteral("Missing")), db->textStyleTable()->getAt(QStringLiteral("STANDARD")));
}

TEST(EntityHelpers, PutEntityOnLayerSetsWhatIsSwitched)
{
    auto db = opsfix::emptyDrawing();
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {0, 0, 0});
    auto* att = kit::newEntity<kit::Attribute>(db.get());
    ref->appendAttribute(att);
    ref->setColorIndex(2);
    att->setColorIndex(2);
    // Hundredths of a millimetre, so 0.50 mm; the first call must leave it alone because its last
    // switch is off.
    ref->setLineWeight(50);
    const QString walls = QStringLiteral("Walls");
    PutEntityOnLayer(ref, walls, true, true, QStringLiteral("DASHED"), false);
    EXPECT_EQ(ref->layer(), u"Walls");
    // Only the insert is passed in, so the attribute has to be reached through it.
    EXPECT_EQ(att->layer(), u"Walls");
    EXPECT_TRUE(att->color().isByLayer());
    EXPECT_EQ(att->linetype(), u"DASHED");
    EXPECT_EQ(ref->lineWeight(), 50);
    PutEntityOnLayer(ref, walls, false, false, QString(), true);
    EXPECT_EQ(ref->lineWeight(), kit::ByLayerWeight);
    EXPECT_EQ(att->lineWeight(), kit::ByLayerWeight);
}

TEST(EntityHelpers, ZoomExtentsSetsTheExtentsAndTheModelSpace)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // Starts in paper space, otherwise the final check for 1 would prove nothing.
    db->header().setInt(QStringLiteral("$TILEMODE"), 0);
    ZelZoomExtents(s.job, *db);
    // An empty drawing gets inverted extents, the minimum above the maximum, so that no real box
    // can be mistaken for it.
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMIN")), (kit::Point3d{1e20, 1e20, 1e20}));
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMAX")), (kit::Point3d{-1e20, -1e20, -1e20}));
    EXPECT_EQ(db->header().getInt(QStringLiteral("$TILEMODE")), 1);

    opsfix::addLine(db->modelSpace(), {-2, 1, 0}, {8, 6, 0});
    ZelZoomExtents(s.job, *db);
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMIN")), (kit::Point3d{-2, 1, 0}));
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMAX")), (kit::Point3d{8, 6, 0}));
    // The view centre is the middle of the extents: x = (-2 + 8) / 2 = 3 and y = (1 + 6) / 2 =
    // 3.5.
    if (auto* vp = db->viewportTable()->getAt(QStringLiteral("*Active")).as<kit::ViewportTableRecord>())
        EXPECT_TRUE(opsfix::near({vp->centerPoint().x, vp->centerPoint().y, 0}, {3, 3.5, 0}));
}
