// The makers of rules: table rows, font rows, the tool-page builders, the option-file reader,
// and the layer-conversion report they are checked with.
#include <gtest/gtest.h>

#include "rules/conversion_filter.h"
#include "test_env.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>

namespace {

// A rule as one line: its if-terms and then-terms as the report writes them.
QString Compact(const CdxlFilter& f, const RULE_INFO& rule)
{
    QStringList ifs, thens;
    // The first four characters of the report's term text are cut off, so the expected strings
    // hold the bare term.
    for (const auto& t : rule.m_arrIf)
        ifs.append(f.ReportTermText(t, true).mid(4));
    for (const auto& t : rule.m_arrThen)
        thens.append(f.ReportTermText(t, false).mid(4));
    // The separator is written even when a side has no terms: a rule with conditions only ends in
    // " then ", and a rule without any terms is just " then ". The blanks at the ends of expected
    // strings therefore matter.
    return ifs.join(" and ") + " then " + thens.join(", ");
}

QStringList Rules(const CdxlFilter& f)
{
    // The order of the rules is kept, so comparing with an expected list also checks the order in
    // which they were made.
    QStringList list;
    for (const auto& r : f.m_arrRules)
        list.append(Compact(f, r));
    return list;
}

std::string Show(const QStringList& l)
{
    return l.join("\n").toStdString();
}

void WriteOptionFile(const QString& path, const QStringList& lines)
{
    // ASSERT leaves only this helper, which must return void for that reason; the calling test
    // goes on after a failed write.
    ASSERT_TRUE(platform::writeTextLines(path, lines));
}

}  // namespace

