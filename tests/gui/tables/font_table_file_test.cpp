// Font table files (*.fon): row lines in their current and older forms, the default row, and the
// scale text of the font row editor.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/textfile.h"
#include "tables/font_table_file.h"
#include "test_env.h"

using namespace norvane::tables;

namespace {

// The texts are UTF-8 and get converted in the test body. scale is the text the parser returns,
// which need not be the one in the line.
struct LineCase {
    const char* line;
    const char* oldFont;
    const char* newFont;
    const char* scale;
};

class FontTableLine : public testing::TestWithParam<LineCase> {};

// The parse result is asserted rather than expected, because the three output texts are not worth
// comparing once a line has been rejected.
TEST_P(FontTableLine, GivesTheRow)
{
    QString oldFont, newFont, scale;
    ASSERT_TRUE(ParseFontTableLine(QString::fromUtf8(GetParam().line), oldFont, newFont, scale));
    EXPECT_EQ(oldFont, QString::fromUtf8(GetParam().oldFont));
    EXPECT_EQ(newFont, QString::fromUtf8(GetParam().newFont));
    EXPECT_EQ(scale, QString::fromUtf8(GetParam().scale));
}

// The first space or tab separates the old font from the new one, so "my font.shx" gives my and
// font.shx. The scale stands behind the new font after * or :, and both a missing scale and
// nochange become 1. A lone * or # as old font is stored as &, while *abc becomes #abc. An empty
// line still counts as parsed and gives three empty texts, without the scale 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, FontTableLine,
    testing::Values(LineCase{"old new*2/3", "old", "new", "2/3"}, LineCase{"old new*-2/3", "old", "new", "-2/3"},
                    LineCase{"txt.shx simplex.shx:1", "txt.shx", "simplex.shx", "1"},
                    LineCase{"a\tb*nochange", "a", "b", "1"}, LineCase{"* arial.ttf*1", "&", "arial.ttf", "1"},
                    LineCase{"# arial.ttf*1", "&", "arial.ttf", "1"}, LineCase{"*abc def*1", "#abc", "def", "1"},
                    LineCase{"a*b c*1", "a*b", "c", "1"}, LineCase{"my font.shx*1", "my", "font.shx", "1"},
                    LineCase{"& arial.ttf*1", "&", "arial.ttf", "1"}, LineCase{"txt.shx romans.shx", "txt.shx", "romans.shx", "1"},
                    LineCase{"", "", "", ""}));

// A leading semicolon makes the parser return false, which sets a comment line apart from an empty
// one.
TEST(FontTableLine, CommentLinesGiveNoRow)
{
    QString a, b, c;
    EXPECT_FALSE(ParseFontTableLine(";List : x.fon", a, b, c));
    EXPECT_FALSE(ParseFontTableLine(";", a, b, c));
}

// The default row is not among the rows: it is passed separately and written last, marked with *.
// After reading it can no longer be told from an ordinary & row, which is why & appears twice
// below.
TEST(FontTableFile, RoundTripWithTheDefaultRow)
{
    const QString path = testenv::testDir() + "/fonts.fon";
    FontRows rows;
    rows.append("txt.shx", "romans.shx", "1/1");
    rows.append("&", "arial.ttf", "1");
    ASSERT_TRUE(WriteFontTableFile(path, rows, true, "isocp.shx", "-2/3"));
    EXPECT_EQ(platform::readTextLines(path), (QStringList{";List : fonts.fon", ";", "txt.shx romans.shx*1/1",
                                                          "& arial.ttf*1", "* isocp.shx*-2/3"}));

    // Reading appends to the rows that are already there, so this one has to stay in front.
    FontRows read;
    read.append("vorher.shx", "x.shx", "1");
    const TableFileRead result = ReadFontTableFile(path, read);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(read.oldFonts, (QStringList{"vorher.shx", "txt.shx", "&", "&"}));
    EXPECT_EQ(read.newFonts, (QStringList{"x.shx", "romans.shx", "arial.ttf", "isocp.shx"}));
    EXPECT_EQ(read.scales, (QStringList{"1", "1/1", "1", "-2/3"}));
}

