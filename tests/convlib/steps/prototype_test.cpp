// Prototype linetypes and layers: the linetype scale, linetypes copied dash by dash with their
// shape styles, the layers the prototype uses taken over, the drawing's own layers kept.
// Checked after a save and read-back.
#include <gtest/gtest.h>

#include <numbers>

#include "steps/prototype.h"
#include "step_support.h"
#include "test_env.h"

namespace {

kit::LayerTableRecord* layer(kit::Database& db, const char* name)
{
    return db.layerTable()->getAt(QString::fromLatin1(name)).as<kit::LayerTableRecord>();
}

kit::LinetypeTableRecord* linetype(kit::Database& db, const char* name)
{
    return db.linetypeTable()->getAt(QString::fromLatin1(name)).as<kit::LinetypeTableRecord>();
}

kit::TextStyleTableRecord* addStyle(kit::Database& db, const char* name)
{
    auto* s = db.create<kit::TextStyleTableRecord>();
    s->setName(QString::fromLatin1(name));
    s->setInt(70, 0, "AcDbSymbolTableRecord");
    s->setString(3, QStringLiteral("txt"), "AcDbTextStyleTableRecord");
    db.textStyleTable()->add(s);
    return s;
}

// Gives a linetype a definition of its own: a description, a dash, a gap and, with a style, a
// text dash in that style.
void define(kit::LinetypeTableRecord* lt, const char* description, kit::TextStyleTableRecord* style)
{
    kit::TagList& g = lt->groups();
    int b, e;
    lt->segment("AcDbLinetypeTableRecord", b, e);
    for (int i = e - 1; i >= b; --i)
        if (g.code(i) != 2 && g.code(i) != 70)
            g.remove(i, i + 1);
    lt->segment("AcDbLinetypeTableRecord", b, e);
    kit::TagList d;
    d.appendString(3, QString::fromLatin1(description));
    d.appendInt(72, 65);
    d.appendInt(73, style ? 3 : 2);
    d.appendDouble(40, style ? 1.25 : 0.75);
    d.appendDouble(49, 0.5);
    d.appendInt(74, 0);
    d.appendDouble(49, -0.25);
    d.appendInt(74, 0);
    if (style) {
        d.appendDouble(49, -0.5);
        d.appendInt(74, 2);
        d.appendInt(75, 0);
        d.appendHandle(340, style->handle());
        d.appendDouble(46, 0.1);
        d.appendDouble(50, 90.0);
        d.appendDouble(44, -0.1);
        d.appendDouble(45, -0.05);
        d.appendString(9, QStringLiteral("GAS"));
    }
    g.insert(e, d);
}

kit::LinetypeTableRecord* addLinetype(kit::Database& db, const char* name)
{
    auto* lt = db.create<kit::LinetypeTableRecord>();
    lt->setString(2, QString::fromLatin1(name), "AcDbLinetypeTableRecord");
    lt->setInt(70, 0, "AcDbLinetypeTableRecord");
    db.linetypeTable()->add(lt);
    return lt;
}

}  // namespace

