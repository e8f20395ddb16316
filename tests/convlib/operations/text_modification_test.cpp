// Text modification: the umlaut rebuilding as a table of texts, and the step's cases on small
// drawings: scaling, shifts along and across the text direction (in units and in percent of the
// scaled height), the alignment, oblique and width-factor resets, lines for leading "%%u"/"%%o",
// multiline texts and attributes, and a height that would not be positive.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <functional>
#include <numbers>

#include "kit/error.h"
#include "kit/ops/blocks.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/textmetrics.h"
#include "operations/text_modification.h"
#include "operations/umlaut_rebuilding.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// A quarter turn, for text that runs upwards.
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kAdvance = kit::TextMeasurer::kModelAdvance;  // the SHX width model of the fixture

// A text, the list of letter forms to use and the result. Where text and expected are equal, the
// case also says that the function must report no change.
struct UmlautCase {
    const char16_t* text;
    UmlautForms forms;
    const char16_t* expected;
};

// Group 40 is the text height and group 41 the width of the text frame. Both are written into the
// AcDbMText part of the record, and the step scales them separately.
kit::MText* addMText(kit::BlockTableRecord* r, const QString& contents, double height, double width)
{
    auto* m = kit::newEntity<kit::MText>(r->database());
    m->setDouble(40, height, "AcDbMText");
    m->setDouble(41, width, "AcDbMText");
    m->setContents(contents);
    r->appendEntity(m);
    return m;
}

// Gives each attribute a height of 2.0, the starting value for the scaled heights checked later.
// An invisible attribute must come through the step unchanged.
kit::Attribute* addAttribute(kit::BlockReference* ref, const QString& value, kit::Point3d at, bool invisible = false)
{
    auto* a = kit::newEntity<kit::Attribute>(ref->database());
    a->setTag(QStringLiteral("T"));
    a->setTextString(value);
    a->setPosition(at);
    a->setHeight(2.0);
    a->setInvisible(invisible);
    ref->appendAttribute(a);
    return a;
}

}  // namespace

