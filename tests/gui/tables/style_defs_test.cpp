// Linetype and layer definitions, dash-pattern geometry, colour list numbers and the layer state
// text.
#include <gtest/gtest.h>

#include "tables/aci_display_palette.h"
#include "tables/clayerpropertiesdlg.h"
#include "tables/style_defs.h"

using namespace norvane::tables;

namespace {

TEST(LinetypeDefs, NameAndAtMostFifteenValues)
{
    // The first word is the name and the rest are values; blanks around the text do not count. A
    // name without values is still a definition, with count 0.
    QStringList texts{"  DASHED 0.500000 -0.250000 ", "CONTINUOUS", "DOT 0 -0.2 x"};
    QString many = "MANY";
    // Seventeen values are offered and fifteen kept, so the last one kept is 15 at index 14.
    for (int i = 1; i <= 17; ++i)
        many += QStringLiteral(" %1").arg(i);
    texts << many;
    const QList<SStyleDef> defs = ParseLinetypeDefs(texts);
    ASSERT_EQ(defs.size(), 4);
    EXPECT_EQ(defs[0].name, "DASHED");
    ASSERT_EQ(defs[0].count, 2);
    EXPECT_DOUBLE_EQ(defs[0].values[1], -0.25);
    EXPECT_EQ(defs[1].count, 0);
    ASSERT_EQ(defs[2].count, 3);
    EXPECT_DOUBLE_EQ(defs[2].values[2], 0.0);  // no number gives 0
    EXPECT_EQ(defs[3].count, 15);
    EXPECT_DOUBLE_EQ(defs[3].values[14], 15.0);
}

TEST(LayerDefs, FiveTextsALayerAndAPartialGroupDropped)
{
    // The order within a group is name, state, colour, linetype, lineweight. Seven texts make one
    // full group; "B" and "0" are left over and give no layer.
    const QList<SLayerDef> defs = ParseLayerDefs({"A", "5", "-3", "DASHED", "0.25", "B", "0"});
    ASSERT_EQ(defs.size(), 1);
    EXPECT_EQ(defs[0].name, "A");
    EXPECT_EQ(defs[0].state, 5);
    EXPECT_EQ(defs[0].color, -3);
    EXPECT_EQ(defs[0].linetype, "DASHED");
    EXPECT_DOUBLE_EQ(defs[0].lineweight, 0.25);
}

TEST(DashPattern, DashesAndGapsThreeTimesAcross)
{
    // Positive values are dashes, negative ones gaps. The pattern is 0.75 long and fits three
    // times into 300 pixels, so one round takes 100 and its dash 100 * 0.5 / 0.75 = 66.7, cut to
    // 66.
    const double dashed[] = {0.5, -0.25};
    EXPECT_EQ(DashPatternStrokes(100, 400, dashed, 2),
              (QList<DashStroke>{{100, 166}, {200, 266}, {300, 366}}));
    // A dash of length 0 is a dot and still gets one pixel, or it would not be seen.
    const double dot[] = {0.0, -0.2};
    EXPECT_EQ(DashPatternStrokes(0, 300, dot, 2), (QList<DashStroke>{{0, 1}, {100, 101}, {200, 201}}));
    EXPECT_EQ(DashPatternStrokes(10, 110, nullptr, 0), (QList<DashStroke>{{10, 109}}));
    // A pattern whose lengths add up to 0 cannot be scaled to the width. It is drawn like one
    // without values: a single stroke that ends one pixel before the right edge.
    const double zeros[] = {0.0, 0.0};
    EXPECT_EQ(DashPatternStrokes(10, 110, zeros, 2), (QList<DashStroke>{{10, 109}}));
}

TEST(ColourListNumbers, NamesInBothLanguagesElseDigits)
{
    // Capitals make no difference. An unknown name such as "pink" gives 0, the same number as
    // VONBLOCK, so the result alone does not tell the two apart.
    const struct {
        const char* text;
        int number;
    } cases[] = {{"weiß", 7}, {"weiss", 7}, {"WHITE", 7}, {"rot", 1}, {"VONLAYER", 256}, {"VONBLOCK", 0},
                 {"Grün", 3}, {"42", 42}, {"pink", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorNumberOf(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(AciPalettes, TellingEntries)
{
    // The two palettes are not interchangeable: entry 255 is a light grey for display and pure
    // white in the list. The list also takes a negative number by its amount, -3 giving the green
    // of 3. At 256 both give black.
    EXPECT_EQ(AciDisplayColor(11), QColor(255, 128, 128));
    EXPECT_EQ(AciDisplayColor(12), QColor(166, 0, 0));
    EXPECT_EQ(AciDisplayColor(19), QColor(38, 19, 19));
    EXPECT_EQ(AciDisplayColor(20), QColor(255, 64, 0));
    EXPECT_EQ(AciDisplayColor(21), QColor(255, 159, 128));
    EXPECT_EQ(AciDisplayColor(240), QColor(255, 0, 64));
    EXPECT_EQ(AciDisplayColor(249), QColor(38, 19, 24));
    EXPECT_EQ(AciDisplayColor(255), QColor(242, 242, 242));
    EXPECT_EQ(AciDisplayColor(256), QColor(0, 0, 0));
    EXPECT_EQ(AciListColor(255), QColor(255, 255, 255));
    EXPECT_EQ(AciListColor(-3), QColor(0, 255, 0));
    EXPECT_EQ(AciListColor(256), QColor(0, 0, 0));
}

TEST(LayerState, PairsExcludeEachOtherAndComposeInOrder)
{
    CLayerPropertiesDlg dialog;
    // "O-" means off and "F+" frozen; the dialog takes its switches from this text when it is
    // initialised.
    dialog.m_strState = "O-F+";
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.m_switches.off);
    EXPECT_TRUE(dialog.m_switches.frozen);
    // On and off exclude each other, so switching on has to clear off while frozen stays as it
    // was.
    dialog.OnClicked(CLayerPropertiesDlg::On, true);
    EXPECT_FALSE(dialog.m_switches.off);
    dialog.OnOK();
    EXPECT_EQ(dialog.m_strState, "O+F+");
    // The parts may be read in any order, but they are written as O, L, F.
    EXPECT_EQ(ComposeLayerState(ParseLayerState("F-L+O+")), "O+L+F-");
    // The form is missing: the modal call fails and the caller keeps its text.
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
