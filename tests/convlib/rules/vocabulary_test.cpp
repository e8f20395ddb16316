// The vocabulary tables, the lineweight and kind lookups, the palette, the rows of the drawing
// and the option lookups of the rule filter.
#include <gtest/gtest.h>

#include "options/gui_option_file.h"
#include "rules/filter.h"
#include "util/colour_palette.h"

#include <stdexcept>

TEST(CdxlVocabulary, CommandTableKeepsItsKeywordsAndValueKinds)
{
    CdxlFilter f;
    // Stops on a wrong size, because the lines below index the table.
    ASSERT_EQ(f.m_arrCommands.size(), 47);
    // The enumerators are used as indexes, so the table must keep their order: a row put in or
    // moved on one side only would give every later command the wrong keyword. The spellings are
    // compared letter by letter.
    EXPECT_EQ(f.m_arrCommands[isLayerTable].m_strGerman, "istLayedefinition");
    EXPECT_EQ(f.m_arrCommands[isObjectHight].m_strEnglish, "isObjectHight");
    EXPECT_EQ(f.m_arrCommands[setLtFactor].m_strGerman, "setzeLinietypfaktor");
    EXPECT_EQ(f.m_arrCommands[setBlockInsert].m_iValueKind, ValueText);
    EXPECT_EQ(f.m_arrCommands[isA].m_iValueKind, ValueKind);
    EXPECT_EQ(f.m_arrCommands[isColor].m_iValueKind, ValueColor);
    QStringList german;
    for (const auto& c : f.m_arrCommands)
        german.append(c.m_strGerman);
    german.removeDuplicates();
    // Two equal keywords would leave fewer than 47 after the duplicates are removed, and a lookup
    // by keyword could then not tell them apart.
    EXPECT_EQ(german.size(), 47);  // the keyword of isWeight is unique
    EXPECT_EQ(f.m_arrKinds.size(), 44);
    EXPECT_EQ(f.m_arrLineweights.size(), 24);
}

TEST(CdxlVocabulary, LineweightIndexesAndValues)
{
    CdxlFilter f;
    // Values above the last entry take its index, so 2.5 gives 23 like 2.11. The special values -1
    // to -3 stand for themselves, and -4, below them, falls back to 0.
    const std::pair<double, int> indexes[] = {{0.05, 1}, {0.26, 8}, {2.11, 23}, {2.5, 23}, {-2, -2},
                                              {-4, 0},   {0, 0},    {-1, -1},   {-3, -3}};
    for (auto [mm, index] : indexes)
        EXPECT_EQ(f.GetLineweightIndex(mm), index) << mm;
    EXPECT_EQ(f.GetLineweight(-3), -3.0);
    EXPECT_EQ(f.GetLineweight(0), 0.0);
    EXPECT_EQ(f.GetLineweight(23), 2.11);
    // The way back is stricter: only -3 to 23 are accepted. 24 is one past the 24 entries, and -4
    // throws here although the lookup above turns it into 0.
    EXPECT_THROW(f.GetLineweight(24), std::invalid_argument);
    EXPECT_THROW(f.GetLineweight(-4), std::invalid_argument);
}

TEST(CdxlVocabulary, LookupObjectKindByNameGermanNameOrAlias)
{
    CdxlFilter f;
    struct Case {
        QString name;
        int kind;
        bool known;
        QString english;
    };
    // Names match in either language and in any case, as "LINIE UND POLYLINIE" and "bemaßung"
    // show. An empty name is known and gives kind 4. An unknown one gives 43, the last of the 44
    // kinds, and "NotSupported" is itself reported as unknown.
    const Case cases[] = {
        {"LINIE UND POLYLINIE", 2, true, "Line"},
        {"Text and MultiText", 32, true, "Text"},
        {"*", 42, true, "All entities"},
        {"Schfraffur", 30, true, "Hatch"},
        {"", 4, true, "2dPolyline"},
        {"bemaßung", 29, true, "Dimension"},
        {"Multitext", 33, true, "Multi text"},
        {"NotSupported", 43, false, "NotSupported"},
        {"Kugel", 43, false, "NotSupported"},
    };
    for (const Case& c : cases) {
        // The term is filled even when the lookup returns false, so a caller has to look at the
        // result and not only at the term.
        _CDXLRULE term;
        EXPECT_EQ(f.LookupObjectKind(c.name, term), c.known) << c.name.toStdString();
        EXPECT_EQ(term.m_iKind, c.kind) << c.name.toStdString();
        EXPECT_EQ(term.m_strValue, c.english);
    }
}

