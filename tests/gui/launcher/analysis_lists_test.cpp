// The loader of new analysis lists: a real analysis run through the start module, and the
// forms the loader gives single result lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "launcher/analysis_lists.h"
#include "startmodule/map_file.h"
#include "launcher/start_module_call.h"
#include "launcher_test_support.h"
#include "test_env.h"

namespace {

// Checks how LoadNewAnalysisLists turns the "mar.N" result files of an analysis into the lists of
// an AnalysisListSet and the program-wide tables. The first test gets those files from a real run
// of the start module, the others write them by hand. They work in the temp folder made here, and
// the loader acts only while the marker file lies beside the results. Since the g_ tables outlive
// a single load, the tests put known values into them, or compare them with the lists just loaded.
QString tempFolder()
{
    const QString folder = testenv::testDir() + QStringLiteral("/temp/");
    QDir().mkpath(folder);
    return folder;
}

// The marker holds no lines of its own. A test that writes result files by hand needs it, as the
// loader otherwise returns false and leaves the lists alone.
void writeMarker(const QString& folder) { launchertest::writeUtf16File(folder + "mar.AreNewAnalizeData", {}); }

}  // namespace

TEST(AnalysisLists, ARealAnalysisRunIsTakenOnceAndTheMarkerDeleted)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString temp = tempFolder();
    const QString map = launcher::MapFilePath(temp);
    ASSERT_TRUE(launcher::WriteMapFile(
        map, launcher::AnalysisMap(temp, testenv::binDir(), false, true, {drawings + "/sample_AC1015_ascii.dxf"})));
    ASSERT_TRUE(launcher::CallStartModule(map, true).success);
    ASSERT_TRUE(QFile::exists(temp + "mar.AreNewAnalizeData"));

    AnalysisListSet lists;
    // Filled beforehand, so that the empty list checked further down proves the loader cleared it.
    lists[m_arrAnaMar4] = {"from elsewhere"};
    ASSERT_TRUE(launcher::LoadNewAnalysisLists(temp, lists));
    EXPECT_FALSE(QFile::exists(temp + "mar.AreNewAnalizeData"));

    const QStringList& layers = lists[m_arrAnaLayerDef];
    ASSERT_FALSE(layers.isEmpty());
    EXPECT_TRUE(layers.contains("0"));
    // A layer takes five lines in the records list, and its name is the first of them. The
    // definition list keeps the names alone, so its size is a fifth of the records.
    EXPECT_EQ(lists[m_arrAnaLayerDefRecords].size(), layers.size() * 5);
    EXPECT_EQ(lists[m_arrAnaLayerDefRecords].first(), layers.first());
    EXPECT_EQ(g_arrAnaLayerDef, layers);
    EXPECT_FALSE(lists[m_arrAnaLayerUsed].isEmpty());
    EXPECT_EQ(g_arrAnaLayerUsed, lists[m_arrAnaLayerUsed]);
    EXPECT_FALSE(lists[m_arrAnaLtypeDef].isEmpty());
    EXPECT_FALSE(lists[m_arrAnaStyleDef].isEmpty());
    EXPECT_FALSE(lists[m_arrAnaEntityUsed].isEmpty());
    // Every used colour is a number whose flag is set.
    ASSERT_FALSE(lists[m_arrAnaColorUsed].isEmpty());
    for (const QString& colour : lists[m_arrAnaColorUsed]) {
        bool ok = false;
        const int n = colour.toInt(&ok);
        // toInt gives 0 for text that is no number, so the test stops here before 0 could be taken
        // for a colour and used as an index.
        ASSERT_TRUE(ok) << colour.toStdString();
        EXPECT_EQ(g_bAnaColorUsed[size_t(n)], 1) << n;
    }
    // No "mar.4" is written by the analysis: its list is emptied.
    EXPECT_TRUE(lists[m_arrAnaMar4].isEmpty());

    // The marker is consumed: a second loader changes nothing, though the lists are still there.
    AnalysisListSet later;
    later[m_arrAnaLayerDef] = {"kept"};
    EXPECT_FALSE(launcher::LoadNewAnalysisLists(temp, later));
    EXPECT_EQ(later[m_arrAnaLayerDef], QStringList{"kept"});
}

TEST(AnalysisLists, WithoutTheMarkerNothingChanges)
{
    const QString temp = tempFolder();
    // A complete layer record lies ready, so only the absent marker can be why nothing is loaded.
    launchertest::writeUtf16File(temp + "mar.1", {"A", "0", "7", "CONTINUOUS", "0.25"});
    AnalysisListSet lists;
    lists[m_arrAnaLayerDef] = {"old"};
    // The program-wide table is set as well: a refused load must leave both it and the caller's
    // lists as they were.
    g_arrAnaLayerDef = {"old global"};
    EXPECT_FALSE(launcher::LoadNewAnalysisLists(temp, lists));
    EXPECT_EQ(lists[m_arrAnaLayerDef], QStringList{"old"});
    EXPECT_EQ(g_arrAnaLayerDef, QStringList{"old global"});
}

