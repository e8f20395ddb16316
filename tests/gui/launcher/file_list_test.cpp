// The file lists: the lines written for a pass, and reading them back.
#include <gtest/gtest.h>

#include "startmodule/file_list.h"
#include "launcher/file_list_writer.h"
#include "launcher_test_support.h"
#include "settings/conversion_settings.h"
#include "test_env.h"

#include <QDir>
#include <QFile>

using namespace launcher;
using launchertest::fileBytes;
using launchertest::utf16File;
using launchertest::writeUtf16File;

namespace {

// Checks WriteFileList and ReadFileList against each other and against the exact bytes of the
// UTF-16 file between them. The written list starts with source, target and folder, then gives a
// count and four lines for each entry, and ends with the tables. Some tests compare the whole
// file, others pick out the entry tags and the count with the helpers below, and the reader is
// also given lists written by hand, broken ones included.
QStringList numberedEntries(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(QStringLiteral("/in/d%1.dwg").arg(i));
    return entries;
}

// Skips the byte order mark: one 16-bit unit at the front, hence + 1 for the start and - 1 for the
// length. The blank after "; Datei" keeps the "; Dateianzahl" line out of the result.
QStringList tagsOf(const QString& path)
{
    QStringList tags;
    const QByteArray bytes = fileBytes(path);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1,
                                            bytes.size() / 2 - 1);
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(u"; Datei "))
            tags.append(line);
    return tags;
}

// The count stands on the line after its heading. If the heading is missing, indexOf gives -1 and
// the first line is read instead, which is no number in a written list and so gives 0.
int countOf(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1,
                                            bytes.size() / 2 - 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    return lines.value(lines.indexOf(QStringLiteral("; Dateianzahl")) + 1).toInt();
}

}  // namespace

TEST(FileList, WritesTheHeaderEntriesAndTables)
{
    const QString in = testenv::testDir() + "/in";
    QDir().mkpath(in + "/Sub");
    QFile plan(in + "/plan.dwg");
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    // Five bytes, which come back as the "5" in the entry of plan.dwg; the folder entry has "0" in
    // that place.
    plan.write("12345");
    plan.close();

    SConversionSettings s;
    s.m_strLB1K20_SOURCE = QStringLiteral("AutoCAD");
    s.m_nRDK20_S = 2;
    s.m_nRDK20_D = 3;
    s.m_arrLBK22_SSELECT = {in + "/plan.dwg", in + "/Sub"};
    // Old and new values are paired by position: "1" with "5" gives the line "1 5", "2" with "6"
    // gives "2 6".
    s.m_arrLBK71_Old = {QStringLiteral("1"), QStringLiteral("2")};
    s.m_arrLBK71_New = {QStringLiteral("5"), QStringLiteral("6")};
    s.m_arrLBK73_OldFont = {QStringLiteral("txt")};
    s.m_arrLBK73_NewFont = {QStringLiteral("arial")};
    // The scale follows the new font after a star: "txt arial*0.8".
    s.m_arrLBK73_Scale = {QStringLiteral("0.8")};
    const QString path = testenv::testDir() + "/dateien.xwi";
    // The closing slash of the target is dropped, so the file holds "/out". The target program was
    // not set and is written as "Unbekannt".
    ASSERT_TRUE(WriteFileList(path, s, QString(), QStringLiteral("/out/"), 0));
    EXPECT_EQ(fileBytes(path),
              utf16File({"; Quellprogramm:", "AutoCAD", "; Quellplattform", "2", "; Zielprogramm",
                         "Unbekannt", "; Zielplattform", "3", "; Zielverzeichnis", "/out",
                         "; Dateianzahl", "2", "; Datei 1: ", in, "plan.dwg", "5", "; Datei 2: ", in,
                         "Sub", "0", ";", ";", "1 5", "2 6", "@", "@", "txt arial*0.8", "@"}));

    // The reader turns the entries back into their paths, the folder included.
    QString output;
    QStringList inputs;
    ASSERT_TRUE(ReadFileList(path, output, inputs));
    EXPECT_EQ(output, u"/out");
    EXPECT_EQ(inputs, QStringList({in + "/plan.dwg", in + "/Sub"}));
}

TEST(FileList, SwitchesGiveUnknownSourceAndPlatformZero)
{
    SConversionSettings s;
    // This switch wins over the name and platform set beside it: "AutoCAD" becomes "Unbekannt" and
    // the 2 becomes 0.
    s.m_bTGK20_SOURCE = true;
    s.m_strLB1K20_SOURCE = QStringLiteral("AutoCAD");
    s.m_bTGK20_DESTIN = true;
    s.m_nRDK20_S = 2;
    // Unlike the source, the target's name is still written although its switch is set.
    s.m_strLB1K20_DESTIN = QStringLiteral("Gradex");
    const QString path = testenv::testDir() + "/dateien.xwi";
    // The folder override concerns the entries only; the target folder stays "/out".
    ASSERT_TRUE(WriteFileList(path, s, QStringLiteral("/override"), QStringLiteral("/out"), 0));
    // No entries: empty tables give three "@" lines after the two ";" lines.
    EXPECT_EQ(fileBytes(path),
              utf16File({"; Quellprogramm:", "Unbekannt", "; Quellplattform", "0", "; Zielprogramm",
                         "Gradex", "; Zielplattform", "0", "; Zielverzeichnis", "/out",
                         "; Dateianzahl", "0", ";", ";", "@", "@", "@"}));
}

