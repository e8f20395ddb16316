// The map file: its three forms byte for byte, reading back what is written, and the refusal of
// malformed files.
#include <gtest/gtest.h>

#include "startmodule/map_file.h"
#include "utf16_lines.h"
#include "test_env.h"

#include <QFile>
#include <QFileInfo>

using namespace launcher;
using testfiles::fileBytes;
using testfiles::utf16File;
using testfiles::writeUtf16File;

namespace {

MapFile twoDrawingConversion()
{
    return ConversionMap(QStringLiteral("/work/dateien.xwi"), QStringLiteral("/tmp/n/rv-temp.opt"), 1,
                         2000, 14, QStringLiteral("/out"), QStringLiteral("/tmp/n"),
                         QStringLiteral("/tmp/n/"), QStringLiteral("/opt/norvane"), false, true,
                         {QStringLiteral("/in/a.dwg"), QStringLiteral("/in/b.dxf")},
                         {QStringLiteral("/out/a.dwg"), QStringLiteral("/out/b.dxf")});
}

void expectSame(const MapFile& a, const MapFile& b)
{
    EXPECT_EQ(a.fileList, b.fileList);
    EXPECT_EQ(a.optionFile, b.optionFile);
    EXPECT_EQ(a.targetKind, b.targetKind);
    EXPECT_EQ(a.targetVersion, b.targetVersion);
    EXPECT_EQ(a.scriptCadVersion, b.scriptCadVersion);
    EXPECT_EQ(a.outputFolder, b.outputFolder);
    EXPECT_EQ(a.tempFolder, b.tempFolder);
    EXPECT_EQ(a.programFolder, b.programFolder);
    EXPECT_EQ(a.suppressMessages, b.suppressMessages);
    EXPECT_EQ(a.batchFlag, b.batchFlag);
    EXPECT_EQ(a.simplifierList, b.simplifierList);
    EXPECT_EQ(a.simplifierMap, b.simplifierMap);
    EXPECT_EQ(a.heldTempFolder, b.heldTempFolder);
    EXPECT_EQ(a.inputs, b.inputs);
    EXPECT_EQ(a.outputs, b.outputs);
    EXPECT_EQ(a.form, b.form);
    EXPECT_EQ(a.prototypeDrawing, b.prototypeDrawing);
}

}  // namespace

