// The prototype results reader, the supplied prototype list and a prototype analysis through
// the real start module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "startmodule/map_file.h"
#include "launcher/prototype_analysis.h"
#include "launcher_test_support.h"
#include "test_env.h"

namespace {

// The result ends in a separator, so the callers append file names directly.
QString folder(const QString& name)
{
    const QString path = testenv::testDir() + u'/' + name + u'/';
    QDir().mkpath(path);
    return path;
}

}  // namespace

TEST(PrototypeResults, NamesAreMergedSortedWithoutDuplicatesAndRecordsExported)
{
    const QString temp = folder("temp");
    // Two layers of one name, names that sort by code units, a record cut after its third line.
    launchertest::writeUtf16File(temp + "mar.41", {"layer1", "0", "7", "CONTINUOUS", "0.25",
                                                   "Layer2", "5", "-3", "DASHED", "-1",
                                                   "Layer10", "1", "2", "CENTER", "0.5",
                                                   "layer1", "4", "1", "CONTINUOUS", "x",
                                                   "Cut", "1", "9"});
    // Counts 0, 2 and -1; the line after a negative count is the next name.
    launchertest::writeUtf16File(temp + "mar.44", {"CONTINUOUS", "0", "DASHED", "2", "0.5", "-0.25",
                                                   "ODD", "-1", "NEXT", "0"});
    launcher::PrototypeLists lists;
    launcher::TakePrototypeResults("/p/proto.dxf", temp, lists);

    // Code units put "Layer10" before "Layer2", because '1' is less than '2', and put the lower
    // case "layer1" after all names with a capital. The name found twice in the file appears once.
    EXPECT_EQ(lists.m_arrProtoLayer, (QStringList{"Cut", "Layer10", "Layer2", "layer1"}));
    // Each record has five fields, so the five records give 25 entries. Unlike the names, they
    // keep the file order and the duplicate layer1.
    EXPECT_EQ(lists.m_arrProtoLayerRecords.size(), 25);
    // Positions 5 to 9 are the second record. Its last field is read as a number and written with
    // two decimals, so "-1" becomes "-1.00".
    EXPECT_EQ(lists.m_arrProtoLayerRecords.mid(5, 5), (QStringList{"Layer2", "5", "-3", "DASHED", "-1.00"}));
    // The text "x" is no number and becomes 0.00 instead of spoiling the record.
    EXPECT_EQ(lists.m_arrProtoLayerRecords.mid(15, 5), (QStringList{"layer1", "4", "1", "CONTINUOUS", "0.00"}));
    // The two lines missing at the end of the file are filled with an empty text and 0.00, so the
    // records stay in steps of five.
    EXPECT_EQ(lists.m_arrProtoLayerRecords.mid(20, 5), (QStringList{"Cut", "1", "9", "", "0.00"}));
    EXPECT_EQ(lists.m_arrProtoLtype, (QStringList{"CONTINUOUS", "DASHED", "NEXT", "ODD"}));
    // The patterns keep the file order while the names above are sorted, so the two lists must not
    // be matched by index. DASHED takes the two values its count announces, written with six
    // decimals.
    EXPECT_EQ(lists.m_arrProtoLtypePattern,
              (QStringList{"CONTINUOUS", "DASHED 0.500000 -0.250000", "ODD", "NEXT"}));
    // Without "mar.43" the styles stay empty while the rest is filled.
    EXPECT_TRUE(lists.m_arrProtoStyle.isEmpty());
    EXPECT_TRUE(lists.m_arrProtoSixth.isEmpty());
}

TEST(PrototypeList, PairsUpToTheFirstEmptyLineAndNothingForAnOddCount)
{
    const QString program = folder("program");
    QDir().mkpath(program + "RV-Text-Files/German");
    const QString list = program + "RV-Text-Files/German/prototype.txt";
    launchertest::writeUtf16File(list, {"Bau", "bau.dxf", "Maschine", "sub/masch.dwg", "", "Ignored", "x.dxf"});
    // Reading stops at the empty line, so the pair after it is not loaded. The paths are built
    // from the program folder and RV-Prototypes.
    const launcher::PrototypeChoices choices = launcher::LoadPrototypeList(program);
    EXPECT_EQ(choices.names, (QStringList{"Bau", "Maschine"}));
    EXPECT_EQ(choices.paths, (QStringList{program + "RV-Prototypes/bau.dxf", program + "RV-Prototypes/sub/masch.dwg"}));
    // Names and paths are both looked up ignoring case. A null result has to be ruled out before
    // it is used.
    ASSERT_NE(choices.pathOf("maschine"), nullptr);
    EXPECT_EQ(*choices.nameOf(program.toUpper() + "RV-PROTOTYPES/BAU.DXF"), QStringLiteral("Bau"));

    // Three lines do not make whole pairs, so even the complete first pair is rejected.
    launchertest::writeUtf16File(list, {"Bau", "bau.dxf", "Maschine"});
    EXPECT_TRUE(launcher::LoadPrototypeList(program).names.isEmpty());
    QFile::remove(list);
    EXPECT_TRUE(launcher::LoadPrototypeList(program).paths.isEmpty());
}

