/*
 * Pins down the small helpers for paths, number texts, text files and TrueType font names, above
 * all at their odd edges. The path and number tests call the helpers with literal values. The text
 * file test writes a file and reads it back line by line, looking at the raw bytes in between. The
 * font tests build a tiny font file in memory with be16, be32 and trueType, write it to the test
 * folder and let the reader find the family name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "helpers/gui_helpers.h"
#include "test_env.h"

namespace {

TEST(GuiHelpers, PathParts)
{
    // The folder is everything up to the last slash, so "out" is taken for a file name here.
    // Extensions start at the last dot, and a dot in a folder name such as work.d does not count.
    EXPECT_EQ(GetDriveAndFolder("/work/out"), "/work/");
    EXPECT_EQ(GetDriveAndFolder("plan.dwg"), "");
    EXPECT_EQ(GetFileExtension("/work/plan"), "");
    EXPECT_EQ(GetFileExtension("/work/plan.tar.dwg"), ".dwg");
    EXPECT_EQ(GetFileNameWithExtension("/work/plan.dwg"), "plan.dwg");
    EXPECT_EQ(GetFileBaseName("/work.d/plan"), "plan");
}

TEST(GuiHelpers, FileExistsWithWildcardsAndFolders)
{
    const QString dir = testenv::testDir();
    QFile file(dir + "/a.dwg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(dir + "/*.dwg"));
    EXPECT_FALSE(FileExists(dir + "/*.dxf"));
    EXPECT_TRUE(FileExists(dir));
    // The same folder is found without the closing slash but not with it.
    EXPECT_FALSE(FileExists(dir + "/"));
}

TEST(GuiHelpers, StringConverter)
{
    const CStringConverter c;
    // Reading stops at the first character that does not fit, so the comma in "12,5" gives 12. A
    // leading blank gives 0 here, while StringToInt skips it.
    EXPECT_FLOAT_EQ(c.StringToFloat("12,5"), 12.0f);
    EXPECT_FLOAT_EQ(c.StringToFloat(" 3"), 0.0f);
    EXPECT_FLOAT_EQ(c.StringToFloat("-0.25mm"), -0.25f);
    EXPECT_FLOAT_EQ(c.StringToFloat(""), 0.0f);
    // Eight decimals, with the leading zero dropped for 0.5 but kept for 0.05. 1.1f shows the
    // nearest float value, 1.10000002.
    EXPECT_EQ(c.FloatToString(0.5f), ".50000000");
    EXPECT_EQ(c.FloatToString(0.05f), "0.05000000");
    EXPECT_EQ(c.FloatToString(1.5f), "1.50000000");
    EXPECT_EQ(c.FloatToString(-2.25f), "-2.25000000");
    EXPECT_EQ(c.FloatToString(1.1f), "1.10000002");
    EXPECT_EQ(c.StringToInt(" -12x"), -12);
    EXPECT_EQ(c.IntToString(-7), "-7");
}

}  // namespace

#include "helpers/fonts.h"
#include "helpers/text_files.h"

namespace {

TEST(TextFiles, WriteAndReadLineByLine)
{
    const QString path = testenv::testDir() + "/list.txt";
    {
        auto file = CreateUnicodeTextFile(path);
        ASSERT_TRUE(file);
        EXPECT_GT(WriteNarrowText("[IDC_TGK25_1]\n1\nlast", *file), 0);
        file->close();
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Byte order mark FF FE, then two bytes per character, low byte first. The length is given
    // because the literal contains zero bytes.
    EXPECT_TRUE(raw.readAll().startsWith(QByteArray("\xff\xfe[\0I\0", 6)));
    CUnicodeLineReader reader;
    reader.Open(path);
    ASSERT_EQ(reader.m_iOpen, 1);
    QString line;
    QStringList lines;
    while (reader.ReadLine(line))
        lines << line;
    // The last line is delivered although no line break follows it.
    EXPECT_EQ(lines, (QStringList{"[IDC_TGK25_1]", "1", "last"}));
    // The read that fails at the end also empties the line and sets the length to 0.
    EXPECT_TRUE(line.isEmpty());
    EXPECT_EQ(reader.m_iLength, 0);
    reader.Close();
    reader.Open(testenv::testDir() + "/missing.txt");
    EXPECT_EQ(reader.m_iOpen, 0);
    EXPECT_FALSE(reader.ReadLine(line));
}

// Font files store numbers with the high byte first: 0x409 becomes 04 09.
QByteArray be16(int v)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char((v >> 8) & 0xff);
    bytes[1] = char(v & 0xff);
    return bytes;
}
QByteArray be32(quint32 v) { return be16(int(v >> 16)) + be16(int(v & 0xffff)); }

// A TrueType file of one "name" table with the given name records (name id, bytes).
QByteArray trueType(const std::vector<std::pair<int, QByteArray>>& records)
{
    QByteArray storage, entries;
    for (const auto& [id, text] : records) {
        // One 12-byte name record: platform, encoding, language, name id, length, and the offset
        // of the text in the storage. The offset is taken before the text is appended.
        entries += be16(3) + be16(1) + be16(0x409) + be16(id) + be16(int(text.size())) + be16(int(storage.size()));
        storage += text;
    }
    // The third number is where the texts begin: 6 bytes of header plus 12 for each record, so 42
    // for three records.
    const QByteArray table = be16(0) + be16(int(records.size())) + be16(6 + int(entries.size())) + entries + storage;
    // The table starts after the 12-byte file header and the single 16-byte directory entry, at
    // 28.
    const quint32 tableOffset = 12 + 16;
    return be16(1) + be16(0) + be16(1) + QByteArray(6, '\0') + QByteArray("NAME") + be32(0) + be32(tableOffset) +
           be32(quint32(table.size())) + table;
}

TEST(Fonts, FamilyNameFromTheFirst8BitRecord)
{
    const QString path = testenv::testDir() + "/font.ttf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two records must be passed over: name id 4, and the first id 1, whose text has zero bytes.
    // The third one is used and trimmed.
    file.write(trueType({{4, "Full"}, {1, QByteArray("\0W\0i", 4)}, {1, " Testschrift "}}));
    file.close();
    EXPECT_EQ(ReadTrueTypeFamilyName(path), "Testschrift");

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(trueType({{1, QByteArray("\0W\0i", 4)}}));
    file.close();
    EXPECT_EQ(ReadTrueTypeFamilyName(path), "");
    EXPECT_EQ(ReadTrueTypeFamilyName(testenv::testDir() + "/missing.ttf"), "");
}

TEST(Fonts, ListStartsWithTwoEmptyRows)
{
    // Row i of one list belongs to row i of the other, so their sizes must agree.
    QStringList files, families;
    ListTrueTypeFonts(files, families);
    ASSERT_GE(files.size(), 2);
    EXPECT_EQ(files.size(), families.size());
    EXPECT_TRUE(files[0].isEmpty() && files[1].isEmpty());
}

}  // namespace