TEST(UmlautRebuilding, PairsBecomeLettersAndProtectedWordsStay)
{
    const UmlautCase cases[] = {
        {u"Strasse Zuerich", UmlautForms::Full, u"Strasse Zürich"},
        {u"Aerosol", UmlautForms::Full, u"Aerosol"},
        {u"Bauer", UmlautForms::Full, u"Bauer"},
        {u"neue", UmlautForms::Full, u"neü"},
        {u"Steuer", UmlautForms::Full, u"Steuer"},
        {u"AEUSSERE TUER", UmlautForms::Full, u"ÄUSSERE TÜR"},
        {u"Oel und Aerger", UmlautForms::Full, u"Öl und Ärger"},
        // The short list has no capitalised forms.
        {u"Aerosol Oel", UmlautForms::Short, u"Aerosol Oel"},
        {u"Oel Maerz", UmlautForms::Short, u"Oel März"},
        {u"BAUER GRUEN", UmlautForms::Short, u"BAUER GRÜN"},
        // A word that looks like a protected one in disguise keeps its letters.
        {u"Auxerre Baer", UmlautForms::Full, u"Auxerre Bär"},
        {u"", UmlautForms::Full, u""},
    };
    for (const UmlautCase& c : cases) {
        // The function works in place, so each round starts from a fresh copy of the text and the
        // original stays at hand for the comparison.
        QString text = QString::fromUtf16(c.text);
        const bool changed = RebuildUmlauts(text, c.forms);
        EXPECT_EQ(text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
        // The return value must agree with the text: true exactly when at least one letter pair
        // was replaced, and so false for protected words and for the empty text.
        EXPECT_EQ(changed, QString::fromUtf16(c.text) != QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    }
}

// One TEXT through the step with the GUI option file's settings.
struct TextCase {
    const char* name;
    // Sets the switches and values of one case on a job that otherwise has its defaults, so each
    // case shows the effect of its own settings alone.
    std::function<void(ZelTheigaConversion&)> settings;
    double rotation;
    kit::Point3d expectedPosition;
    double expectedHeight;
    double expectedWidthFactor;
};

TEST(TextModification, SingleLineTextCases)
{
    const TextCase cases[] = {
        {"shift in X moves along and across the direction",
         [](ZelTheigaConversion& j) {
             // The text is turned by 90 degrees, so along it means up and across it means to the
             // left. From (10, 10), 2 along gives y = 12 and 1 across gives x = 9.
             j.m_bTGK44_21 = true;
             j.m_dEBK44_21 = 2;
             j.m_dEBK44_22 = 1;
         },
         kHalfPi, {9, 12, 0}, 2.5, 0.8},
        {"shift in percent of the scaled height",
         [](ZelTheigaConversion& j) {
             // The shift is taken as a percentage, and the height is scaled before it is worked
             // out: 2.5 times 2 is 5, and 50 percent of that is 2.5, so x goes from 10 to 12.5.
             // With the old height it would be 11.25.
             j.m_bTGK44_22 = true;
             j.m_bRDK44_1 = true;
             j.m_dEBK44_21 = 50;
             j.m_bTGK44_12 = true;
             j.m_dEBK44_12 = 2;
         },
         0, {12.5, 10, 0}, 5, 0.8},
        {"a height factor of 0 counts as 1",
         [](ZelTheigaConversion& j) {
             // The switch is on but the factor is 0, which would leave a text without height. It
             // is treated as 1, so the height stays 2.5.
             j.m_bTGK44_12 = true;
             j.m_dEBK44_12 = 0;
         },
         0, {10, 10, 0}, 2.5, 0.8},
        {"width scaling",
         [](ZelTheigaConversion& j) {
             // The factor multiplies the width factor the text already has: 0.8 times 1.5 gives
             // 1.2.
             j.m_bTGK44_11 = true;
             j.m_dEBK44_11 = 1.5;
         },
         0, {10, 10, 0}, 2.5, 1.2},
        {"width factor one",
         [](ZelTheigaConversion& j) { j.m_bTEXTBREITEAUFNULL = true; },
         0, {10, 10, 0}, 2.5, 1.0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        StepJob s;
        // Selects the set of m_bTGK44 and m_dEBK44 settings. Without this flag the step goes by
        // the m_b08 and m_d08 members, as in the multiline test below.
        s.job.m_bReadOptionFile = true;
        c.settings(s.job);
        auto db = opsfix::emptyDrawing();
        kit::Text* t = opsfix::addText(db->modelSpace(), {10, 10, 0}, 2.5, QStringLiteral("Plan"), c.rotation);
        t->setWidthFactor(0.8);
        ZelModifyTexts(s.job, *db);
        // The turned case goes through sine and cosine, so the position is compared with a small
        // tolerance.
        EXPECT_TRUE(opsfix::near(t->position(), c.expectedPosition, 1e-9));
        EXPECT_DOUBLE_EQ(t->height(), c.expectedHeight);
        EXPECT_DOUBLE_EQ(t->widthFactor(), c.expectedWidthFactor);
        EXPECT_EQ(t->textString(), u"Plan");
    }
}

TEST(TextModification, ResetsAlignmentObliqueAndRebuildsUmlautsOfTexts)
{
    StepJob s;
    s.job.m_bReadOptionFile = true;
    s.job.m_bTGK44_33 = true;
    s.job.m_bKURSIVAUFNULL = true;
    s.job.m_bTGK44_34 = true;
    auto db = opsfix::emptyDrawing();
    kit::Text* t = opsfix::addText(db->modelSpace(), {4, 0, 0}, 2.5, QStringLiteral("Strasse Zuerich"));
    // A centred, top-aligned text is placed by its alignment point. The step has to bring back
    // both modes, horizontal to Left and vertical to Base, and not only one of them.
    t->setHorizontalMode(kit::Text::Center);
    t->setAlignmentPoint({10, 0, 0});
    kit::setTextVerticalMode(t, kit::Text::Top);
    t->setOblique(0.3);
    ZelModifyTexts(s.job, *db);
    EXPECT_EQ(t->horizontalMode(), kit::Text::Left);
    EXPECT_EQ(t->verticalMode(), kit::Text::Base);
    EXPECT_DOUBLE_EQ(t->oblique(), 0.0);
    EXPECT_EQ(t->textString(), u"Strasse Zürich");

    // The changed drawing is a valid DXF.
    const QString path = QDir(testenv::testDir()).filePath("modified.dxf");
    db->save(path, kit::SaveType::DXF, kit::Version::AC1015, kit::SaveOptions());
    QString output;
    EXPECT_EQ(opsfix::ezdxfCheck(path, &output), 0) << output.toStdString();
}

TEST(TextModification, LeadingLineCodesBecomeLines)
{
    StepJob s;
    s.job.m_bReadOptionFile = true;
    s.job.m_bTGK44_35 = true;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // The three texts cover the code in small letters, the code in capitals and a code in the
    // middle of the text. All lose the code, but only a leading one makes a line, so two lines are
    // expected and not three.
    kit::Text* under = opsfix::addText(ms, {0, 0, 0}, 2.5, QStringLiteral("%%uTitle"));
    kit::Text* over = opsfix::addText(ms, {0, 20, 0}, 2.0, QStringLiteral("%%OTop"));
    kit::Text* inner = opsfix::addText(ms, {0, 40, 0}, 2.5, QStringLiteral("Wall %%uA"));
    // The line must take over the colour of its text, which can only be seen with a colour that is
    // not the default.
    under->setColorIndex(3);
    ZelModifyTexts(s.job, *db);

    EXPECT_EQ(under->textString(), u"Title");
    EXPECT_EQ(over->textString(), u"Top");
    EXPECT_EQ(inner->textString(), u"Wall A");
    const auto lines = liveOf<kit::Line>(ms);
    // Ends the test here if the number is wrong, because the checks below index both lines. They
    // come in the order of their texts.
    ASSERT_EQ(lines.size(), 2u);
    // Under "Title": 0.2 heights below the lower edge, as long as the text.
    EXPECT_TRUE(opsfix::near(lines[0]->startPoint(), {0, -0.5, 0}, 1e-9));
    // The length is the number of characters left after the code is removed, times the advance and
    // the height: 5 characters of "Title" at height 2.5. The y value is 0.2 times 2.5 below the
    // base line, so -0.5.
    EXPECT_TRUE(opsfix::near(lines[0]->endPoint(), {5 * kAdvance * 2.5, -0.5, 0}, 1e-9));
    EXPECT_EQ(lines[0]->colorIndex(), 3);
    // Over "Top": along the upper edge.
    EXPECT_TRUE(opsfix::near(lines[1]->startPoint(), {0, 22, 0}, 1e-9));
    EXPECT_TRUE(opsfix::near(lines[1]->endPoint(), {3 * kAdvance * 2.0, 22, 0}, 1e-9));
}

TEST(TextModification, MultilineTextsAttributesAndBlockDefinitions)
{
    StepJob s;
    // The library options' set: width and height scaling, a shift, umlauts not among them.
    s.job.m_b08_ScaleTextB = true;
    s.job.m_d08_ScaleTextB = 2;
    s.job.m_b08_ScaleTextH = true;
    s.job.m_d08_ScaleTextH = 3;
    s.job.m_b08_moveX = true;
    s.job.m_d08_moveX = 1;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* ms = db->modelSpace();
    // For a multiline text the width factor acts on the frame: 20 becomes 40, and the height goes
    // from 1.5 to 4.5. For attributes the same setting doubles the width factor instead.
    kit::MText* m = addMText(ms, QStringLiteral("Aerger\\PZeile"), 1.5, 20);
    kit::BlockTableRecord* def = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    kit::Text* inDef = opsfix::addText(def, {0, 0, 0}, 1.0, QStringLiteral("x"));
    // Two references to one block, so a step that went through the references would change the
    // text inside twice and give a height of 9 and not 3.
    kit::BlockReference* ref1 = opsfix::addInsert(ms, QStringLiteral("B"), {0, 0, 0});
    opsfix::addInsert(ms, QStringLiteral("B"), {50, 0, 0});
    kit::Attribute* shown = addAttribute(ref1, QStringLiteral("Maerz"), {1, 1, 0});
    kit::Attribute* hidden = addAttribute(ref1, QStringLiteral("Maerz"), {1, 5, 0}, true);
    kit::Text* invisible = opsfix::addText(ms, {0, 0, 0}, 1.0, QStringLiteral("y"));
    invisible->setVisible(false);

    ZelModifyTexts(s.job, *db);
    EXPECT_DOUBLE_EQ(m->textHeight(), 4.5);
    EXPECT_DOUBLE_EQ(m->width(), 40);
    EXPECT_EQ(m->contents(), u"Aerger\\PZeile");
    // Changed once per definition, not per reference.
    EXPECT_DOUBLE_EQ(inDef->height(), 3.0);
    EXPECT_TRUE(opsfix::near(inDef->position(), {1, 0, 0}));
    EXPECT_DOUBLE_EQ(shown->height(), 6.0);
    EXPECT_DOUBLE_EQ(shown->widthFactor(), 2.0);
    EXPECT_TRUE(opsfix::near(shown->position(), {2, 1, 0}));
    // Hidden attributes and invisible texts are left out of the step and keep their heights of 2.0
    // and 1.0.
    EXPECT_DOUBLE_EQ(hidden->height(), 2.0);
    EXPECT_DOUBLE_EQ(invisible->height(), 1.0);

    // With umlaut rebuilding from the GUI set: full forms in MTEXT, short ones in attributes.
    StepJob g;
    g.job.m_bReadOptionFile = true;
    g.job.m_bTGK44_34 = true;
    // "Oel" stays here because attributes use the short list, which has no capitalised forms; the
    // multiline text below has the same word and does get its umlaut.
    shown->setTextString(QStringLiteral("Oel Maerz"));
    m->setContents(QStringLiteral("Oel\\PAerger"));
    ZelModifyTexts(g.job, *db);
    EXPECT_EQ(m->contents(), u"Öl\\PÄrger");
    EXPECT_EQ(shown->textString(), u"Oel März");
}

TEST(TextModification, NothingOnLeavesTheDrawingAndANegativeHeightEndsTheStep)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The text has both a leading line code and a letter pair, so it would show at once if one of
    // the two changes ran without its switch.
    kit::Text* t = opsfix::addText(db->modelSpace(), {0, 0, 0}, 2.5, QStringLiteral("%%uZuerich"));
    ZelModifyTexts(s.job, *db);
    EXPECT_EQ(t->textString(), u"%%uZuerich");
    EXPECT_TRUE(liveOf<kit::Line>(db->modelSpace()).empty());

    s.job.m_b08_ScaleTextH = true;
    // Only a factor of 0 is taken as 1; a negative one would give a height of -2.5. The step
    // throws before it stores that value, so the text still has its 2.5 afterwards.
    s.job.m_d08_ScaleTextH = -1;
    EXPECT_THROW(ZelModifyTexts(s.job, *db), kit::Error);
    EXPECT_DOUBLE_EQ(t->height(), 2.5);
}
