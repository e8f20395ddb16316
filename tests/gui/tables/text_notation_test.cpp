// The bracket notation of the text table's old and new texts.
#include <gtest/gtest.h>

#include "tables/text_notation.h"

using namespace norvane::tables;

namespace {

struct OldCase {
    const char* text;
    const char* kind;
    const char* bare;
    const char* font;
    const char* composed;
};

class OldTextNotation : public testing::TestWithParam<OldCase> {};

TEST_P(OldTextNotation, SplitsAndComposes)
{
    // The parts just split are what gets composed, so each case checks both directions and a loss
    // in either shows.
    const OldTextParts parts = SplitOldText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(parts.kind, QString::fromUtf8(GetParam().kind));
    EXPECT_EQ(parts.text, QString::fromUtf8(GetParam().bare));
    EXPECT_EQ(parts.font, QString::fromUtf8(GetParam().font));
    EXPECT_EQ(ComposeOldText(parts.kind, parts.text, parts.font), QString::fromUtf8(GetParam().composed));
}

// A font counts only when enclosed by "$$" on both sides: "(Text$$romans$$)" has the font romans,
// while in "(a$$b)" the signs belong to the text. A text without brackets has an empty kind and is
// given back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, OldTextNotation,
    testing::Values(OldCase{"(Text$$romans$$)", "Beliebige Zeichenkette", "Text", "romans", "(Text$$romans$$)"},
                    OldCase{"[Wort)", "Wortanfang", "Wort", "", "[Wort)"},
                    OldCase{"(ende]", "Wortende", "ende", "", "(ende]"},
                    OldCase{"[Wort]", "Wort", "Wort", "", "[Wort]"},
                    OldCase{"{Stahl}", "Texte mit der Zeichenkette", "Stahl", "", "{Stahl}"},
                    OldCase{"($228)", "ASCII-Nummer", "228", "", "($228)"},
                    OldCase{"(\\u+00e4)", "UNICODE-Nummer", "00e4", "", "(\\U+00e4)"},
                    OldCase{"(a$$b)", "Beliebige Zeichenkette", "a$$b", "", "(a$$b)"},
                    OldCase{"()", "Beliebige Zeichenkette", "", "", "()"},
                    OldCase{"frei", "", "frei", "", "frei"}));

TEST(OldTextNotation, EmptyBareTextComposesToEmptyBrackets)
{
    // With no bare text, both the kind and the font are dropped.
    EXPECT_EQ(ComposeOldText("Wort", "", "romans"), "()");
}

// New texts have no font part, so there is one field fewer than in OldCase.
struct NewCase {
    const char* text;
    const char* kind;
    const char* bare;
    const char* composed;
};

class NewTextNotation : public testing::TestWithParam<NewCase> {};

TEST_P(NewTextNotation, SplitsAndComposes)
{
    const NewTextParts parts = SplitNewText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(parts.kind, QString::fromUtf8(GetParam().kind));
    EXPECT_EQ(parts.text, QString::fromUtf8(GetParam().bare));
    EXPECT_EQ(ComposeNewText(parts.kind, parts.text), QString::fromUtf8(GetParam().composed));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NewTextNotation,
    testing::Values(NewCase{"($228)", "ASCII-Nummer", "228", "($228)"},
                    NewCase{"(\\U+00E4)", "UNICODE-Nummer", "00E4", "(\\U+00E4)"},
                    NewCase{"(\\u+00e4)", "Beliebige Zeichenkette", "\\u+00e4", "(\\u+00e4)"},
                    NewCase{"(delete string)", "Zeichenkette löschen", "delete string", "(delete string)"},
                    NewCase{"(ae)", "Beliebige Zeichenkette", "ae", "(ae)"},
                    NewCase{"", "Beliebige Zeichenkette", "", "()"}, NewCase{"($", "ASCII-Nummer", "", ""}));

TEST(NewTextNotation, EmptyNumbersStayEmpty)
{
    // A number kind without digits gives an empty text rather than an opening mark with nothing
    // behind it; a plain text keeps its brackets even when empty.
    EXPECT_EQ(ComposeNewText("ASCII-Nummer", ""), "");
    EXPECT_EQ(ComposeNewText("UNICODE-Nummer", ""), "");
    EXPECT_EQ(ComposeNewText("Beliebige Zeichenkette", ""), "()");
}

}  // namespace