TEST(AnalysisLists, RecordsAndLineFormsOfTheResultLists)
{
    const QString temp = tempFolder();
    writeMarker(temp);
    launchertest::writeUtf16File(temp + "mar.1", {"A", "0", "7", "CONTINUOUS", "0.25", "B", "1", "-3", "DASHED", "-1.00"});
    // Padded numbers are trimmed, and "abc" becomes an empty entry instead of being dropped, so
    // the list keeps four entries. 257 stays in the list but sets no flag.
    launchertest::writeUtf16File(temp + "mar.6", {"  7", "257", "abc", " 256"});
    // Only the exact texts "-1.00", "-2.00" and "-3.00" keep their sign and get a word added.
    // Other values lose the minus: "-0.25" becomes "0.25", and "-1.0", with one decimal, becomes
    // "1.0".
    launchertest::writeUtf16File(temp + "mar.20", {"-1.00", "0.25", "-0.25", "-2.00", "-3.00", "-1.0"});
    launchertest::writeUtf16File(temp + "mar.3", {"Standard", "txt.shx", "", "ISO", "isocp.shx", ""});
    const QString u252 = QString(QChar(252));
    const QString euro = QString(QChar(8364));
    // Records of four lines, led by the character. 252 and 8364 go into the code list, the latter
    // cut to three digits as "($836)", while the plain "A" goes into the list of used characters.
    launchertest::writeUtf16File(temp + "mar.14", {u252, "    1    2x", "", "", euro, "", "", "", "A", "", "", ""});
    launchertest::writeUtf16File(temp + "mar.16", {"\\P", "", "", ""});
    // "mar.15" and "mar.16" end in the same list, the entry of "mar.16" first. One blank at the
    // end is dropped: "%%c " gives "(%%c)", and "%%d  " with two blanks gives "(%%d )".
    launchertest::writeUtf16File(temp + "mar.15", {"%%c ", "", "", "", "%%d  ", "", "", ""});
    launchertest::writeUtf16File(temp + "mar.5", {"B1", "B2", "B3"});
    // All flags start set, so the loop below also sees whether flags of unused colours are
    // cleared.
    g_bAnaColorUsed.fill(1);

    AnalysisListSet lists;
    lists[m_arrAnaEntityCounter] = {"emptied"};
    ASSERT_TRUE(launcher::LoadNewAnalysisLists(temp, lists));
    EXPECT_EQ(lists[m_arrAnaLayerDef], (QStringList{"A", "B"}));
    EXPECT_EQ(lists[m_arrAnaLayerDefRecords].size(), 10);
    EXPECT_EQ(g_arrAnaLayerDef, (QStringList{"A", "B"}));
    EXPECT_EQ(lists[m_arrAnaColorUsed], (QStringList{"7", "257", "", "256"}));
    // Goes through the whole table: only 7 and 256 may be set, neither 0 for the unreadable "abc"
    // nor a slot for 257.
    for (size_t n = 0; n < g_bAnaColorUsed.size(); ++n)
        EXPECT_EQ(g_bAnaColorUsed[n], n == 7 || n == 256 ? 1 : 0) << n;
    EXPECT_EQ(lists[m_arrAnaWeightUsed], (QStringList{"-1.00 (VONLAYER)", "0.25", "0.25", "-2.00 (VONBLOCK)",
                                                      "-3.00 (DEFAULT)", "1.0"}));
    EXPECT_EQ(lists[m_arrAnaStyleDef], (QStringList{"Standard", "ISO"}));
    EXPECT_EQ(lists[m_arrAnaCharCodes], (QStringList{"($252)", "($836)"}));
    EXPECT_EQ(lists[m_arrAnaCharUsed], QStringList{"A"});
    EXPECT_EQ(lists[m_arrAnaAcadUsed], (QStringList{"(\\P)", "(%%c)", "(%%d )"}));
    EXPECT_EQ(lists[m_arrAnaBlocksDef], (QStringList{"B1", "B2", "B3"}));
    EXPECT_TRUE(lists[m_arrAnaEntityCounter].isEmpty());
    EXPECT_TRUE(lists[m_arrAnaMar4].isEmpty());
    // A list whose file is missing is emptied; the program-wide table of a missing file is kept.
    EXPECT_TRUE(lists[m_arrAnaLayerUsed].isEmpty());
}