// Two header lines and one row make three lines; a default row would be the fourth. It needs both
// the switch and a font name, and each call here lacks one of them.
TEST(FontTableFile, DefaultRowIsLeftOutWithoutFontOrSwitch)
{
    const QString path = testenv::testDir() + "/f.fon";
    FontRows rows;
    rows.append("a.shx", "b.shx", "1");
    ASSERT_TRUE(WriteFontTableFile(path, rows, true, "", "1"));
    EXPECT_EQ(platform::readTextLines(path).size(), 3);
    ASSERT_TRUE(WriteFontTableFile(path, rows, false, "arial.ttf", "1"));
    EXPECT_EQ(platform::readTextLines(path).size(), 3);
}

// The line with control characters is counted as skipped and reading goes on behind it, so three
// of the four lines give rows. The file has no header lines, and reading does not depend on them.
TEST(FontTableFile, OlderFormsAndBadLines)
{
    const QString path = testenv::testDir() + "/alt.fon";
    ASSERT_TRUE(platform::writeTextLines(path, {"txt.shx simplex.shx:1", "monotxt.shx\tromans.shx*nochange",
                                                QString("bin\x02\x03 x*1"), "* arial.ttf*1"}));
    FontRows rows;
    const TableFileRead result = ReadFontTableFile(path, rows);
    EXPECT_EQ(result.skippedLines, 1);
    EXPECT_EQ(rows.oldFonts, (QStringList{"txt.shx", "monotxt.shx", "&"}));
    EXPECT_EQ(rows.scales, (QStringList{"1", "1", "1"}));
}

struct ScaleCase {
    const char* text;
    const char* width;
    const char* height;
    bool absolute;
    const char* composed;
};

class FontScaleText : public testing::TestWithParam<ScaleCase> {};

// A leading minus sets absolute and is not kept in width: -2.5/3 splits into 2.5 and 3. Composing
// always puts in the slash, so the text does not have to come back as it was: 1 has no height and
// is composed as 1/, and the empty text as a bare slash.
TEST_P(FontScaleText, SplitsAndComposes)
{
    const FontScale scale = SplitFontScale(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(scale.width, QString::fromUtf8(GetParam().width));
    EXPECT_EQ(scale.height, QString::fromUtf8(GetParam().height));
    EXPECT_EQ(scale.absolute, GetParam().absolute);
    EXPECT_EQ(ComposeFontScale(scale), QString::fromUtf8(GetParam().composed));
}

INSTANTIATE_TEST_SUITE_P(Texts, FontScaleText,
                         testing::Values(ScaleCase{"2/3", "2", "3", false, "2/3"},
                                         ScaleCase{"-2.5/3", "2.5", "3", true, "-2.5/3"},
                                         ScaleCase{"1", "1", "", false, "1/"},
                                         ScaleCase{" -2/3", "2", "3", true, "-2/3"},
                                         ScaleCase{"", "", "", false, "/"}));

}  // namespace

namespace {

// The standard presets shipped with the program read without a bad line.
TEST(ShippedPresets, TextAndFontTablesReadCleanly)
{
    const QDir folder(testenv::sourceDir() + "/data/RV-Standard-Settings/Ger");
    int tables = 0;
    for (const QFileInfo& info : folder.entryInfoList({"*.asc", "*.fon"}, QDir::Files)) {
        TableFileRead read;
        qsizetype rows = 0;
        if (info.suffix() == "asc") {
            QStringList oldTexts, newTexts;
            read = ReadTextTableFile(info.filePath(), oldTexts, newTexts);
            rows = oldTexts.size();
            EXPECT_FALSE(oldTexts.contains(QString())) << info.fileName().toStdString();
        } else {
            FontRows fonts;
            read = ReadFontTableFile(info.filePath(), fonts);
            rows = fonts.size();
        }
        EXPECT_TRUE(read.opened) << info.fileName().toStdString();
        EXPECT_EQ(read.skippedLines, 0) << info.fileName().toStdString();
        EXPECT_GT(rows, 0) << info.fileName().toStdString();
        ++tables;
    }
    // A missing folder gives an empty list, and the loop would then pass without checking
    // anything. This count makes that case fail.
    EXPECT_GE(tables, 2);
}

}  // namespace
