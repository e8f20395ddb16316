// Empty texts and layer purge: which texts count as empty, objects of switched-off and frozen
// layers, and the purge of the layers nothing uses (never of one that is still used). Checked
// after a save and read-back.
#include <gtest/gtest.h>

#include "steps/cleanup_steps.h"
#include "step_support.h"

namespace {

kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

kit::MText* addMText(kit::BlockTableRecord* r, const QString& contents)
{
    auto* m = kit::newEntity<kit::MText>(r->database());
    r->appendEntity(m);
    m->setContents(contents);
    return m;
}

// Looks the object up by handle in the database read back. The original object must still exist,
// erased or not, because its handle is read here.
bool kept(const kit::Database& back, const kit::Object* o)
{
    return back.object(o->handle()) != nullptr;
}

}  // namespace

TEST(EmptyTexts, TextsWithoutContentGoInEveryBlock)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("Title"));
    struct Case {
        kit::Entity* entity;
        bool erased;
    };
    // No default value is set, so the definition counts as empty.
    auto* def = kit::newEntity<kit::AttributeDefinition>(db.get());
    block->appendEntity(def);
    // Plain texts are judged without their surrounding white space: three spaces or a tab go, " A
    // " stays. Multiline texts go only when the contents string has no characters at all, so
    // spaces or a bare font code keep them.
    const Case cases[] = {
        {opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral("   ")), true},
        {opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QString()), true},
        {opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QStringLiteral(" A ")), false},
        {opsfix::addText(block, {0, 0, 0}, 1, QStringLiteral("\t")), true},
        {def, true},  // an attribute definition with an empty default value
        {addMText(db->modelSpace(), QString()), true},
        {addMText(db->modelSpace(), QStringLiteral("   ")), false},
        {addMText(db->modelSpace(), QStringLiteral("{\\fArial|b0;}")), false},
        {opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0}), false},
    };
    s.job.m_b01_DelEmptyText = true;
    EXPECT_TRUE(ZelDeleteEmptyTexts(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    const auto back = opsfix::reread(*db);
    // The handle is printed because several cases share one entity type and the type name alone
    // would not tell which failed.
    for (const Case& c : cases)
        EXPECT_EQ(kept(*back, c.entity), !c.erased) << c.entity->dxfName() << " " << c.entity->handleText().toStdString();
    EXPECT_NE(back->blockRecord(QStringLiteral("Title")), nullptr);  // the emptied block stays
    EXPECT_NE(layer(*back, "Spare"), nullptr);                       // no purge asked for
}

TEST(EmptyTexts, ObjectsOfOffAndFrozenLayersGoAndTakeTheUnusedLayersWithThem)
{
    struct Case {
        bool off, frozen;
        bool offGone, frozenGone, bothGone;
    };
    // An object on the layer that is both off and frozen goes with either switch, so bothGone is
    // true in each row, while the other two follow their own switch.
    const Case cases[] = {
        {true, false, true, false, true},
        {false, true, false, true, true},
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        opsfix::addLayer(db.get(), QStringLiteral("Off"))->setIsOff(true);
        opsfix::addLayer(db.get(), QStringLiteral("Frozen"))->setIsFrozen(true);
        kit::LayerTableRecord* both = opsfix::addLayer(db.get(), QStringLiteral("Both"));
        both->setIsOff(true);
        both->setIsFrozen(true);
        kit::Line* onOff = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
        onOff->setLayer(QStringLiteral("Off"));
        // The frozen layer's line sits in a block, which shows that the walk goes beyond model
        // space.
        kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
        kit::Line* onFrozen = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
        onFrozen->setLayer(QStringLiteral("Frozen"));
        kit::Line* onBoth = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
        onBoth->setLayer(QStringLiteral("Both"));
        kit::Line* onWalls = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
        onWalls->setLayer(QStringLiteral("Walls"));
        // m_b01_Purge_Layer stays off, so the purge checked below is set off by these switches and
        // the objects they erase.
        s.job.m_b01_Purge_Layer_Off = c.off;
        s.job.m_b01_Purge_Layer_Frozen = c.frozen;
        ZelDeleteEmptyTexts(s.job, *db);
        EXPECT_FALSE(s.job.m_bFailed);
        const auto back = opsfix::reread(*db);
        EXPECT_EQ(kept(*back, onOff), !c.offGone);
        EXPECT_EQ(kept(*back, onFrozen), !c.frozenGone);
        EXPECT_EQ(kept(*back, onBoth), !c.bothGone);
        EXPECT_TRUE(kept(*back, onWalls));
        // Objects went with their layers: the layers nothing uses are purged, used ones stay.
        EXPECT_EQ(layer(*back, "Spare"), nullptr);
        EXPECT_EQ(layer(*back, "Both"), nullptr);
        // A layer shares the fate of its only line: once the line is gone nothing uses the layer,
        // otherwise being off does not cost it its place.
        EXPECT_EQ(layer(*back, "Off") != nullptr, !c.offGone);
        EXPECT_EQ(layer(*back, "Frozen") != nullptr, !c.frozenGone);
        EXPECT_NE(layer(*back, "Walls"), nullptr);
    }
}

TEST(EmptyTexts, PurgeAloneKeepsEveryLayerThatIsUsed)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The empty text is a probe: the purge switch alone must not start the text check.
    kit::Text* empty = opsfix::addText(db->modelSpace(), {0, 0, 0}, 1, QString());
    opsfix::addLayer(db.get(), QStringLiteral("OnlyInBlock"));
    opsfix::addLayer(db.get(), QStringLiteral("Current"));
    // No object is put on this layer; it is in use solely because the header names it as the
    // current one.
    db->header().setString(QStringLiteral("$CLAYER"), QStringLiteral("Current"));
    opsfix::addLayer(db.get(), QStringLiteral("Off"))->setIsOff(true);
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    // Use inside a block must count even though no reference to B is inserted.
    opsfix::addLine(block, {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("OnlyInBlock"));
    kit::Line* onOff = opsfix::addLine(db->modelSpace(), {0, 0, 0}, {1, 0, 0});
    // Being switched off does not make a layer unused as long as an object lies on it.
    onOff->setLayer(QStringLiteral("Off"));
    s.job.m_b01_Purge_Layer = true;
    ZelDeleteEmptyTexts(s.job, *db);
    EXPECT_FALSE(s.job.m_bFailed);
    const auto back = opsfix::reread(*db);
    EXPECT_TRUE(kept(*back, empty));  // no object is looked at
    EXPECT_TRUE(kept(*back, onOff));
    EXPECT_EQ(layer(*back, "Spare"), nullptr);
    // Layer 0 must remain too, whether or not anything lies on it.
    for (const char* used : {"0", "OnlyInBlock", "Current", "Off"})
        EXPECT_NE(layer(*back, used), nullptr) << used;
}

TEST(EmptyTexts, WithoutSwitchesNothingHappensAndAnOffLayerWithoutObjectsPurgesNothing)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    EXPECT_FALSE(ZelDeleteEmptyTexts(s.job, *db));
    // The step runs and returns true, but no object is erased, so the unused layer stays. Compare
    // the test with objects on such layers, where the same switch leads to a purge.
    s.job.m_b01_Purge_Layer_Off = true;
    EXPECT_TRUE(ZelDeleteEmptyTexts(s.job, *db));
    EXPECT_NE(layer(*db, "Spare"), nullptr);
}