TEST(CdxlTableRows, RowTextsGiveTheirRules)
{
    struct Case {
        QString row;
        QStringList rules;
    };
    const Case cases[] = {
        {"&lay:A&far:ROT\t&lay:B&far:5",
         {R"(isLayerName("A") and isColor(1) then setLayerName("B"), setColor(5))"}},
        {"&lay:A&far:ROT &lay:B&far:5",  // blanks split when there is no tab
         {R"(isLayerName("A") and isColor(1) then setLayerName("B"), setColor(5))"}},
        {"&far:>7", {"isColor(>=7) then "}},
        {"&far:>=7", {"isColor(>=7) then "}},
        {"&far:~VONLAYER", {"isColor(~ByLayer) then "}},
        {"&lay:>A", {R"(isLayerName("A") then )"}},
        {"&far:PINK", {"isColor(ByBlock) then "}},
        {"&far:grün", {"isColor(3) then "}},
        {"&lay:A\t&lin:VonLayer&obj:03",
         {R"(isLayerTable(TRUE) and isLayerName("A") then setLineType("ByLayer"))",
          R"(isLayerName("A") then setLineType("ByLayer"), setLock(TRUE))"}},
        {"&lay:A\t&obj:-", {R"(isLayerName("A") then setPurge(TRUE))"}},
        {"&lay:A\t&obj:-1", {R"(isLayerTable(TRUE) and isLayerName("A") then setPurge(TRUE))"}},
        {"&lay:A\t&obj:3", {R"(isLayerName("A") and isLocked(TRUE) then setUnlock(FALSE))"}},
        {"&obj:Text and MultiText\t", {R"(isA("Text") then )", R"(isA("Multi text") then )"}},
        {"&obj:text and multitext\t", {R"(isA("Text") then )"}},
        {"&obj:Schraffur\t&lay:H",
         {R"(isA("Hatch") then setLayerName("H"))", R"(isBlockMember("/*X*") then setLayerName("H"))",
          R"(isA("Insert") and isBlockMember("/*X*") then setLayerName("H"))"}},
        {"&obj:Bemaßung", {R"(isA("Dimension") then )", R"(isBlockMember("/*D*") then )"}},
        {"&obj:~Schraffur",
         {R"(isA(~"Hatch") then )", R"(isBlockMember(~"/*X*") then )",
          R"(isA(~"Insert") and isBlockMember(~"/*X*") then )"}},
        {"&wid:-1.00", {R"(isWeight(-1 "ByLayer") then )"}},
        {"&lay:A\t&wid:0.26", {R"(isLayerName("A") then setWeight(0.260000))"}},
        // The table editor's targets "on layer" and "like insert" keep their meaning.
        {"&lay:A\t&wid:-4.00", {R"(isLayerName("A") then setWeight(-4.000000))"}},
        {"&lay:A\t&wid:-5.00", {R"(isLayerName("A") then setWeight(-5.000000))"}},
        {"&wid:-4.00\t&lay:B", {R"( then setLayerName("B"))"}},  // as a condition: absent
        {"&txh:-1", {" then "}},
        {"&txh:", {"isTextHight(0.000000) then "}},
        {"&lay:[far]-x\t&lay:[BLO]_[lin]",
         {R"(isLayerName("[Farbe]-x") then setLayerName("[Block Name]_[Linietype]"))"}},
        {"&far:3\t&obj:221", {"isDisplayColor(3) then "}},
        {"&far:256\t&obj:221", {"isColor(ByLayer) then "}},
        {"", {" then "}},
        {"junk&zzz:1\t&qqq", {" then "}},
        {"&sty:~Norm&fon:romans.shx&ltf:<2&plb:0.5&blo:DOOR&obh:1\t&sty:ISO&fon:isocp&ltf:1&plb:0&blo:WINDOW&obh:2",
         {R"(isObjectHight(1.000000) and isTextStyle(~"Norm") and isTextFont("romans.shx") and isLtFactor(<=2.000000) and )"
          R"(isPolyWidth(0.500000) and isBlockMember("DOOR") then setObjectHight(2.000000), setTextStyle("ISO"), )"
          R"(setTextFont("isocp"), setLtFactor(1.000000), setPolyWidth(0.000000), setBlockInsert("WINDOW"))"}},
    };
    for (const Case& c : cases) {
        CdxlFilter f;
        // With this switch a single sign includes its bound, so ">7" is expected as ">=7" and "<2"
        // as "<=2.000000".
        f.m_bInclusive = true;
        // The row is accepted even when it is empty or holds only unknown items; it then gives a
        // rule without terms.
        EXPECT_TRUE(f.ParseTableRow(c.row));
        EXPECT_EQ(Rules(f), c.rules) << c.row.toStdString() << "\n" << Show(Rules(f));
    }
    // No row above may raise a message, so unknown items such as &zzz are dropped silently. Only
    // an unknown entity kind is reported, as the next test shows.
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
}

TEST(CdxlTableRows, AnUnknownKindIsReportedWithItsRowAndStillGivesARule)
{
    CdxlFilter f;
    // The second argument is the row number that the message repeats as "Row 4".
    f.ParseTableRow("&obj:Kugel", 4);
    // The unknown word is replaced by a kind named NotSupported, so the row keeps its condition
    // instead of turning into a rule for everything.
    EXPECT_EQ(Rules(f), QStringList{R"(isA("NotSupported") then )"});
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{"Morvex RV error: entity kind not supported!\nRow 4: &obj:Kugel"});
}

// Rows typed with a decimal comma, as option files saved before hold them: the comma is a
// decimal point in every number item, old and new.
TEST(CdxlTableRows, NumbersWithADecimalComma)
{
    // The comma in the layer name "A,B" must survive in the same row where 0,35 becomes 0.35, so
    // the replacement may not run over the whole row.
    const std::pair<QString, QString> cases[] = {
        {"&txh:2,5\t&txh:7,5", "isTextHight(2.500000) then setTextHight(7.500000)"},
        {"&lay:A,B&wid:0,35\t&wid:0,50", R"(isLayerName("A,B") and isWeight(0.350000) then setWeight(0.500000))"},
        {"&obh:<1,5&ltf:>0,5&plb:~0,25\t&obh:2,5&ltf:1,5&plb:0,75",
         "isObjectHight(<=1.500000) and isLtFactor(>=0.500000) and isPolyWidth(~0.250000) then "
         "setObjectHight(2.500000), setLtFactor(1.500000), setPolyWidth(0.750000)"},
    };
    for (const auto& [row, rule] : cases) {
        CdxlFilter f;
        f.m_bInclusive = true;
        EXPECT_TRUE(f.ParseTableRow(row));
        EXPECT_EQ(Rules(f), QStringList{rule}) << row.toStdString() << "\n" << Show(Rules(f));
    }
}

TEST(CdxlTableRows, ASingleComparisonSignIsStrictWithoutTheInclusiveSwitch)
{
    // The switch is left alone on purpose: a new filter must start with it off.
    CdxlFilter f;
    // Without a tab or blank the whole row is the condition side, so the rule has no then-terms.
    f.ParseTableRow("&far:>7&txh:<2");
    EXPECT_EQ(Rules(f), QStringList{"isColor(>7) and isTextHight(<2.000000) then "});
}

TEST(CdxlFontRows, ScaleAndAbsoluteMode)
{
    struct Case {
        QString row;
        QString actions;  // the then-terms of the first (text) rule
        QString styleRule;
    };
    // A single number after the star is the height: "*2" gives height 2 and width 1. With a slash
    // the width comes first: "*0.8/2" gives width 0.8 and height 2. A leading minus sets the
    // values instead of scaling by them; there a missing width becomes 1 and a missing height 0.
    // When scaling, 0 or an unreadable number becomes 1. The fonts are split at the first blank,
    // so a second blank stays in the new font's name.
    const Case cases[] = {
        {"arial.ttf simplex.shx*1", "scaleTextHigh(1.000000), scaleTextWidth(1.000000)",
         R"(isTextStyleTable(TRUE) and isTextFont("arial.ttf") then setTextFont("simplex.shx"), scaleTextHigh(1.000000), scaleTextWidth(1.000000))"},
        {"txt.shx romans.shx*0.8/2", "scaleTextHigh(2.000000), scaleTextWidth(0.800000)", {}},
        {"txt.shx romans.shx*0,8/2,5", "scaleTextHigh(2.500000), scaleTextWidth(0.800000)", {}},
        {"txt.shx romans.shx*-0.8/2", "setTextHight(2.000000), setTextWidth(0.800000)", {}},
        {"txt.shx romans.shx*-/2", "setTextHight(2.000000), setTextWidth(1.000000)", {}},
        {"txt.shx romans.shx*-0.8/", "setTextHight(0.000000), setTextWidth(0.800000)", {}},
        {"txt.shx romans.shx*0/0", "scaleTextHigh(1.000000), scaleTextWidth(1.000000)", {}},
        {"txt.shx romans.shx*x", "scaleTextHigh(1.000000), scaleTextWidth(1.000000)", {}},
        {"txt.shx *2", "scaleTextHigh(2.000000), scaleTextWidth(1.000000)",
         R"(isTextStyleTable(TRUE) and isTextFont("txt.shx") then scaleTextHigh(2.000000), scaleTextWidth(1.000000))"},
        {"* isocp.shx*1", "scaleTextHigh(1.000000), scaleTextWidth(1.000000)",
         R"(isTextStyleTable(TRUE) and isTextFont("*") then setTextFont("isocp.shx"), scaleTextHigh(1.000000), scaleTextWidth(1.000000))"},
        {"a.shx  b.shx*1", "scaleTextHigh(1.000000), scaleTextWidth(1.000000)",
         R"(isTextStyleTable(TRUE) and isTextFont("a.shx") then setTextFont(" b.shx"), scaleTextHigh(1.000000), scaleTextWidth(1.000000))"},
    };
    for (const Case& c : cases) {
        CdxlFilter f;
        f.ParseFontRow(c.row);
        const QStringList rules = Rules(f);
        // One row makes five rules: four for the kinds of text and one for the text style table.
        // The count is asserted because the lines below index into the list.
        ASSERT_EQ(rules.size(), 5) << c.row.toStdString();
        // Only the fifth rule changes the font itself; the text rules carry just the height and
        // width terms, so the new font does not appear here.
        EXPECT_EQ(rules[0].section(" then ", 1), c.actions) << c.row.toStdString();
        // The prefix stops at the opening bracket, so it fits whatever old font the row names.
        EXPECT_TRUE(rules[0].startsWith(R"(isA("Text") and isTextFont()"));
        EXPECT_TRUE(rules[1].startsWith(R"(isA("Multi text"))"));
        EXPECT_TRUE(rules[2].startsWith(R"(isA("Attribute"))"));
        EXPECT_TRUE(rules[3].startsWith(R"(isA("Attribute Definition"))"));
        // Rows without an expected style rule check only the text rules.
        if (!c.styleRule.isEmpty())
            EXPECT_EQ(rules[4], c.styleRule);
    }
    CdxlFilter f;
    // The "*" is required even when nothing is to be scaled. The failed row must also add no
    // rules, because the next check takes index 4 as the fifth rule of the row after it.
    EXPECT_THROW(f.ParseFontRow("txt.shx romans.shx"), std::invalid_argument);
    f.ParseFontRow("nofont*2");  // no blank: the old font is empty
    EXPECT_EQ(Rules(f)[4], R"(isTextStyleTable(TRUE) and isTextFont("") then setTextFont("nofont"), scaleTextHigh(2.000000), scaleTextWidth(1.000000))");
}

TEST(CdxlBuilders, EachSwitchGivesItsRules)
{
    using B = void (CdxlFilter::*)(const QString&, int);
    // The builders share one signature, so a member pointer lets a single loop run them all.
    struct Case {
        B builder;
        QString text;
        int variant;
        QStringList rules;
    };
    // The variant picks the rule and the text fills in its value. Colour 3 is set on the entities
    // and in the layer table, whereas 256 and the unreadable "x" give only the entity rule.
    // Negative polyline widths become 0. Linetype variant 3 needs two rules, one for each spelling
    // of the by-layer name.
    const Case cases[] = {
        {&CdxlFilter::AddLayerSortRules, "L", 1, {R"(isLayerName("*") then setLayerName("L"))"}},
        {&CdxlFilter::AddLayerSortRules, "L", 2, {R"(isA("Text") then setLayerName("L"))", R"(isA("Multi text") then setLayerName("L"))"}},
        {&CdxlFilter::AddLayerSortRules, "", 3, {R"(isA("Dimension") then setLayerName(""))", R"(isBlockMember("/*D*") then setLayerName(""))"}},
        {&CdxlFilter::AddLayerSortRules, "H", 4,
         {R"(isA("Hatch") then setLayerName("H"))", R"(isBlockMember("/*X*") then setLayerName("H"))",
          R"(isBlockMember("/*X*") and isA("Insert") then setLayerName("H"))"}},
        {&CdxlFilter::AddLayerSortRules, "P", 5, {R"(isA("Point") then setLayerName("P"))"}},
        {&CdxlFilter::AddLayerSortRules, "S", 6, {R"(isA("Shape") then setLayerName("S"))"}},
        {&CdxlFilter::AddLayerSortRules, "P", 7, {R"(isA("Polyline") then setLayerName("P"))", R"(isA("2dPolyline") then setLayerName("P"))"}},
        {&CdxlFilter::AddLayerSortRules, "S", 8, {R"(isA("Solid") then setLayerName("S"))"}},
        {&CdxlFilter::AddColorRules, "3", 1,
         {R"(isLayerName("*") then setColor(3))", R"(isLayerTable(TRUE) and isLayerName("*") then setColor(3))"}},
        {&CdxlFilter::AddColorRules, "256", 1, {R"(isLayerName("*") then setColor(ByLayer))"}},
        {&CdxlFilter::AddColorRules, "x", 1, {R"(isLayerName("*") then setColor(ByBlock))"}},
        {&CdxlFilter::AddColorRules, "", 3, {R"(isLayerName("*") and isColor(ByLayer) then setColor(LikeLayer))"}},
        {&CdxlFilter::AddColorRules, "2", 4,
         {"isColor(>7) then setColor(2)", R"(isLayerTable(TRUE) and isLayerName("*") and isColor(>7) then setColor(2))"}},
        {&CdxlFilter::AddLinetypeRules, "DASHED", 1,
         {R"(isLayerName("*") then setLineType("DASHED"))", R"(isLayerTable(TRUE) and isLayerName("*") then setLineType("DASHED"))"}},
        {&CdxlFilter::AddLinetypeRules, "DASHED", 2,
         {R"(isLineType(~"CONTINUOUS") then setLineType("DASHED"))",
          R"(isLayerTable(TRUE) and isLayerName("*") and isLineType(~"CONTINUOUS") then setLineType("DASHED"))"}},
        {&CdxlFilter::AddLinetypeRules, "", 3,
         {R"(isLineType("VONLAYER") then setLineType("WIELAYER"))", R"(isLineType("BYLAYER") then setLineType("WIELAYER"))"}},
        {&CdxlFilter::AddPolyWidthRules, "-1", 1, {"isPolyWidth(>=0.000000) then setPolyWidth(0.000000)"}},
        {&CdxlFilter::AddPolyWidthRules, "-2", 2, {"isPolyWidth(>0.000000) then setPolyWidth(0.000000)"}},
        {&CdxlFilter::AddObjectHeightRules, "1.5", 2, {"isObjectHight(>0.000000) then setObjectHight(1.500000)"}},
        {&CdxlFilter::AddObjectHeightRules, "", 3, {"isObjectHight(>0.000000) then setObjectHight(0.000000)"}},
        {&CdxlFilter::AddTextPageRules, "ISO", 1, {R"(isTextStyle("*") then setTextStyle("ISO"))"}},
        {&CdxlFilter::AddTextPageRules, "", 2, {R"(isTextStyle("*") then setTextStyle("STANDARD"))"}},
        {&CdxlFilter::AddLayerStatePurgeRules, "", 1,
         {"isLayerOff(TRUE) then setPurge(TRUE)", R"(isLayerTable(TRUE) and isLayerName("*") and isLayerOff(TRUE) then setPurge(TRUE))"}},
        {&CdxlFilter::AddLayerStatePurgeRules, "", 3,
         {"isLayerPlottable(FALSE) then setPurge(TRUE)",
          R"(isLayerTable(TRUE) and isLayerName("*") and isLayerPlottable(FALSE) then setPurge(TRUE))"}},
        {&CdxlFilter::AddObjectPurgeRules, "", 6, {R"(isA("Viewport") then setPurge(TRUE))"}},
        {&CdxlFilter::AddObjectPurgeRules, "", 8,
         {R"(isA("Dimension") then setPurge(TRUE))", R"(isA("Insert") and isBlockMember("/*D*") then setPurge(TRUE))"}},
    };
    for (const Case& c : cases) {
        CdxlFilter f;
        (f.*c.builder)(c.text, c.variant);
        EXPECT_EQ(Rules(f), c.rules) << c.text.toStdString() << " " << c.variant << "\n" << Show(Rules(f));
    }
    // The operators of page 37 and of the standard heights.
    CdxlFilter f;
    // A positive width is added to the old one in variant 1 and multiplied with it in variant 2.
    // The operator is read from the term itself, as the value alone does not tell them apart.
    f.AddPolyWidthRules("2", 1);
    EXPECT_EQ(f.m_arrRules[0].m_arrThen[0].m_iOperator, OpAdd);
    // The builders append to the list, so this call's rule is at index 1.
    f.AddPolyWidthRules("2", 2);
    EXPECT_EQ(f.m_arrRules[1].m_arrThen[0].m_iOperator, OpMultiply);
    f.AddTextPageRules({}, 3);
    // The two width rules are still there, which leaves six for the standard heights, starting at
    // index 2.
    EXPECT_EQ(f.m_arrRules.size(), 8);
    // The lock term keeps a text that has been set to 10 from being changed again by a rule that
    // follows.
    EXPECT_EQ(Compact(f, f.m_arrRules[2]), "isTextHight(>=10.000000) then setTextHight(10.000000), setLock(TRUE)");
}

TEST(CdxlBuilders, StandardHeightsChangeEachTextOnce)
{
    CdxlConversionFilter f;
    f.AddTextPageRules({}, 3);
    // Heights go down to the next standard one, 12 to 10 and 6 to 5. A height that is already
    // standard stays, and so does 1.5.
    const std::pair<double, double> heights[] = {{6, 5}, {10, 10}, {12, 10}, {1.5, 1.5}, {2.5, 2.5}};
    for (auto [before, after] : heights) {
        // Resetting comes before the kind and height are filled in, so that each pair starts
        // afresh and a lock from the previous text cannot block this one.
        f.Reset();
        f.m_iKind = KindText;
        f.m_Text.m_dHeight = before;
        int applied = 0;
        for (const RULE_INFO& rule : f.m_arrRules) {
            // The lock terms of a rule are noted before the same rule is applied; the two calls go
            // in this order for every rule.
            f.NoteLockTerms(rule);
            applied += f.ApplyRuleToEntity(rule);
        }
        EXPECT_EQ(f.m_Text.m_dHeight, after) << before;
        // At most one rather than exactly one, since a small height need not meet a rule at all.
        EXPECT_LE(applied, 1) << before;
    }
}

TEST(CdxlOptionFile, SwitchesThenRowsThenFontsInOrder)
{
    const QString path = testenv::testDir() + "/rv-temp.opt";
    // After the header each switch is a key line followed by its value line, and a list runs from
    // its key to a line holding just "@". Keys are found in upper and lower case alike.
    WriteOptionFile(path, {"header", "[IDC_TGK35_13]", "1", "[IDC_TGK31_3]", "1", "[idc_tgk56_1]", "1",
                           "[IDC_TGK36_2]", "1", "[IDC_CL1K36_1]", "DASHED",
                           "[idc_lbk71_lista]", "&far:>7\t&far:1", "; a comment", "@ ", "", "@",
                           "[IDC_LBK73_LISTA]", "txt.shx romans.shx", "txt.shx romans.shx*2", "@"});
    CdxlFilter f;
    EXPECT_TRUE(f.ReadOptionFile(path));
    // The switch in the file turns the inclusive comparison on, which is why the row's ">7"
    // appears as ">=7" in rules[5].
    EXPECT_TRUE(f.m_bInclusive);
    const QStringList rules = Rules(f);
    // Two dimension rules, one colour rule, two linetype rules, one rule from the table row, two
    // from the rows without items and five from the font row. The line starting with ";" gives
    // none.
    ASSERT_EQ(rules.size(), 2 + 1 + 2 + 1 + 2 + 5) << Show(rules);
    // The layer rules come first although the colour switch stands before theirs in the file, so
    // the order of the switches in the file does not decide the order of the rules.
    EXPECT_EQ(rules[0], R"(isA("Dimension") then setLayerName(""))");  // [IDC_CL1K31_3] missing
    EXPECT_EQ(rules[2], R"(isLayerName("*") and isColor(ByLayer) then setColor(LikeLayer))");
    EXPECT_EQ(rules[3], R"(isLineType(~"CONTINUOUS") then setLineType("DASHED"))");  // [IDC_RDK36_1] off
    EXPECT_EQ(rules[5], "isColor(>=7) then setColor(1)");
    EXPECT_EQ(rules[6], " then ");  // the row "@ " does not end the list
    EXPECT_EQ(rules[7], " then ");  // the empty row
    EXPECT_TRUE(rules[8].startsWith(R"(isA("Text") and isTextFont("txt.shx") then scaleTextHigh(2.000000))"));
    // The row without "*" was reported with its number and skipped.
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{"Error: font row without \"*\" skipped!\nRow 1: txt.shx romans.shx"});

    // A file that cannot be opened: the message, false and an empty list.
    testenv::recorder().clear();
    // The filter still holds the rules of the first file, so the empty list below shows that a
    // failed read drops them.
    EXPECT_FALSE(f.ReadOptionFile(path + ".missing"));
    EXPECT_TRUE(f.m_arrRules.isEmpty());
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Error during OPT-input!"});

    // No switch on and no lists: no rules.
    WriteOptionFile(path, {"header", "[IDC_TGK31_1]", "0"});
    // A switch with the value 0 counts as off, and reading such a file still succeeds.
    EXPECT_TRUE(f.ReadOptionFile(path));
    EXPECT_TRUE(f.m_arrRules.isEmpty());
}

TEST(CdxlOptionFile, DefaultFontRowConvertsOnlyTheFontsNoOtherRowNames)
{
    // The GUI's font table writes its default row with "&" as the old font.
    const QString path = testenv::testDir() + "/rv-fonts.opt";
    // The default row stands between two named ones, so its place in the list cannot be what puts
    // its rules first.
    WriteOptionFile(path, {"header", "[IDC_LBK73_LISTA]", "txt.shx romans.shx*1", "& arial.ttf*2", "isocp.shx *1", "@"});
    CdxlFilter f;
    ASSERT_TRUE(f.ReadOptionFile(path));
    const QStringList rules = Rules(f);
    // Three font rows of five rules each: 0 to 4 belong to the default row, 5 to 9 to txt.shx and
    // 10 to 14 to isocp.shx.
    ASSERT_EQ(rules.size(), 15) << Show(rules);
    // The default row's rules come first and leave the named fonts alone.
    EXPECT_EQ(rules[0], R"(isA("Text") and isTextFont("*") and isTextFont(~"txt.shx") and isTextFont(~"isocp.shx") then scaleTextHigh(2.000000), scaleTextWidth(1.000000))")
        << Show(rules);
    // The style table rule needs the same exclusions, as it is the one that replaces the font.
    EXPECT_EQ(rules[4], R"(isTextStyleTable(TRUE) and isTextFont("*") and isTextFont(~"txt.shx") and isTextFont(~"isocp.shx") then setTextFont("arial.ttf"), scaleTextHigh(2.000000), scaleTextWidth(1.000000))");
    EXPECT_TRUE(rules[5].startsWith(R"(isA("Text") and isTextFont("txt.shx") then)"));

}

TEST(CdxlReport, GoldenLayerConversionReport)
{
    CdxlFilter f;
    // Set before the rows are parsed, as the row below uses the single sign in "&txh:>10".
    f.m_bInclusive = true;
    f.AddColorRules({}, 3);
    f.ParseTableRow("&lay:A*&txh:>10&obj:Text\t&lay:B-[far]&wid:-3&obj:-");
    f.ParseTableRow("&wid:0.35\t&far:259");
    f.AddLayerStatePurgeRules({}, 2);
    // A rule without conditions or actions is added by hand so that the report has to cope with
    // one.
    f.m_arrRules.append(RULE_INFO{});
    const QString path = testenv::testDir() + "/Layer-Conversion-report.txt";
    ASSERT_TRUE(f.WriteLayerConversionReport(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QFile golden(testenv::sourceDir() + "/tests/convlib/rules/data/Layer-Conversion-report.txt");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so encoding, line ends and wording all count; a change to
    // the report text needs a new golden file as well.
    EXPECT_EQ(bytes, golden.readAll());
    // These two bytes are the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));

    CdxlFilter empty;
    // The path still holds the report written above, so this also shows that the old content is
    // replaced. Without rules only the byte order mark remains.
    ASSERT_TRUE(empty.WriteLayerConversionReport(path));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("\xFF\xFE"));
    // The writer does not create missing folders; it returns false.
    EXPECT_FALSE(empty.WriteLayerConversionReport(testenv::testDir() + "/missing/folder/report.txt"));
}
