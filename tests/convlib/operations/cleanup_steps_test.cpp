// Special texts, junk objects outside a field and distorted block references on small drawings.
#include <gtest/gtest.h>

#include "operations/drawing_cleanup.h"
#include "operations/text_style_records.h"
#include "step_support.h"

namespace {

// Runs three cleanup steps on small drawings: erasing special texts, erasing objects outside a
// rectangular field or around it, and exploding distorted block references. The tests keep
// pointers to the entities they add and ask them afterwards whether they are erased, which works
// because an erased entity stays readable in the database. Next to the entities that must go, each
// drawing holds some that must stay, so a step that erases too much fails too.
kit::MText* addMText(kit::BlockTableRecord* r, const QString& contents)
{
    auto* m = kit::newEntity<kit::MText>(r->database());
    m->setContents(contents);
    r->appendEntity(m);
    return m;
}

}  // namespace

TEST(SpecialTexts, EmptyTextsOfStylesAndFonts)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::TextStyleTableRecord* roman = NewTextStyle(*db, QStringLiteral("Roman"));
    SetTextStyleFontFile(roman, QStringLiteral("ROMANS.shx"));
    db->textStyleTable()->add(roman);
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::BlockTableRecord* ms = db->modelSpace();
    // Underscores and blanks count as empty in any mixture; the single letter in "_a_" is enough
    // to keep that text.
    kit::Text* underscores = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("__ _"));
    kit::Text* blanks = opsfix::addText(block, {0, 0, 0}, 1, QStringLiteral("   "));
    kit::Text* letter = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("_a_"));
    // A lone paragraph code shows nothing on the drawing, yet it counts as content and the text
    // stays.
    kit::MText* paragraph = addMText(ms, QStringLiteral("\\P"));
    kit::MText* emptyM = addMText(block, QStringLiteral(" _ "));
    auto* def = kit::newEntity<kit::AttributeDefinition>(db.get());
    def->setTextString(QString());
    block->appendEntity(def);
    kit::Text* styled = opsfix::addText(ms, {0, 0, 0}, 1, QStringLiteral("styled"));
    // The style name is only written on the text, no such style is added to the table: the style
    // switch works on the name.
    styled->setStyleName(QStringLiteral("unused"));
    kit::Text* romanText = opsfix::addText(block, {0, 0, 0}, 1, QStringLiteral("font"));
    romanText->setStyleName(QStringLiteral("Roman"));
    kit::MText* romanM = addMText(ms, QStringLiteral("font"));
    // Group 7 of an MText is its text style name.
    romanM->setString(7, QStringLiteral("Roman"), "AcDbMText");

    s.job.m_bTGK51_1 = true;
    ZelDeleteSpecialTexts(s.job, *db);
    // The step covers block definitions as well as model space, and attribute definitions as well
    // as texts.
    EXPECT_TRUE(underscores->isErased() && blanks->isErased() && emptyM->isErased() && def->isErased());
    EXPECT_FALSE(letter->isErased() || paragraph->isErased() || styled->isErased() || romanText->isErased());

    // The switches are tested one at a time on the same drawing, so each run has to erase its own
    // texts and leave those meant for a later run.
    s.job.m_bTGK51_1 = false;
    s.job.m_bTGK51_2 = true;
    // Differs from the text's "unused" in case only: style names are compared without regard to
    // case.
    s.job.m_strCL1K51_1 = QStringLiteral("UNUSED");
    ZelDeleteSpecialTexts(s.job, *db);
    EXPECT_TRUE(styled->isErased());
    EXPECT_FALSE(romanText->isErased() || letter->isErased());

    s.job.m_bTGK51_2 = false;
    s.job.m_bTGK51_3 = true;
    // The font is found through the style: the texts name Roman, whose font file is "ROMANS.shx".
    // Case is ignored here too.
    s.job.m_strCL1K51_2 = QStringLiteral("romans.SHX");
    ZelDeleteSpecialTexts(s.job, *db);
    EXPECT_TRUE(romanText->isErased() && romanM->isErased());
    EXPECT_FALSE(letter->isErased());
    EXPECT_EQ(s.view.stepTexts.value(0), u"Delete of special texts");

    // A user break leaves the step as an exception, not as a normal return.
    s.job.m_bUserBreak = true;
    EXPECT_THROW(ZelDeleteSpecialTexts(s.job, *db), UserBreakProperties);
}