TEST(FileList, OffsetsAndTheLimitOfAList)
{
    const QString path = testenv::testDir() + "/dateien.xwi";
    SConversionSettings s;
    s.m_arrLBK22_SSELECT = numberedEntries(25);
    ASSERT_TRUE(WriteFileList(path, s, QString(), QStringLiteral("/out"), 0));
    QStringList tags = tagsOf(path);
    EXPECT_EQ(countOf(path), 25);
    ASSERT_EQ(tags.size(), 25);
    EXPECT_EQ(tags.first(), u"; Datei 1: ");
    EXPECT_EQ(tags.last(), u"; Datei 25: ");

    s.m_arrLBK22_SSELECT = numberedEntries(2500);
    // An offset of 1000 leaves out the first 1000 entries. The count is what remains, 1500, but
    // the numbering goes on from the whole selection, so the first tag is 1001.
    ASSERT_TRUE(WriteFileList(path, s, QString(), QStringLiteral("/out"), 1000));
    tags = tagsOf(path);
    EXPECT_EQ(countOf(path), 1500);
    EXPECT_EQ(tags.first(), u"; Datei 1001: ");
    QString output;
    QStringList inputs;
    ASSERT_TRUE(ReadFileList(path, output, inputs));
    // Reading back shows that the entries themselves are shifted, not just their numbers.
    EXPECT_EQ(inputs, s.m_arrLBK22_SSELECT.mid(1000));

    // One list holds at most 10000 entries. Of 10002 an offset of 1 leaves 10001, so the last one
    // is cut off and the final tag is 10001.
    s.m_arrLBK22_SSELECT = numberedEntries(10002);
    ASSERT_TRUE(WriteFileList(path, s, QString(), QStringLiteral("/out"), 1));
    EXPECT_EQ(countOf(path), 10000);
    EXPECT_EQ(tagsOf(path).last(), u"; Datei 10001: ");
}

TEST(FileList, FolderOverrideAndTargetFolderSeparator)
{
    const QString path = testenv::testDir() + "/dateien.xwi";
    SConversionSettings s;
    s.m_arrLBK22_SSELECT = {QStringLiteral("/in/plan.dwg")};
    // The target with and without its closing slash must give the same list.
    for (const char* target : {"/out/", "/out"}) {
        ASSERT_TRUE(WriteFileList(path, s, QStringLiteral("/elsewhere"), QString::fromLatin1(target), 0));
        QString output;
        QStringList inputs;
        ASSERT_TRUE(ReadFileList(path, output, inputs));
        EXPECT_EQ(output, u"/out");
        // The override replaces the folder "/in", while the file name is kept.
        EXPECT_EQ(inputs, QStringList{"/elsewhere/plan.dwg"});
    }
}

TEST(FileList, ReaderRefusesIncompleteLists)
{
    // The header is complete, so a refusal can only come from the lines added in each case.
    const QStringList header = {"; Quellprogramm:", "Unbekannt", "; Quellplattform", "0",
                                "; Zielprogramm", "Unbekannt", "; Zielplattform", "0",
                                "; Zielverzeichnis", "/out"};
    // The count must be above 0 and matched by whole entries: too few of them, a missing tag line
    // or an end in the middle of an entry make the reader return false.
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"count 3, two entries", header + QStringList{"; Dateianzahl", "3", "; Datei 1: ", "/in", "a.dwg", "1",
                                                      "; Datei 2: ", "/in", "b.dwg", "1", ";", ";", "@", "@", "@"}},
        {"count 0", header + QStringList{"; Dateianzahl", "0", ";", ";", "@", "@", "@"}},
        {"no entry tag", header + QStringList{"; Dateianzahl", "1", "/in", "a.dwg"}},
        {"ends in an entry", header + QStringList{"; Dateianzahl", "1", "; Datei 1: ", "/in"}},
    };
    const QString path = testenv::testDir() + "/dateien.xwi";
    for (const auto& c : cases) {
        writeUtf16File(path, c.lines);
        QString output;
        // Filled beforehand to show that a refused list also empties the caller's inputs, so no
        // old paths are converted by mistake.
        QStringList inputs{"stale"};
        EXPECT_FALSE(ReadFileList(path, output, inputs)) << c.name;
        EXPECT_TRUE(inputs.isEmpty()) << c.name;
    }
    QString output;
    QStringList inputs;
    // A file that does not exist is refused in the same way.
    EXPECT_FALSE(ReadFileList(testenv::testDir() + "/none.xwi", output, inputs));
}

TEST(FileList, ReaderTrimsFolderAndNameLines)
{
    const QString path = testenv::testDir() + "/dateien.xwi";
    // Blanks surround the target folder, the count, a folder and a name. The two entries differ in
    // their last line, 7 and 0, which has no effect on the paths read.
    writeUtf16File(path, {"; Zielverzeichnis", "  /out  ", "; Dateianzahl", " 2", "; Datei 1: ",
                          "  /in ", " a.dwg ", "7", "; Datei 2: ", "/in", "b.dwg", "0", ";", ";",
                          "@", "@", "@"});
    QString output;
    QStringList inputs;
    ASSERT_TRUE(ReadFileList(path, output, inputs));
    EXPECT_EQ(output, u"/out");
    EXPECT_EQ(inputs, QStringList({"/in/a.dwg", "/in/b.dwg"}));
}