TEST(Prototype, CopiesLinetypeScaleLinetypesAndTheUsedLayers)
{
    StepJob s;
    auto prototype = opsfix::emptyDrawing();
    prototype->header().setDouble(QStringLiteral("$LTSCALE"), 2.5);
    define(linetype(*prototype, "DASHED"), "Proto dashes", nullptr);
    define(addLinetype(*prototype, "GAS_LINE"), "Gas", addStyle(*prototype, "ProtoOnly"));
    define(addLinetype(*prototype, "LABELLED"), "Labelled", prototype->textStyleTable()->getAt(QStringLiteral("Unused")).as<kit::TextStyleTableRecord>());
    kit::LayerTableRecord* walls = layer(*prototype, "Walls");
    walls->setColor(kit::Color::fromIndex(3));
    walls->setIsFrozen(true);
    walls->setLineWeight(35);
    walls->setString(6, QStringLiteral("GAS_LINE"), "AcDbLayerTableRecord");
    walls->setInt(290, 0, "AcDbLayerTableRecord");
    opsfix::addLine(prototype->modelSpace(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("Walls"));
    kit::LayerTableRecord* used = opsfix::addLayer(prototype.get(), QStringLiteral("ProtoUsed"));
    used->setColor(kit::Color::fromRgb(10, 20, 30));
    used->setIsOff(true);
    opsfix::addLine(prototype->modelSpace(), {0, 0, 0}, {1, 0, 0})->setLayer(QStringLiteral("ProtoUsed"));
    opsfix::addLayer(prototype.get(), QStringLiteral("ProtoUnused"));

    auto db = opsfix::emptyDrawing();
    define(linetype(*db, "DASHED"), "Own dashes", nullptr);
    layer(*db, "Spare")->setColor(kit::Color::fromIndex(6));
    layer(*db, "Spare")->setLineWeight(50);
    opsfix::addLine(db->modelSpace(), {0, 0, 0}, {2, 0, 0})->setLayer(QStringLiteral("Walls"));

    EXPECT_TRUE(ZelApplyPrototype(s.job, *prototype, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
    const auto back = opsfix::reread(*db);

    EXPECT_DOUBLE_EQ(back->header().getDouble(QStringLiteral("$LTSCALE")), 2.5);
    // A linetype both hold takes the prototype's definition dash by dash and keeps its name.
    kit::LinetypeTableRecord* dashed = linetype(*back, "DASHED");
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->name(), u"DASHED");
    EXPECT_EQ(dashed->comments(), u"Proto dashes");
    EXPECT_DOUBLE_EQ(dashed->patternLength(), 0.75);
    ASSERT_EQ(dashed->dashes().size(), 2u);
    EXPECT_DOUBLE_EQ(dashed->dashes()[1].length, -0.25);
    // A text dash in a style the drawing lacks refers to STANDARD; one in a style it has, to that.
    kit::LinetypeTableRecord* gas = linetype(*back, "GAS_LINE");
    ASSERT_NE(gas, nullptr);
    ASSERT_EQ(gas->dashes().size(), 3u);
    const kit::LinetypeTableRecord::Dash text = gas->dashes()[2];
    EXPECT_EQ(text.complexFlags, 2);
    EXPECT_EQ(text.text, u"GAS");
    EXPECT_NEAR(text.rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(text.offset.y, -0.05);
    EXPECT_EQ(text.styleHandle, back->textStyleTable()->getAt(QStringLiteral("STANDARD")).handle());
    EXPECT_EQ(linetype(*back, "LABELLED")->dashes()[2].styleHandle,
              back->textStyleTable()->getAt(QStringLiteral("Unused")).handle());
    EXPECT_FALSE(back->textStyleTable()->has(QStringLiteral("ProtoOnly")));  // styles are not copied

    // The used layers are taken over; an unused one is not; the drawing's own layers stay.
    kit::LayerTableRecord* w = layer(*back, "Walls");
    EXPECT_EQ(w->color().colorIndex(), 3);
    EXPECT_TRUE(w->isFrozen());
    EXPECT_FALSE(w->isPlottable());
    EXPECT_EQ(w->lineWeight(), 35);
    EXPECT_EQ(w->linetypeName(), u"GAS_LINE");
    ASSERT_NE(layer(*back, "ProtoUsed"), nullptr);
    EXPECT_EQ(layer(*back, "ProtoUsed")->color(), kit::Color::fromRgb(10, 20, 30));
    EXPECT_TRUE(layer(*back, "ProtoUsed")->isOff());
    EXPECT_EQ(layer(*back, "ProtoUnused"), nullptr);
    EXPECT_EQ(layer(*back, "Spare")->color().colorIndex(), 6);
    EXPECT_EQ(layer(*back, "Spare")->lineWeight(), 50);
}