TEST(JunkObjects, ObjectsOutsideTheFieldOrAroundItGo)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    const struct {
        kit::Point3d a, b;
        bool erased;
    } lines[] = {
        {{-5, 5, 0}, {0, 6, 0}, false},       // touches the left edge exactly
        {{-5, 5, 0}, {-0.001, 6, 0}, true},   // ends just left of it
        {{101, 5, 0}, {120, 6, 0}, true},     // right
        {{5, -9, 0}, {6, -1, 0}, true},       // below
        {{5, 51, 0}, {6, 60, 0}, true},       // above
        {{10, 10, 0}, {20, 20, 0}, false},    // inside
        {{-10, 25, 0}, {110, 25, 0}, false},  // crosses the field
    };
    std::vector<kit::Line*> made;
    for (const auto& l : lines)
        made.push_back(opsfix::addLine(ms, l.a, l.b));
    // Runs from (-1, -1) to (101, 51) and so encloses the whole field without touching it. The
    // line at y = 25 also passes the field left and right, but it crosses it and stays.
    kit::Polyline* frame = opsfix::addPolyline(ms, {{{-1, -1}}, {{101, -1}}, {{101, 51}}, {{-1, 51}}}, true);
    // Far outside the field by its numbers, but these are coordinates of a block definition; the
    // step looks at model space only.
    kit::Line* inBlock = opsfix::addLine(block, {500, 500, 0}, {501, 501, 0});
    // The field runs from (0, 0) to (100, 50).
    s.job.m_dEBK54_XUE = 0;
    s.job.m_dEBK54_YUE = 0;
    s.job.m_dEBK54_XRO = 100;
    s.job.m_dEBK54_YRO = 50;
    ZelRemoveJunkObjects(s.job, *db);
    // With valid field values but without the switch, even a line that lies outside must stay.
    EXPECT_FALSE(made[1]->isErased());  // switch off

    s.job.m_bTGK54 = true;
    ZelRemoveJunkObjects(s.job, *db);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->isErased(), lines[i].erased) << i;
    EXPECT_TRUE(frame->isErased());
    EXPECT_FALSE(inBlock->isErased());
}

TEST(DistortedReferences, NonUniformAndMirroredReferencesAreExploded)
{
    // Non-uniform means that x and y differ in size: (2, -2) is uniform because the sign is
    // ignored, and z plays no part, as (2, 2, 5) shows. Mirrored means a negative factor, in z
    // too, as in (1, 1, -1).
    const struct {
        kit::Point3d scale;
        bool nonUniform, mirrored;
        bool exploded;
    } cases[] = {
        {{1, 1, -1}, true, false, false}, {{1, 1, -1}, false, true, true}, {{2, -2, 1}, true, false, false},
        {{2, -2, 1}, false, true, true},  {{2, 3, 1}, true, false, true},  {{2, 2, 5}, true, true, false},
    };
    for (const auto& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
        kit::Line* onZero = opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
        // On layer 0 and coloured by block, this line takes both properties from its reference
        // when exploded: layer Walls and colour 3. The line on Spare keeps its own layer.
        onZero->setColor(kit::Color::byBlock());
        kit::Line* onSpare = opsfix::addLine(block, {0, 0, 0}, {0, 1, 0});
        onSpare->setLayer(QStringLiteral("Spare"));
        block->appendEntity(kit::newEntity<kit::AttributeDefinition>(db.get()));
        kit::BlockReference* ref = opsfix::addInsert(db->modelSpace(), QStringLiteral("B"), {10, 0, 0}, c.scale);
        ref->setLayer(QStringLiteral("Walls"));
        ref->setColorIndex(3);
        s.job.m_bTGK53_11 = c.nonUniform;
        s.job.m_bTGK53_12 = c.mirrored;
        ZelExplodeBlockReferences(s.job, *db);
        EXPECT_EQ(ref->isErased(), c.exploded) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
        const auto lines = liveOf<kit::Line>(db->modelSpace());
        // Checked for both outcomes: exploding must not leave the block's attribute definition
        // loose in model space.
        EXPECT_TRUE(liveOf<kit::AttributeDefinition>(db->modelSpace()).empty());
        if (!c.exploded) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // An assertion that ends the test, because the next lines index into the vector.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->layer(), u"Walls");
        EXPECT_EQ(lines[0]->colorIndex(), 3);
        EXPECT_EQ(lines[1]->layer(), u"Spare");
        EXPECT_EQ(block->entities().size(), 3u);  // the definition keeps its geometry
    }
}

TEST(DistortedReferences, ReferencesInsideExternalReferencesStay)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    opsfix::addLine(block, {0, 0, 0}, {1, 0, 0});
    kit::BlockTableRecord* xref = kit::createBlockRecord(db.get(), QStringLiteral("X"), {}, 4, QStringLiteral("/x.dwg"));
    // Its scale (2, 1, 1) is non-uniform and would have it exploded elsewhere; it stays because
    // the record that holds it is an external reference.
    kit::BlockReference* inside = opsfix::addInsert(xref, QStringLiteral("B"), {0, 0, 0}, {2, 1, 1});
    s.job.m_bTGK53_11 = true;
    ZelExplodeBlockReferences(s.job, *db);
    EXPECT_FALSE(inside->isErased());
}
