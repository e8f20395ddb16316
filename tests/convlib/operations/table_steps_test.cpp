// Basic colours, header variables and text styles on small drawings built with the kit.
#include <gtest/gtest.h>

#include "kit/ops/extents.h"
#include "operations/table_steps.h"
#include "operations/text_style_records.h"
#include "rules/conversion_filter.h"
#include "step_support.h"
#include "test_env.h"

namespace {

// Builds the style completely before it goes into the table, so the step under test meets it with
// its font and flags in place. With shape set, group 70 holds 1, the mark of a shape file, and the
// font step passes such a style by.
kit::TextStyleTableRecord* addStyle(kit::Database& db, const QString& name, const QString& font, bool shape = false)
{
    kit::TextStyleTableRecord* style = NewTextStyle(db, name);
    SetTextStyleFontFile(style, font);
    if (shape)
        style->setInt(70, 1);
    db.textStyleTable()->add(style);
    return style;
}

kit::TextStyleTableRecord* style(kit::Database& db, const char* name)
{
    return db.textStyleTable()->getAt(QString::fromLatin1(name)).as<kit::TextStyleTableRecord>();
}

}  // namespace

// Each case is drawn twice, once in model space and once in a block, so the test also shows that
// the step reaches lines inside block definitions. Indexes 1 to 7, by-layer, by-block and true
// colours must stay, while higher indexes are reduced.
TEST(BasicColors, ExtendedIndexColoursBecomeTheNearestBasicColourEverywhere)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    kit::BlockTableRecord* block = kit::createBlockRecord(db.get(), QStringLiteral("B"));
    const struct {
        kit::Color color;
        int expected;  // -1: the colour stays
    } cases[] = {
        {kit::Color::fromIndex(7), -1},   {kit::Color::byLayer(), -1}, {kit::Color::byBlock(), -1},
        {kit::Color::fromIndex(1), -1},   {kit::Color::fromIndex(8), CdxlFilter::GetNearestBasicColor(8)},
        {kit::Color::fromIndex(255), CdxlFilter::GetNearestBasicColor(255)},
        {kit::Color::fromIndex(10), 1},   {kit::Color::fromRgb(200, 0, 0), -1},
    };
    std::vector<kit::Line*> lines;
    for (const auto& c : cases)
        for (kit::BlockTableRecord* r : {db->modelSpace(), block}) {
            lines.push_back(opsfix::addLine(r, {0, 0, 0}, {1, 1, 0}));
            lines.back()->setColor(c.color);
        }
    ZelReduceToBasicColors(s.job, *db);
    EXPECT_EQ(lines[8]->colorIndex(), 8);  // switch off: nothing changes

    s.job.m_bTGK35_22 = true;
    ZelReduceToBasicColors(s.job, *db);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& c = cases[i / 2];
        // Whole colours are compared and not just indexes, so a by-layer or RGB colour replaced by
        // a plain index would be noticed. RGB 200,0,0 has to stay RGB although it is close to red.
        EXPECT_EQ(lines[i]->color(), c.expected < 0 ? c.color : kit::Color::fromIndex(c.expected)) << i;
    }
    EXPECT_EQ(s.view.stepTexts.value(0), u"Conversion of colors");
}

