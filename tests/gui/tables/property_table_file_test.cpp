// The element-property table file: the lines read, the colour numbers of files, the bytes written.
#include "tables/property_table_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "test_env.h"

namespace {

TEST(PropertyTableFile, LinesOfAFile)
{
    // A colour number gets its name in the language of its code: "&far:256" becomes VONLAYER and
    // "&col:256" becomes ByLayer, while the code itself is written as "&far:" in both. "&far:257"
    // on the old side stays a number.
    struct Case {
        QString line;
        bool row;
        QString oldText, newText;
    } cases[] = {
        {"&far:256 &far:257", true, "&far:VONLAYER", "&far:WIELAYER"},
        {"&col:256 &col:258", true, "&far:ByLayer", "&far:LikeInsert"},
        {"&far:257 &far:256", true, "&far:257", "&far:VONLAYER"},
        {"&far:1 &col:259&col:257", true, "&far:1", "&far:OnLayer&far:LikeLayer"},
        {"&lay:Mein Layer &lay:Neuer Layer", true, "&lay:Mein Layer", "&lay:Neuer Layer"},
        {"&lay:A &lay:B", true, "&lay:A", "&lay:B"},
        {"&lay:A&txh:2", true, "&lay:A&txh:2", ""},
        // Blanks at the end of the new text are protected when it is trimmed, so they stay.
        {"&lay:A    &lay:B  ", true, "&lay:A", "&lay:B  "},
        {"&lay:A  &far:1", true, "&lay:A", "&far:1"},
        {"&lay:Wand &far:1&lay:Neu", true, "&lay:Wand", "&far:1&lay:Neu"},
        // Numbers saved with a decimal comma are read with a point; names keep their commas.
        {"&lay:A,1&txh:2,5 &lay:B,2&wid:0,35&ltf:1,5", true, "&lay:A,1&txh:2.5", "&lay:B,2&wid:0.35&ltf:1.5"},
        {" &lay:B", false, "", ""},
        {";List : x.tab", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        QString oldText, newText;
        EXPECT_EQ(ParsePropertyTableLine(c.line, oldText, newText), c.row) << c.line.toStdString();
        // For a refused line only the return value counts; the two texts are not looked at.
        if (c.row) {
            EXPECT_EQ(oldText, c.oldText) << c.line.toStdString();
            EXPECT_EQ(newText, c.newText) << c.line.toStdString();
        }
    }
    // A value that ends with a blank in front of the next item splits the line there.
    QString oldText, newText;
    // The first blank followed by "&" parts old from new, and later ones stay inside the new text.
    // A blank followed by anything else, as in "Mein Layer", belongs to the value.
    ParsePropertyTableLine("&lay:A &txh:2 &far:1", oldText, newText);
    EXPECT_EQ(oldText, "&lay:A");
    EXPECT_EQ(newText, "&txh:2 &far:1");
}

TEST(PropertyTableFile, WrittenBytesAndReadBack)
{
    const QString path = QDir(testenv::testDir()).filePath("Eigen.tab");
    // Three shapes of row are written: complete, without old text and without new text. The blank
    // between the two halves is written in each, so the second line starts with a blank and the
    // third ends with one.
    ASSERT_TRUE(WritePropertyTable(path, {"&lay:A b", "", "&far:1"}, {"&lay:C&obj:121", "&lay:X", ""}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString expected = QStringLiteral(";List : Eigen.tab\r\n;\r\n&lay:A b &lay:C&obj:121\r\n &lay:X\r\n&far:1 \r\n");
    // The byte order mark comes first, then UTF-16 text with CRLF line ends. The header names the
    // file without its folder.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(expected.utf16()), expected.size() * 2);
    EXPECT_EQ(bytes, utf16);

    const PropertyTableRead read = ReadPropertyTable(path);
    EXPECT_TRUE(read.opened);
    // The row with an empty old text is lost on reading again.
    EXPECT_EQ(read.oldRows, QStringList({"&lay:A b", "&far:1"}));
    EXPECT_EQ(read.newRows, QStringList({"&lay:C&obj:121", ""}));
    // The row without old text is not reported as skipped: its line starts with a blank and is
    // passed over silently.
    EXPECT_TRUE(read.skipped.isEmpty());
}

TEST(PropertyTableFile, NumbersTypedWithADecimalCommaAreWrittenWithAPoint)
{
    const QString path = QDir(testenv::testDir()).filePath("Komma.tab");
    ASSERT_TRUE(WritePropertyTable(path, {"&lay:A,B&txh:<2,5&wid:0,35"}, {"&far:1&obj:121&txh:3,5&plb:0,5"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The two bytes of the mark are stepped over, and the remaining byte count is halved because
    // fromUtf16() counts code units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains("&lay:A,B&txh:<2.5&wid:0.35 &far:1&obj:121&txh:3.5&plb:0.5\r\n")) << text.toStdString();
}

TEST(PropertyTableFile, MalformedLinesAreSkippedAndNamed)
{
    const QString path = QDir(testenv::testDir()).filePath("kaputt.tab");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Five kinds of line stand around the good row, and just the text without a code is named in
    // skipped. The header lines, the end marker and the empty line are dropped without a word.
    const QString text = QStringLiteral(";List : kaputt.tab\r\n;\r\nMüll ohne Code\r\n<...End>\r\n&lay:A &lay:B\r\n\r\n");
    f.write("\xFF\xFE", 2);
    f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    f.close();
    const PropertyTableRead read = ReadPropertyTable(path);
    EXPECT_EQ(read.oldRows, QStringList({"&lay:A"}));
    EXPECT_EQ(read.skipped, QStringList({QString::fromUtf8("Müll ohne Code")}));

    // An unopened file is told apart from an empty table by the opened flag. Writing into a folder
    // that does not exist returns false.
    EXPECT_FALSE(ReadPropertyTable(QDir(testenv::testDir()).filePath("fehlt.tab")).opened);
    EXPECT_FALSE(WritePropertyTable(QDir(testenv::testDir()).filePath("kein/Ordner.tab"), {}, {}));
}

}  // namespace
