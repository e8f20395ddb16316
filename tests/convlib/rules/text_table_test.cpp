// The text and special-character table: rows, switches, code-set maps and reading.
#include <gtest/gtest.h>

#include "rules/text_table.h"
#include "rules/text_table_application.h"
#include "test_env.h"

#include "platform/textfile.h"

namespace {

// An option file's lines: the header, the switches and systems, then the list.
QStringList OptionLines(const QStringList& keys, const QStringList& rows)
{
    // The header has to be the first line. The switches go before the list, because the lines from
    // the list's key up to "@" are read as rows.
    QStringList lines{QStringLiteral("TRMX2010950")};
    lines << keys << QStringLiteral("[IDC_LBK72_LISTA]") << rows << QStringLiteral("@");
    return lines;
}

}  // namespace

// Each case is one small table applied to one text, with the font as a further condition.
TEST(CdxlTextTable, RowsReplaceByTheirBrackets)
{
    struct Case {
        QStringList rows;
        QString text, font;
        QString expected;
    };
    const QString u00e4 = QString(QChar(0xE4));
    // The left bracket of a row sets where it matches. A round side matches anywhere, a square
    // side only at a word's edge, so "[Str)" leaves "hStr" alone and "[M]" leaves "MM". Curly
    // brackets replace the whole text once the part is found: "Entwurf 2" becomes "Skizze". A
    // later row does not change what "[M]" has put in. Codes are decimal after "$" and hexadecimal
    // after "\U+", so "$228" and "\U+00E4" both mean ä. A font between "$$" matches without its
    // extension, and also when the text gives no font.
    const Case cases[] = {
        {{"(Str) (Strasse)"}, "Str. 5, HauptStr, Hauptstr", "", "Strasse. 5, HauptStrasse, Hauptstr"},
        {{"[Str) (Strasse)"}, "Str 5;Str-Str hStr", "", "Strasse 5;Strasse-Strasse hStr"},
        {{"(Str] (Strasse)"}, "aStr bStr.c", "", "aStrasse bStrasse.c"},
        {{"[M] (Meter)", "(Meter) (x)"}, "M", "", "Meter"},
        {{"[M] (Meter)", "(Meter) (x)"}, "5 M", "", "5 Meter"},
        {{"[M] (Meter)"}, "a M b", "", "a Meter b"},
        {{"[M] (Meter)"}, "MM", "", "MM"},
        {{"{Entwurf} (Skizze)"}, "Entwurf 2", "", "Skizze"},
        {{"($228) (ae)"}, "K" + u00e4 + "se", "", "Kaese"},
        {{"(\\U+00E4) (ae)"}, "K" + u00e4 + "se", "", "Kaese"},
        {{"(x) (\\U+20AC)"}, "5x", "", QStringLiteral("5\u20AC")},
        {{"(x) ($8364)"}, "5x", "", QStringLiteral("5\u20AC")},  // a code above 255 is kept whole
        {{"(x) ($20)"}, "5x", "", "5_"},
        {{"(tmp) (delete string)"}, "a-tmp-b", "", "a--b"},
        {{"($$) (Dollar)"}, "5$", "", "5Dollar"},
        {{"(m2) ($Hoch - 2$)"}, "5 m2", "", "5 $Hoch - 2$"},
        {{"(D$$isocp$$) (Durchmesser)", "(a) (b)"}, "D a", "isocp.SHX", "Durchmesser b"},
        {{"(D$$isocp$$) (Durchmesser)", "(a) (b)"}, "D a", "", "Durchmesser b"},
        {{"(D$$isocp$$) (Durchmesser)", "(a) (b)"}, "D a", "romans", "D a"},  // another font ends the list
        {{"(\\U+) (x)", "(a) (b)"}, "a", "", "b"},                           // too short: skipped
        {{"no brackets here", "(a) (b)"}, "a", "", "b"},
    };
    for (const Case& c : cases) {
        // A new table for each case, so no rows carry over from the one before.
        CdxlTextTable table;
        table.ReadOptionLines(OptionLines({}, c.rows));
        EXPECT_EQ(table.ApplyTextTable(0, c.text, c.font), c.expected) << c.rows.join(" | ").toStdString() << " / "
                                                                       << c.text.toStdString();
    }
}