TEST(CdxlVocabulary, PaletteAndNearestBasicColour)
{
    const auto& p = ColourPalette();
    const std::pair<int, PaletteRgb> spots[] = {
        {10, {255, 0, 0}},   {11, {255, 128, 128}}, {12, {166, 0, 0}},     {20, {255, 64, 0}},
        {21, {255, 159, 128}}, {83, {104, 166, 83}}, {250, {84, 84, 84}},  {251, {118, 118, 118}},
        {252, {152, 152, 152}}, {253, {187, 187, 187}}, {254, {221, 221, 221}}, {255, {242, 242, 242}},
    };
    for (const auto& [index, rgb] : spots) {
        EXPECT_EQ(p[index].r, rgb.r) << index;
        EXPECT_EQ(p[index].g, rgb.g) << index;
        EXPECT_EQ(p[index].b, rgb.b) << index;
    }
    // 0 and 256 come back unchanged, and so do the basic colours 3 and 7. The others are mapped to
    // a basic colour: 8, 9 and 11 all give 7.
    const std::pair<int, int> nearest[] = {{0, 0}, {256, 256}, {7, 7}, {8, 7}, {9, 7}, {11, 7},
                                           {30, 2}, {250, 1}, {255, 7}, {3, 3}};
    for (auto [color, basic] : nearest)
        EXPECT_EQ(CdxlFilter::GetNearestBasicColor(color), basic) << color;
}

TEST(CdxlFilterRows, AddsIgnoreCaseDuplicatesAndFindsGiveDefaults)
{
    CdxlFilter f;
    f.AddLayerInfo({"Walls", "DASHED", 1, 3});
    f.AddLayerInfo({"WALLS", "CONTINUOUS", 2, 4});  // same name in another case: not added
    f.AddLayerInfo({"Doors", "CONTINUOUS", 5, 0});
    ASSERT_EQ(f.LayerRows().size(), 2);
    // Colour 1 shows that the first row was kept; the later one in capitals had 2.
    EXPECT_EQ(f.FindLayerInfo("walls").m_iColor, 1);
    EXPECT_EQ(f.FindLayerInfo("DOORS").m_iColor, 5);
    EXPECT_EQ(f.FindLayerInfo("walls").m_strLinetype, "DASHED");
    // A name that is not found gives a default row and no error, so a caller can tell a miss only
    // by the name "DUMMY".
    const LAYER_INFO& none = f.FindLayerInfo("Roof");
    EXPECT_EQ(none.m_strName, "DUMMY");
    EXPECT_EQ(none.m_strLinetype, "CONTINUOUS");
    EXPECT_EQ(none.m_iColor, 7);
    const INSERT_INFO& noInsert = f.FindInsertInfo("Door");
    EXPECT_EQ(noInsert.m_strBlockName, "DUMMY");
    EXPECT_EQ(noInsert.m_strLayer, "0");
    EXPECT_EQ(noInsert.m_iColor, 7);
    f.AddInsertInfo({"Door", "Walls", "BYLAYER", 3, 2});
    EXPECT_EQ(f.FindInsertInfo("DOOR").m_iColor, 3);
    f.ClearRows();
    EXPECT_EQ(f.FindLayerInfo("walls").m_strName, "DUMMY");
}

TEST(CdxlFilterOptions, SwitchesAreOnOnlyForExactlyOneAndTheFirstKeyCounts)
{
    GuiOptionLookup file;
    // The first line is taken as the header, so a key standing there is not found. Two keys appear
    // twice with opposite values, to show which of them counts.
    file.setLines({"[IDC_TGK31_1]", "1", "[IDC_TGK31_2]", "1 ", "[IDC_TGK31_3]", "1", "[IDC_TGK31_3]", "0",
                   "[IDC_TGK35_11]", "0", "[IDC_PCK35_1]", "12", "[IDC_TGK31_4]", "0", "[IDC_TGK31_4]", "1"});
    EXPECT_FALSE(CdxlFilter::GetOptionSwitch(file, "[IDC_TGK31_1]"));  // only on the header line
    EXPECT_FALSE(CdxlFilter::GetOptionSwitch(file, "[IDC_TGK31_2]"));  // "1 "
    EXPECT_TRUE(CdxlFilter::GetOptionSwitch(file, "[IDC_TGK31_3]"));
    EXPECT_FALSE(CdxlFilter::GetOptionSwitch(file, "[IDC_TGK31_4]"));  // the first occurrence counts
    // Keys are compared with case, unlike the names in the rows of the drawing.
    EXPECT_FALSE(CdxlFilter::GetOptionSwitch(file, "[idc_tgk31_3]"));
    EXPECT_EQ(CdxlFilter::GetOptionText(file, "[IDC_PCK35_1]"), "12");
    // An absent key gives an empty text, which cannot be told from a key with an empty value.
    EXPECT_EQ(CdxlFilter::GetOptionText(file, "[IDC_PCK35_2]"), "");
}