TEST(HeaderVariables, SwitchesSetTheVariables)
{
    // The scale comes as text from an edit field. Only a positive number is taken over, and a
    // leading blank does no harm; zero, negative values and text that is no number all fall back
    // to 1.0.
    const struct {
        const char* ltscale;
        double expected;
    } scales[] = {{"2.5", 2.5}, {"0", 1.0}, {"-3", 1.0}, {"abc", 1.0}, {" 4", 4.0}};
    for (const auto& c : scales) {
        // A new job and a new drawing for each text keep the scale of one case from standing in
        // for the result of the next.
        StepJob s;
        auto db = opsfix::emptyDrawing();
        s.job.m_bTGK61_1 = true;
        s.job.m_strEBK61_1 = QString::fromLatin1(c.ltscale);
        ZelSetHeaderVariables(s.job, *db);
        EXPECT_EQ(db->header().getDouble(QStringLiteral("$LTSCALE")), c.expected) << c.ltscale;
    }

    StepJob s;
    auto db = opsfix::emptyDrawing();
    // These switches say which variables are written at all; the m_bRDK members choose between the
    // values. This first round sets only one of those, so the other variables get the value that
    // belongs to an unset choice.
    s.job.m_bTGK61_2 = s.job.m_bTGK61_3 = s.job.m_bTGK61_4 = s.job.m_bTGK61_5 = s.job.m_bTGK61_6 = true;
    s.job.m_bRDK61_11 = true;
    ZelSetHeaderVariables(s.job, *db);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$TILEMODE")), 0);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$FILLMODE")), 1);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$QTEXTMODE")), 1);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$PDMODE")), 32);  // not 1
    // An empty drawing has no extents, so the box is written inside out, with the minimum at 1e20
    // and the maximum at -1e20. Any point added to such a box becomes both its corners.
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMIN")), (kit::Point3d{1e20, 1e20, 1e20}));
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMAX")), (kit::Point3d{-1e20, -1e20, -1e20}));

    opsfix::addLine(db->modelSpace(), {1, 2, 0}, {5, 7, 0});
    // The second round uses the same job and drawing, so it must overwrite the values of the
    // first: PDMODE goes from 32 to 0, and FILLMODE and QTEXTMODE from 1 to 0. The new line gives
    // the extents real corners, which are its own end points.
    s.job.m_bRDK61_31 = s.job.m_bRDK61_21 = s.job.m_bRDK61_41 = true;
    ZelSetHeaderVariables(s.job, *db);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$PDMODE")), 0);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$FILLMODE")), 0);
    EXPECT_EQ(db->header().getInt(QStringLiteral("$QTEXTMODE")), 0);
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMIN")), (kit::Point3d{1, 2, 0}));
    EXPECT_EQ(db->header().getPoint(QStringLiteral("$EXTMAX")), (kit::Point3d{5, 7, 0}));
    EXPECT_TRUE(opsfix::reread(*db) != nullptr);
}

TEST(HeaderVariables, WithEverySwitchOffOnlyTheCodePageChanges)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    db->header().setString(QStringLiteral("$DWGCODEPAGE"), QStringLiteral("ANSI_1250"));
    // Taken after the foreign code page was set, so the copy contains ANSI_1250. The test sets
    // that value again after the step, and then the two lists may differ only if the step touched
    // some other variable.
    kit::TagList before = db->header().groups();
    ZelSetHeaderVariables(s.job, *db);
    EXPECT_EQ(db->header().getString(QStringLiteral("$DWGCODEPAGE")), u"ANSI_1252");
    db->header().setString(QStringLiteral("$DWGCODEPAGE"), QStringLiteral("ANSI_1250"));
    EXPECT_TRUE(db->header().groups() == before);
}

TEST(TextStyles, NewTrueTypeFontSetsTheTypeface)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    addStyle(*db, QStringLiteral("Shape"), QStringLiteral("symbols.shx"), true);
    s.job.m_bTGK41_21 = true;
    // The mixed case is deliberate input: the file name is stored in lower case as arial.ttf,
    // while the typeface is the name without its extension in capitals, ARIAL.
    s.job.m_strEBK41_2 = QStringLiteral("Arial.TTF");
    ZelConvertTextStyles(s.job, *db);
    EXPECT_EQ(style(*db, "STANDARD")->fileName(), u"arial.ttf");
    EXPECT_EQ(style(*db, "STANDARD")->typeface(), u"ARIAL");
    EXPECT_EQ(style(*db, "Shape")->fileName(), u"symbols.shx");  // shape files are left alone
    EXPECT_EQ(s.view.stepTexts.value(0), u"Conversion of text style table record");
    QString check;
    const QString path = testenv::testDir() + QStringLiteral("/styles.dxf");
    db->save(path, kit::SaveType::DXF, kit::Version::AC1015);
    // The saved file is checked by ezdxf, an independent reader, so the changed style records must
    // also be valid DXF. Its output is shown when the result is not 0.
    EXPECT_EQ(opsfix::ezdxfCheck(path, &check), 0) << check.toStdString();
}

