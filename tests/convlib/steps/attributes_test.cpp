// Attributes to texts: a visible attribute becomes a TEXT with its text, height, position and
// layer in the record of the reference and is left empty and invisible; invisible attributes
// stay; the switches off leave the drawing alone.
#include <gtest/gtest.h>

#include "steps/entity_steps.h"
#include "step_support.h"

namespace {

kit::Attribute* addAttribute(kit::BlockReference* ref, const QString& tag, const QString& value, kit::Point3d at,
                             bool invisible = false)
{
    auto* a = kit::newEntity<kit::Attribute>(ref->database());
    a->setTag(tag);
    a->setTextString(value);
    a->setPosition(at);
    a->setHeight(2.5);
    a->setRotation(0.5);
    a->setColorIndex(3);
    a->setInvisible(invisible);
    ref->appendAttribute(a);
    a->setLayer(QStringLiteral("Walls"));
    return a;
}

}  // namespace

TEST(Attributes, VisibleAttributesBecomeTextsInTheRecordOfTheirReference)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {10, 0, 0});
    kit::Attribute* shown = addAttribute(ref, QStringLiteral("A1"), QStringLiteral("100"), {11, 1, 0});
    kit::Attribute* hidden = addAttribute(ref, QStringLiteral("A2"), QStringLiteral("secret"), {11, 2, 0}, true);
    // A reference inside a block definition: its text goes into that definition.
    kit::BlockTableRecord* outer = kit::createBlockRecord(db.get(), QStringLiteral("OUTER"));
    kit::BlockReference* inner = opsfix::addInsert(outer, QStringLiteral("B"), {0, 0, 0});
    addAttribute(inner, QStringLiteral("A1"), QStringLiteral("7"), {1, 1, 0});
    s.job.m_b01_AttribToText = true;
    s.job.m_nEntities = 3;
    s.job.SetStepText(QStringLiteral("Conversion Step 2"));

    EXPECT_TRUE(ZelAttributesToTexts(s.job, *db));
    EXPECT_FALSE(s.job.m_bFailed);
    const auto texts = liveOf<kit::Text>(db->modelSpace());
    ASSERT_EQ(texts.size(), 1u);
    const kit::Text* t = texts[0];
    EXPECT_FALSE(t->isKindOf<kit::Attribute>());
    EXPECT_EQ(t->textString(), u"100");
    EXPECT_DOUBLE_EQ(t->height(), 2.5);
    EXPECT_NEAR(t->rotation(), 0.5, 1e-12);
    EXPECT_TRUE(opsfix::near(t->position(), {11, 1, 0}));
    EXPECT_EQ(t->layer(), u"Walls");
    EXPECT_EQ(t->colorIndex(), 3);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(shown->textString(), QString());
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(hidden->textString(), u"secret");
    EXPECT_TRUE(hidden->isVisible());
    const auto innerTexts = liveOf<kit::Text>(outer);
    ASSERT_EQ(innerTexts.size(), 1u);
    EXPECT_EQ(innerTexts[0]->textString(), u"7");
    EXPECT_TRUE(s.view.stepTexts.contains(QStringLiteral("Conversion Step 2: OUTER")));
    EXPECT_EQ(s.view.position, 100);

    // The converted drawing reads back with its texts.
    const auto back = opsfix::reread(*db);
    EXPECT_EQ(liveOf<kit::Text>(back->modelSpace()).size(), 1u);
}

TEST(Attributes, SwitchesOffLeaveTheDrawingAndTheBar)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {0, 0, 0});
    addAttribute(ref, QStringLiteral("A1"), QStringLiteral("100"), {0, 0, 0});
    EXPECT_FALSE(ZelAttributesToTexts(s.job, *db));
    EXPECT_TRUE(liveOf<kit::Text>(db->modelSpace()).empty());
    EXPECT_TRUE(s.view.positionsSent.isEmpty());

    // The other switch works as well; a drawing without references changes nothing.
    s.job.m_bTGK67_11 = true;
    auto empty = opsfix::emptyDrawing();
    opsfix::addLine(empty->modelSpace(), {0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(ZelAttributesToTexts(s.job, *empty));
    EXPECT_EQ(liveEntities(empty->modelSpace()).size(), 1u);
    EXPECT_TRUE(ZelAttributesToTexts(s.job, *db));
    EXPECT_EQ(liveOf<kit::Text>(db->modelSpace()).size(), 1u);
}
