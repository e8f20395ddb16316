// The pick sources of the text row editor: character lists, the text analysis, the special
// characters and their context.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/textfile.h"
#include "tables/character_lists.h"
#include "test_env.h"

using namespace norvane::tables;

namespace {

// Writes the lines to a file in the test's own folder and returns its path. The check is an EXPECT
// because ASSERT macros need a function that returns void.
QString plant(const QString& name, const QStringList& lines)
{
    const QString path = testenv::testDir() + "/" + name;
    EXPECT_TRUE(platform::writeTextLines(path, lines));
    return path;
}

TEST(CharacterListFiles, EntriesNeedTheirListsBracketGroup)
{
    const QString win = plant("win_g.cas", {"Zeichenliste", "($228) a Umlaut ä", "($x) kaputt", "(228 offen",
                                            "($196) A Umlaut Ä"});
    int malformed = 0;
    bool opened = false;
    EXPECT_EQ(ReadCharacterList(win, CharacterList::Windows, &malformed, &opened),
              (QStringList{"($228) a Umlaut ä", "($196) A Umlaut Ä"}));
    EXPECT_TRUE(opened);
    // Three of the five lines are left out but only two count as malformed: "($x)" has no number
    // and "(228" is never closed, while the heading has no bracket at all.
    EXPECT_EQ(malformed, 2);

    const QString uni = plant("unicode_g.cas", {"(\\U+00E4) ä", "(\\u+00e4) klein", "(\\U+00e4) klein"});
    EXPECT_EQ(ReadCharacterList(uni, CharacterList::Unicode, &malformed), QStringList{"(\\U+00E4) ä"});
    EXPECT_EQ(malformed, 2);

    // The malformed counter may be null. opened still holds true from the first read, so the call
    // must write false for a missing file, which otherwise looks like an empty list.
    EXPECT_TRUE(ReadCharacterList(testenv::testDir() + "/none.cas", CharacterList::AutoCad, nullptr, &opened).isEmpty());
    EXPECT_FALSE(opened);
}

TEST(CharacterListFiles, ShippedListsAreWellFormed)
{
    const QString data = testenv::sourceDir() + "/data";
    for (const CharacterList list : {CharacterList::Windows, CharacterList::AutoCad, CharacterList::Unicode}) {
        // Both start at values that fail the checks, so a call that leaves them unwritten is
        // noticed.
        int malformed = -1;
        bool opened = false;
        const QStringList entries = ReadCharacterList(CharacterListPath(data, list), list, &malformed, &opened);
        EXPECT_TRUE(opened);
        EXPECT_EQ(malformed, 0);
        // An empty file would also open with no malformed lines; the size check rules that out.
        EXPECT_GT(entries.size(), 5);
    }
}

TEST(CharacterPicks, EachListGivesItsKindAndText)
{
    // asNumber decides between two results for one Unicode line: true gives the hex digits "00E4",
    // false the character "ä" itself. A Windows entry gives its digits without the "$", and an
    // AutoCAD entry the bracket's content as a string. An empty line still gives the list's kind,
    // with empty text.
    const struct {
        CharacterList list;
        const char* line;
        bool asNumber;
        const char* kind;
        const char* text;
    } cases[] = {
        {CharacterList::Windows, "($228) a Umlaut ä", false, "ASCII-Nummer", "228"},
        {CharacterList::AutoCad, "(%%c) Durchmesser Ø", false, "Beliebige Zeichenkette", "%%c"},
        {CharacterList::Unicode, "(\\U+00E4) LATIN SMALL LETTER A WITH DIAERESIS ä", true, "UNICODE-Nummer", "00E4"},
        {CharacterList::Unicode, "(\\U+00E4) LATIN SMALL LETTER A WITH DIAERESIS ä", false, "Beliebige Zeichenkette", "ä"},
        {CharacterList::Windows, "", false, "ASCII-Nummer", ""},
    };
    for (const auto& c : cases) {
        const CharacterPick pick = PickFromCharacterList(c.list, QString::fromUtf8(c.line), c.asNumber);
        EXPECT_EQ(pick.kind, QString::fromUtf8(c.kind)) << c.line;
        EXPECT_EQ(pick.text, QString::fromUtf8(c.text)) << c.line;
    }
}

TEST(TextAnalysis, LinesAreNumbersWhenTheirSecondCharacterIsADigit)
{
    // The lines keep their quotes, so the second character is the first one of the text: "12 mm"
    // counts as a number and "M12" does not. The empty line must appear in neither list.
    const QString path = plant("ZelTextAnalysis.temp", {"\"12 mm\"", "\"M12\"", "", "\"Ansicht\"", "\"3\""});
    EXPECT_EQ(ReadAnalysisTexts(path, true), (QStringList{"\"12 mm\"", "\"3\""}));
    EXPECT_EQ(ReadAnalysisTexts(path, false), (QStringList{"\"M12\"", "\"Ansicht\""}));
    EXPECT_EQ(AnalysisPickText("\"M12\""), "M12");
    // A lone quote is both the first and the last character; stripping must give an empty text.
    EXPECT_EQ(AnalysisPickText("\""), "");
}

TEST(SpecialCharacters, UmlautsOfTheSourceSetAreLeftOutOnlyWhenTheCorrectionAsks)
{
    const QStringList entries{"($132)", "($228)", "($8364)"};
    UmlautSettings settings;
    settings.configurationSwitches = 0x04;
    settings.sourceCodeSet = 1;
    settings.targetCodeSet = 2;
    // Code 132 is "ä" in the DOS set, the source here, so it is dropped as an umlaut. 228 is "ä"
    // only in the Windows set and stays, as does 8364, the euro sign.
    EXPECT_EQ(SpecialCharacterItems(entries, settings), (QStringList{"($228) - ä", "($8364) - €"}));
    settings.targetCodeSet = 1;
    // With equal source and target sets nothing is dropped.
    EXPECT_EQ(SpecialCharacterItems(entries, settings).size(), 3);
    settings.targetCodeSet = 2;
    settings.umlautSwitches = 0x02;
    EXPECT_EQ(SpecialCharacterItems(entries, settings).size(), 3);
    settings.umlautSwitches = 0;
    settings.sourceCodeSet = 7;
    // A source set outside the known ones gives no items at all, even though the entries are
    // valid.
    EXPECT_TRUE(SpecialCharacterItems(entries, settings).isEmpty());
}

TEST(SpecialCharacters, CodeAndContextOfAPick)
{
    EXPECT_EQ(SpecialCharacterCode("($228) - ä"), "228");
    EXPECT_EQ(SpecialCharacterCode("($8364) - €"), "8364");
    EXPECT_EQ(SpecialCharacterCode(""), "");
    // A line with just a character opens a block. Each row below it has two numbers, five columns
    // wide each, and then the text, so "    1    2Höhe" yields "Höhe" and a row with no text
    // yields nothing.
    const QString path = plant("mar.14", {"ö", "    1    2Höhe", "    1    3", "    2    1König",
                                          "€", "    1    1Preis 5 €", "    1    2", "    1    3"});
    EXPECT_EQ(ReadSpecialCharacterContext(path, 246), (QStringList{"Höhe", "König"}));
    EXPECT_EQ(ReadSpecialCharacterContext(path, 8364), QStringList{"Preis 5 €"});
    // 228 is "ä", which has no block in the file.
    EXPECT_TRUE(ReadSpecialCharacterContext(path, 228).isEmpty());
}

TEST(CodeSets, ProposalNamesAndUmlautColumns)
{
    // Names match whatever their case, and an unknown name gives 0.
    EXPECT_EQ(CodeSetOfName("Dos"), 1);
    EXPECT_EQ(CodeSetOfName("WINDOWS"), 2);
    EXPECT_EQ(CodeSetOfName("unix"), 3);
    EXPECT_EQ(CodeSetOfName("Apple"), 4);
    EXPECT_EQ(CodeSetOfName("Atari"), 0);
    // 228 is "ä" in the Windows set and 225 is "ß" in the DOS set, which fixes the first and last
    // places of the umlaut order.
    EXPECT_EQ(UmlautCodes(2).first(), 228);
    EXPECT_EQ(UmlautCodes(1).last(), 225);
}

}  // namespace