TEST(PrototypeAnalysis, ThroughTheStartModuleFillsThePrototypeLists)
{
    // The missing trailing separator matters: the analysis still has to find its files in the
    // folder, and the map must hold the path exactly as given.
    const QString temp = testenv::testDir() + "/temp ohne Trenner";
    QDir().mkpath(temp);
    // Results of an earlier analysis must not survive into this one.
    launchertest::writeUtf16File(temp + "/mar.43", {"OLD-STYLE"});
    launcher::PrototypeAnalysisRun run;
    run.prototype = testenv::binDir() + "/RV-Prototypes/Norvane-Bauwesen.dxf";
    run.tempFolder = temp;
    run.programFolder = testenv::binDir();
    run.batch = true;
    launcher::PrototypeLists lists;
    // This entry shows that the run empties every list first; nothing fills this one again.
    lists.m_arrProtoSixth = {"emptied"};
    ASSERT_TRUE(launcher::RunPrototypeAnalysisFiles(run, lists));

    EXPECT_TRUE(lists.m_arrProtoLayer.contains("A-WAND"));
    EXPECT_TRUE(lists.m_arrProtoLayer.contains("A-ACHSE"));
    EXPECT_TRUE(lists.m_arrProtoLtype.contains("STRICHPUNKT"));
    EXPECT_TRUE(lists.m_arrProtoStyle.contains("NORM-DIN"));
    EXPECT_FALSE(lists.m_arrProtoStyle.contains("OLD-STYLE"));
    // Integer division drops a remainder, so the two sides are equal only when the size is a
    // multiple of five.
    EXPECT_EQ(lists.m_arrProtoLayerRecords.size(), lists.m_arrProtoLayerRecords.size() / 5 * 5);
    // The name is the first field of its record, so wall + 2 is the third field and wall + 4 the
    // fifth, the one with two decimals.
    const qsizetype wall = lists.m_arrProtoLayerRecords.indexOf("A-WAND");
    ASSERT_GE(wall, 0);
    EXPECT_EQ(lists.m_arrProtoLayerRecords[wall + 2], QStringLiteral("1"));
    EXPECT_EQ(lists.m_arrProtoLayerRecords[wall + 4], QStringLiteral("0.50"));
    EXPECT_TRUE(lists.m_arrProtoSixth.isEmpty());
    // The analysis saves no drawing and leaves no marker of input results.
    EXPECT_TRUE(QDir(temp).entryList({"*.dxf", "*.dwg", "mar.AreNewAnalizeData"}, QDir::Files).isEmpty());

    // The map of the prototype form stays: the temp folder as held (no separator added) in
    // lines 7 and 14, the prototype in line 19.
    const auto map = launcher::ReadMapFile(temp + "/trmx2019.map");
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->form, launcher::MapForm::PrototypeAnalysis);
    EXPECT_EQ(map->tempFolder, temp);
    EXPECT_EQ(map->heldTempFolder, temp);
    EXPECT_EQ(map->prototypeDrawing, run.prototype);
}

TEST(PrototypeAnalysis, AMissingPrototypeLeavesTheListsEmpty)
{
    const QString temp = folder("temp");
    // This leftover result would come back as a layer if the lists were filled despite the failed
    // analysis.
    launchertest::writeUtf16File(temp + "mar.41", {"STALE", "0", "7", "CONTINUOUS", "0.25"});
    launcher::PrototypeAnalysisRun run;
    run.prototype = temp + "fehlt.dxf";
    run.tempFolder = temp;
    run.programFolder = testenv::binDir();
    launcher::PrototypeLists lists;
    // A failed run must also clear what the caller's lists held before, so neither "before" nor
    // "STALE" may remain.
    lists.m_arrProtoLayer = {"before"};
    EXPECT_FALSE(launcher::RunPrototypeAnalysisFiles(run, lists));
    EXPECT_TRUE(lists.m_arrProtoLayer.isEmpty());
    EXPECT_TRUE(lists.m_arrProtoLayerRecords.isEmpty());
}