TEST(TextStyles, ShapeFontForATrueTypeStyleMakesACopyAndACarriedRule)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // The style gets a big font, a width of 0.8 and a bold typeface, so that the copy can be
    // compared property by property: the first two must be taken over and the typeface must be
    // dropped.
    kit::TextStyleTableRecord* titel = addStyle(*db, QStringLiteral("Titel"), QStringLiteral("Arial.ttf"));
    SetTextStyleBigFontFile(titel, QStringLiteral("big.shx"));
    titel->setDouble(41, 0.8);
    TrueTypeDescription tt;
    tt.typeface = QStringLiteral("Arial");
    tt.bold = true;
    SetTrueTypeDescription(titel, tt);
    s.job.m_bTGK41_21 = true;
    s.job.m_strEBK41_2 = QStringLiteral("romans.shx");
    ZelConvertTextStyles(s.job, *db);

    // A shape font cannot simply replace a TrueType one here. The step leaves the style alone and
    // makes a second one, named with the prefix "RV-", which carries the new font; the rule
    // checked below leads from the old style to the copy.
    EXPECT_EQ(titel->fileName(), u"Arial.ttf");  // the TrueType style stays
    kit::TextStyleTableRecord* copy = style(*db, "RV-Titel");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fileName(), u"romans.shx");
    EXPECT_EQ(copy->bigFontFileName(), u"big.shx");
    EXPECT_EQ(copy->xScale(), 0.8);
    EXPECT_TRUE(copy->typeface().isEmpty());
    EXPECT_EQ(style(*db, "STANDARD")->fileName(), u"romans.shx");  // txt is no TrueType font

    // The rule survives the rule step's reading of the option file.
    const QString option = testenv::testDir() + QStringLiteral("/rv.opt");
    // The option file has a single line and no rule of its own, so the one rule found after
    // reading it can only be the rule the step handed to the filter.
    ASSERT_TRUE(platform::writeTextLines(option, {"header"}));
    s.job.m_Filter.ReadOptionFile(option);
    ASSERT_EQ(s.job.m_Filter.m_arrRules.size(), 1);
    EXPECT_EQ(s.job.m_Filter.m_arrRules[0].m_arrIf[0].m_strValue, u"Titel");
    EXPECT_EQ(s.job.m_Filter.m_arrRules[0].m_arrThen[0].m_strValue, u"RV-Titel");
    // Reading again must give an empty list, since the carried rule is used up by the first
    // reading and would otherwise appear in later ones.
    s.job.m_Filter.ReadOptionFile(option);
    EXPECT_TRUE(s.job.m_Filter.m_arrRules.isEmpty());  // carried once

    // A second run finds the copy: nothing is made and no rule added.
    const int styles = db->textStyleTable()->count();
    ZelConvertTextStyles(s.job, *db);
    EXPECT_EQ(db->textStyleTable()->count(), styles);
    s.job.m_Filter.ReadOptionFile(option);
    EXPECT_TRUE(s.job.m_Filter.m_arrRules.isEmpty());
}

// Shows how the three switches act together. The big font alone reaches both styles; the switch
// that removes big fonts wins when both are on; and once the font switch is on, the shape-file
// style is skipped and keeps old.shx.
TEST(TextStyles, BigFontOptions)
{
    const struct {
        bool font, big, noBig;
        const char* shapeBig;     // big font of the shape-file style afterwards
        const char* standardBig;  // of STANDARD
    } cases[] = {
        {false, true, false, "gbcbig.shx", "gbcbig.shx"},
        {false, true, true, "", ""},
        {true, true, false, "old.shx", "gbcbig.shx"},  // shape files skipped by every option
    };
    for (const auto& c : cases) {
        StepJob s;
        auto db = opsfix::emptyDrawing();
        kit::TextStyleTableRecord* shape = addStyle(*db, QStringLiteral("Shape"), QStringLiteral("sym.shx"), true);
        SetTextStyleBigFontFile(shape, QStringLiteral("old.shx"));
        // Both styles start with the same big font, so an unchanged "old.shx" in the result means
        // skipped, an empty name means removed and "gbcbig.shx" means replaced.
        SetTextStyleBigFontFile(style(*db, "STANDARD"), QStringLiteral("old.shx"));
        s.job.m_bTGK41_21 = c.font;
        s.job.m_strEBK41_2 = QStringLiteral("simplex.shx");
        s.job.m_bTGK41_31 = c.big;
        // Given in capitals but expected in lower case, as with the main font file.
        s.job.m_strEBK41_3 = QStringLiteral("GBCBIG.SHX");
        s.job.m_bTGK41_32 = c.noBig;
        ZelConvertTextStyles(s.job, *db);
        EXPECT_EQ(shape->bigFontFileName(), QString::fromLatin1(c.shapeBig));
        EXPECT_EQ(style(*db, "STANDARD")->bigFontFileName(), QString::fromLatin1(c.standardBig));
    }
}

TEST(TextStyles, UserBreakEndsTheStep)
{
    StepJob s;
    auto db = opsfix::emptyDrawing();
    // One option is switched on so that the step has styles to work through; the break flag set
    // beforehand must then end it with an exception and not with a normal return.
    s.job.m_bTGK41_32 = true;
    s.job.m_bUserBreak = true;
    EXPECT_THROW(ZelConvertTextStyles(s.job, *db), UserBreakProperties);
}
