// Text table files (*.asc): the split of a row line, reading and writing.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/textfile.h"
#include "tables/text_table_file.h"
#include "test_env.h"

using namespace norvane::tables;

namespace {

// One line of the file and the two cells it must give.
struct SplitCase {
    const char* line;
    const char* oldText;
    const char* newText;
};

class TextTableSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(TextTableSplit, GivesOldAndNewText)
{
    QString oldText, newText;
    SplitTextTableLine(QString::fromUtf8(GetParam().line), oldText, newText);
    EXPECT_EQ(oldText, QString::fromUtf8(GetParam().oldText));
    EXPECT_EQ(newText, QString::fromUtf8(GetParam().newText));
}

// The old text may itself contain a closing bracket, as in "(a)b) (c)", and the blank between the
// cells may be missing. A line that does not begin with a bracket is new text as a whole. "<Symbol
// Hoch 3 >" is turned into "$Hoch - 3$" in the new text but left alone in the old one.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextTableSplit,
    testing::Values(SplitCase{"(alt) (neu)", "(alt)", "(neu)"}, SplitCase{"[Wort] (neu)", "[Wort]", "(neu)"},
                    SplitCase{"(a)b) (c)", "(a)b)", "(c)"}, SplitCase{"(alt)neu", "(alt)", "neu"},
                    SplitCase{"abc", "", "abc"}, SplitCase{"  {Stahl}   (St)  ", "{Stahl}", "(St)"},
                    SplitCase{"($228)($132)", "($228)", "($132)"},
                    SplitCase{"(x<Symbol Hoch 3 >) (<Symbol Hoch 3 >)", "(x<Symbol Hoch 3 >)", "($Hoch - 3$)"},
                    SplitCase{"(a) (<Symbol Hoch 0 ><Symbol Hoch 9 >)", "(a)", "($Hoch - 0$$Hoch - 9$)"},
                    SplitCase{"", "", ""}));

// Each call overwrites the same file. EXPECT is used because a function that returns a value
// cannot contain an ASSERT.
QString writeLines(const QStringList& lines)
{
    const QString path = testenv::testDir() + "/table.asc";
    EXPECT_TRUE(platform::writeTextLines(path, lines));
    return path;
}

TEST(TextTableFile, ReadingStopsAtTheEndLineSkipsCommentsAndAppends)
{
    // " ;x" starts with a blank and is therefore no comment but a row with the new text ";x". The
    // empty line gives an empty row, and nothing after "@" is read.
    const QString path = writeLines({";List : x.asc", ";", "(a) (b)", " ;x", "", "@", "(c) (d)"});
    // Both lists start with a row, which must stay in front of those read.
    QStringList oldTexts{"(vorher)"}, newTexts{"(da)"};
    const TableFileRead read = ReadTextTableFile(path, oldTexts, newTexts);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(oldTexts, (QStringList{"(vorher)", "(a)", "", ""}));
    EXPECT_EQ(newTexts, (QStringList{"(da)", "(b)", ";x", ""}));
}

TEST(TextTableFile, LinesWithControlCharactersAreCountedAndSkipped)
{
    // The faulty line stands in the middle, to show that reading goes on behind it: one line is
    // counted and the rows before and after it are both there.
    const QString path = writeLines({"(a) (b)", QString("(x\x01y) (z)"), "(c) (d)"});
    QStringList oldTexts, newTexts;
    const TableFileRead read = ReadTextTableFile(path, oldTexts, newTexts);
    EXPECT_EQ(read.skippedLines, 1);
    EXPECT_EQ(oldTexts, (QStringList{"(a)", "(c)"}));
}

TEST(TextTableFile, MissingFileIsNotOpenedAndChangesNothing)
{
    QStringList oldTexts{"(a)"}, newTexts{"(b)"};
    EXPECT_FALSE(ReadTextTableFile(testenv::testDir() + "/none.asc", oldTexts, newTexts).opened);
    EXPECT_EQ(oldTexts.size(), 1);
}

TEST(TextTableFile, WrittenFileStartsWithItsNameAndReadsBack)
{
    const QString path = testenv::testDir() + "/umlaute.asc";
    // Numbers, a word start, a font and a lone "$$": texts whose signs must survive writing and
    // reading unchanged.
    const QStringList oldTexts{"($132)", "[Wort)", "{Stahl$$romans$$}", "(a$$b)"};
    const QStringList newTexts{"($228)", "(delete string)", "($Hoch - 3$)", "(\\U+00E4)"};
    ASSERT_TRUE(WriteTextTableFile(path, oldTexts, newTexts));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark; the remaining bytes are halved because each UTF-16 unit
    // takes two.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The head names the file without its folder. Cells are joined by one blank and lines end in
    // CR LF.
    EXPECT_TRUE(text.startsWith(";List : umlaute.asc\r\n;\r\n($132) ($228)\r\n"));

    QStringList readOld, readNew;
    ReadTextTableFile(path, readOld, readNew);
    // The head lines start with ";" and are skipped on reading, so they do not turn up as rows.
    EXPECT_EQ(readOld, oldTexts);
    EXPECT_EQ(readNew, newTexts);
}

TEST(TextTableFile, EmptyTableWritesTheTwoHeadLines)
{
    const QString path = testenv::testDir() + "/leer.asc";
    ASSERT_TRUE(WriteTextTableFile(path, {}, {}));
    EXPECT_EQ(platform::readTextLines(path), (QStringList{";List : leer.asc", ";"}));
}

TEST(TextTableFile, UncreatableFileIsReported)
{
    // Writing does not create missing folders; it returns false.
    EXPECT_FALSE(WriteTextTableFile(testenv::testDir() + "/no/such/folder/t.asc", {"(a)"}, {"(b)"}));
}

}  // namespace