TEST(MapFile, ConversionOfTwoDrawingsHas19FieldsOn23Lines)
{
    const QString path = MapFilePath(testenv::testDir());
    EXPECT_TRUE(path.endsWith(u"/trmx2019.map"));
    ASSERT_TRUE(WriteMapFile(path, twoDrawingConversion()));
    EXPECT_EQ(fileBytes(path),
              utf16File({"/work/dateien.xwi", "/tmp/n/rv-temp.opt", "1", "2000", "14", "/out/",
                         "/tmp/n/", "/opt/norvane", "0", "0", "1", "/tmp/n/dwgsimplifirer.lst",
                         "/tmp/n/dwgsimplifirer.map", "/tmp/n/", "2", "/in/a.dwg", "/in/b.dxf",
                         "2", "/out/a.dwg", "/out/b.dxf", "0", "0", " "}));
    // A work file: readable by its owner only.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(MapFile, SimplifierModeWithoutListHasNoInputsOrOutputs)
{
    const QString path = MapFilePath(testenv::testDir());
    ASSERT_TRUE(WriteMapFile(path, ConversionMap({}, {}, 0, 2010, 14, QStringLiteral("/out/"),
                                                 QStringLiteral("/t/"), QStringLiteral("/t/"),
                                                 QStringLiteral("/p"), true, false, {}, {})));
    EXPECT_EQ(fileBytes(path),
              utf16File({"", "", "0", "2010", "14", "/out/", "/t/", "/p", "1", "0", "0",
                         "/t/dwgsimplifirer.lst", "/t/dwgsimplifirer.map", "/t/", "0", "0", "0",
                         "0", " "}));
}

TEST(MapFile, AnalysisListsTheChosenEntriesUnchanged)
{
    const QString path = MapFilePath(testenv::testDir());
    const QStringList entries = {QStringLiteral("/in"), QStringLiteral("/in/a.dwg")};
    // From the wizard field 11 stays empty; from the document it carries the batch flag.
    ASSERT_TRUE(WriteMapFile(path, AnalysisMap(QStringLiteral("/t"), QStringLiteral("/p"), false,
                                               std::nullopt, entries)));
    EXPECT_EQ(fileBytes(path), utf16File({"", "", "0", "0", "0", "", "/t/", "/p", "0", "0", "",
                                          "", "", "/t/", "2", "/in", "/in/a.dwg", "0", "1", "0",
                                          " "}));
    ASSERT_TRUE(WriteMapFile(path, AnalysisMap(QStringLiteral("/t/"), QStringLiteral("/p"), false,
                                               true, entries)));
    EXPECT_EQ(fileBytes(path), utf16File({"", "", "0", "0", "0", "", "/t/", "/p", "0", "0", "1",
                                          "", "", "/t/", "2", "/in", "/in/a.dwg", "0", "1", "0",
                                          " "}));
}

TEST(MapFile, PrototypeAnalysisNamesThePrototype)
{
    const QString path = MapFilePath(testenv::testDir());
    ASSERT_TRUE(WriteMapFile(path, PrototypeAnalysisMap(QStringLiteral("/t/"), QStringLiteral("/p"),
                                                        false, QStringLiteral("/proto/p.dwg"))));
    EXPECT_EQ(fileBytes(path), utf16File({"", "", "0", "0", "0", "", "/t/", "/p", "0", "0", "",
                                          "", "", "/t/", "0", "0", "0", "1", "/proto/p.dwg"}));
}

TEST(MapFile, ReadsBackEachForm)
{
    const QString path = MapFilePath(testenv::testDir());
    const MapFile forms[] = {
        twoDrawingConversion(),
        AnalysisMap(QStringLiteral("/t"), QStringLiteral("/p"), true, std::nullopt,
                    {QStringLiteral("/in"), QStringLiteral(" blanks kept ")}),
        PrototypeAnalysisMap(QStringLiteral("/t/"), QStringLiteral("/p"), false,
                             QStringLiteral("/proto/Plan ä.dwg")),
    };
    for (const MapFile& map : forms) {
        ASSERT_TRUE(WriteMapFile(path, map));
        QString error;
        const std::optional<MapFile> read = ReadMapFile(path, &error);
        ASSERT_TRUE(read) << error.toStdString();
        expectSame(*read, map);
    }
}

TEST(MapFile, RefusesAValueWithALineBreak)
{
    const QString path = MapFilePath(testenv::testDir());
    MapFile map = twoDrawingConversion();
    map.inputs[1] = QStringLiteral("/in/b\n.dxf");
    QString error;
    EXPECT_FALSE(WriteMapFile(path, map, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(MapFile, UnwritableFolderLeavesNoFile)
{
    EXPECT_FALSE(WriteMapFile(testenv::testDir() + "/missing/trmx2019.map", twoDrawingConversion()));
}

TEST(MapFile, MalformedFilesGiveAReason)
{
    const QStringList head = {"/l", "/o", "1", "2000", "14", "/out/", "/t/", "/p", "0", "0", "1",
                              "/t/s.lst", "/t/s.map", "/t/"};
    const struct {
        const char* name;
        QStringList lines;
        const char* reason;
    } cases[] = {
        {"cut short", head.mid(0, 5), "ends before field 6"},
        {"count beyond the file", head + QStringList{"9", "/in/a.dwg", "0", "0", "0", " "}, "field 15"},
        {"count not a number", head + QStringList{"two", "0", "0", "0", " "}, "field 15"},
        {"negative count", head + QStringList{"-1", "0", "0", "0", " "}, "field 15"},
        {"kind not a number", QStringList{"/l", "/o", "x"} + head.mid(3) + QStringList{"0", "0", "0", "0", " "}, "field 3"},
        {"outputs not paired", head + QStringList{"1", "/in/a.dwg", "0", "0", "0", " "}, "1 inputs but 0 outputs"},
        {"both forms", head + QStringList{"0", "0", "1", "1", " "}, "both set"},
        {"bad switch", head + QStringList{"0", "0", "yes", "0", " "}, "field 17"},
    };
    const QString path = testenv::testDir() + "/bad.map";
    for (const auto& c : cases) {
        writeUtf16File(path, c.lines);
        QString error;
        EXPECT_FALSE(ReadMapFile(path, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1StringView(c.reason))) << c.name << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(ReadMapFile(testenv::testDir() + "/none.map", &error));
    EXPECT_TRUE(error.contains(u"cannot be opened"));
}