TEST(CdxlTextTable, SwitchesChooseTheKindsAndNamesAreNormalised)
{
    CdxlTextTable table;
    table.ReadOptionLines(OptionLines({"; a comment follows in the list"}, {"(a) (b)", "; (b) (c)"}));
    // With no switch in the file, these five kinds are active by default.
    for (int k : {0, 1, 3, 4, 5})
        EXPECT_TRUE(table.HasEntries(k)) << k;
    for (int k : {2, 6, 7, 8, 9})
        EXPECT_FALSE(table.HasEntries(k)) << k;
    // An inactive kind gives an empty string, not the unchanged text, so a caller must ask
    // HasEntries first or lose the text.
    EXPECT_EQ(table.ApplyTextTable(6, "a", ""), QString());  // inactive kind
    // One row, as a list line starting with ";" is skipped.
    EXPECT_EQ(table.Rows(0).size(), 1);

    table.ReadOptionLines(OptionLines({"[IDC_TGK92_4]", "1"}, {"(Wand) (Mauer)", "@", "(x) (y)"}));
    EXPECT_TRUE(table.HasEntries(6));
    // Reading again starts afresh, and a switch given in the file replaces the defaults: only the
    // kind it names is on, so kind 0 is now off.
    EXPECT_FALSE(table.HasEntries(0));
    EXPECT_EQ(table.Rows(6).size(), 1);  // "@" ends the list
    // The name is cut to 31 characters, and only after the replacement: "Mauer" is one longer than
    // "Wand" and the result is still 31 long.
    EXPECT_EQ(table.ApplyTextTable(6, "Wand-Aussen-sehr-langer-Name-mit-vielen-Zeichen", ""),
              QStringLiteral("Mauer-Aussen-sehr-langer-Name-m"));
}

TEST(CdxlTextTable, CodeSetMapsConvertEachCharacterOnce)
{
    CdxlTextTable table;
    table.ReadOptionLines(OptionLines({"[IDC_TGK92_1]", "1", "[2010-g_strQuelleBetriebssysten]", "DOS",
                                       "[2010-g_strZielBetriebssysten]", "Windows"},
                                      {}));
    // The map belongs to some kinds only; kind 1 keeps its characters although the systems differ.
    for (int k : {0, 3, 4, 5})
        EXPECT_TRUE(table.IsMapModified(k)) << k;
    EXPECT_FALSE(table.IsMapModified(1));
    // DOS "ä" (0x84, in Windows-1252 the character „) becomes ä; DOS "ü" (0x81) becomes ü.
    EXPECT_EQ(table.ApplyCharacterMap(0, QStringLiteral("\u201E") + QChar(0x81)), QStringLiteral("\u00E4\u00FC"));

    // DOS to Apple: ö (0x94) becomes Apple ö (0x9A), which is DOS Ü, and stays that.
    table.ReadOptionLines(OptionLines({"[2010-g_strQuelleBetriebssysten]", "DOS", "[2010-g_strZielBetriebssysten]",
                                       "Apple"},
                                      {}));
    const QString dosO = QStringLiteral("\u201D");       // byte 0x94 in Windows-1252
    const QString appleO = QStringLiteral("\u0161");     // byte 0x9A in Windows-1252
    // A map applied twice would take byte 0x94 to 0x9A and on to 0x86, giving the character
    // expected on the next line instead.
    EXPECT_EQ(table.ApplyCharacterMap(0, dosO), appleO);
    EXPECT_EQ(table.ApplyCharacterMap(0, appleO), QStringLiteral("\u2020"));  // DOS Ü to Apple Ü (0x86)

    // The same system, or an unknown one taken as DOS on both sides: no change.
    table.ReadOptionLines(OptionLines({"[2010-g_strQuelleBetriebssysten]", "Windows", "[2010-g_strZielBetriebssysten]",
                                       "Windows"},
                                      {}));
    EXPECT_FALSE(table.IsMapModified(0));
    // The source key is absent here. Had Windows stayed from the reading before, source and target
    // would differ and the map would be modified.
    table.ReadOptionLines(OptionLines({"[2010-g_strZielBetriebssysten]", "Linux"}, {}));
    EXPECT_FALSE(table.IsMapModified(0));
}

TEST(CdxlTextTable, AnUnreadableFileLeavesTheTable)
{
    const QString path = testenv::testDir() + "/text.opt";
    ASSERT_TRUE(platform::writeTextLines(path, OptionLines({}, {"(a) (b)"})));
    CdxlTextTable table;
    EXPECT_TRUE(table.ReadOptionFile(path));
    // A failed reading returns false and leaves the rows of the last good one in force, which the
    // last check shows by still turning "a" into "b".
    EXPECT_FALSE(table.ReadOptionFile(path + ".missing"));
    // The exact list also proves that the successful reading reported nothing.
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Error during OPT-input!"});
    EXPECT_EQ(table.ApplyTextTable(0, "a", ""), QStringLiteral("b"));
}

TEST(CdxlTextTable, SuperscriptMarkers)
{
    EXPECT_TRUE(HasSuperscriptMarker("m$Hoch - 2$"));
    // A marker counts only with a digit in it; an "x" leaves it as ordinary text.
    EXPECT_FALSE(HasSuperscriptMarker("m$Hoch - x$"));
    // Both markers are replaced in one call, and the text between them stays as it is.
    EXPECT_EQ(ReplaceSuperscriptMarkers("m$Hoch - 2$ + m$Hoch - 3$"), QStringLiteral("m\\S2; + m\\S3;"));
}
