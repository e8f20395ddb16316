/*
 * Checks the document's state around a conversion: its defaults, the configuration file its
 * constructor writes, what the resets and a new document clear, and how a batch input replaces the
 * selection. Tests of the settings start from apptest::bareDocument() and read m_settings
 * directly. Tests of the configuration file set the program folder first and then construct the
 * document themselves, since the file is written during construction. The temp folder is shared
 * state, so files are put there before the call that is meant to remove or keep them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "helpers/startup_values.h"
#include "app_test_support.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// Many numbers are held as text, so their spelling counts: "0.0" and "0" are different defaults.
// m_dEBK100_1 is a real double and is compared with a tolerance.
TEST(Document, ConstructionGivesTheBuiltInDefaults)
{
    auto doc = apptest::bareDocument();
    const SConversionSettings& s = doc->m_settings;
    EXPECT_EQ(doc->SettingsName, "alles");
    EXPECT_EQ(s.m_nRDK20_S, 1);
    EXPECT_EQ(s.m_nRDK20_D, 1);
    EXPECT_EQ(s.m_strTXK22_SSIZE, "0");
    EXPECT_FALSE(s.m_bTGK25_3);
    EXPECT_EQ(s.m_nRDK25, 1);
    EXPECT_EQ(s.m_nRDK27, 0);
    EXPECT_EQ(s.m_strEBK27_2, "10");
    EXPECT_EQ(s.m_nRDK28_1, 3);
    EXPECT_EQ(s.m_strEBK28_1, "5");
    EXPECT_EQ(s.m_strEBK33_6, "0.0");
    EXPECT_EQ(s.m_strPCK35_2, "0");
    EXPECT_EQ(s.m_nRDK61_1, 2);
    EXPECT_EQ(s.m_nRDK61_4, 1);
    EXPECT_EQ(s.m_strTXK61_1, "ACAD");
    EXPECT_EQ(s.m_strEBK64_2, "0.1");
    EXPECT_EQ(s.m_strTXK73_PLIKNAME, "no name");
    EXPECT_EQ(s.m_strEBK73_DIFSCALA, "1");
    EXPECT_EQ(s.m_strEBK97_1, "0.00001");
    EXPECT_DOUBLE_EQ(s.m_dEBK100_1, 0.00001);
    EXPECT_EQ(s.m_iTGK100_1, 0);
    EXPECT_FALSE(s.m_bTGK57_6);
    EXPECT_EQ(doc->AnalysisTimeText, "0.00");
}

TEST(Document, ConstructionWritesTheConfigurationFileFromItsTemplate)
{
    // Must come before the constructor, which needs the program folder to find the template.
    apptest::setFolders(testenv::binDir());
    const QString config = GetTempFolder() + "norvane-2019.cfg";
    // Without this the later check could pass on a file that was there already.
    ASSERT_FALSE(QFileInfo::exists(config));
    CMavrin01Doc doc;
    EXPECT_TRUE(QFileInfo::exists(config));
}

TEST(Document, ResetsKeepTheSelectionAndTheProgramNames)
{
    auto doc = apptest::bareDocument();
    SConversionSettings& s = doc->m_settings;
    s.m_arrLBK22_SSELECT = {"/in/a.dwg"};
    s.m_strTXK22_S = "/in/";
    s.m_strTXK22_SSIZE = "5000";
    s.m_strLB1K20_SOURCE = "Quelle";
    s.m_strEBK22_D = "/out";
    s.m_arrLBK71_Old = {"a"};
    s.m_arrLBK71_New = {"b"};
    s.m_strTXK71_PLIKNAME = "table";
    // Two neighbouring lists with opposite fates: the records survive the resets, the list after
    // them is emptied.
    doc->AnalysisLists[m_arrAnaLayerDefRecords] = {"kept"};
    doc->AnalysisLists[m_arrAnaLayerDef] = {"gone"};
    // Both resets run before anything is checked, so the expectations describe their joint effect
    // and not which of them clears a value.
    doc->ResetLists();
    doc->ResetManipulations();
    EXPECT_EQ(s.m_arrLBK22_SSELECT, QStringList{"/in/a.dwg"});
    EXPECT_EQ(s.m_strTXK22_S, "/in/");
    EXPECT_EQ(s.m_strLB1K20_SOURCE, "Quelle");
    // The size goes back to "0" although the selection it belongs to is kept.
    EXPECT_EQ(s.m_strTXK22_SSIZE, "0");
    EXPECT_EQ(s.m_strEBK22_D, "");
    EXPECT_TRUE(s.m_arrLBK71_Old.isEmpty());
    EXPECT_EQ(s.m_strTXK71_PLIKNAME, "no name");
    EXPECT_EQ(doc->AnalysisLists[m_arrAnaLayerDefRecords], QStringList{"kept"});
    EXPECT_TRUE(doc->AnalysisLists[m_arrAnaLayerDef].isEmpty());
}

TEST(Document, NewDocumentCleansTheTempFolderByMasks)
{
    auto doc = apptest::bareDocument();
    // An empty setting makes the new document fill in the temp folder, as checked below.
    doc->m_settings.m_strEBK25_3.clear();
    const QString temp = GetTempFolder();
    // Numbered extensions are removed from 1 to 50 inclusive; x.0 and x.51 lie just outside that
    // range and keep.opt matches no mask.
    for (const char* name : {"x.1", "x.50", "y.dxf", "dateien.xwi", "z.AreNewAnalizeData", "x.0", "x.51", "keep.opt"})
        apptest::writeFile(temp + name);
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->Title, "Tolbrek");
    EXPECT_EQ(doc->m_settings.m_strEBK25_3, temp);
    for (const char* gone : {"x.1", "x.50", "y.dxf", "dateien.xwi", "z.AreNewAnalizeData"})
        EXPECT_FALSE(QFileInfo::exists(temp + gone)) << gone;
    for (const char* kept : {"x.0", "x.51", "keep.opt"})
        EXPECT_TRUE(QFileInfo::exists(temp + kept)) << kept;
}

TEST(Document, NewDocumentNeverCleansAFolderThatIsNotTheProgramsOwn)
{
    // A temp-folder setting may name any folder; drawings there must survive.
    auto doc = apptest::bareDocument();
    const QString foreign = testenv::testDir() + "/drawings/";
    // The same extension as y.dxf above, which is deleted in the program's own temp folder.
    apptest::writeFile(foreign + "plan.dxf");
    doc->m_settings.m_strEBK25_3 = foreign;
    doc->OnNewDocument();
    EXPECT_TRUE(QFileInfo::exists(foreign + "plan.dxf"));
}

TEST(Document, BatchInputBecomesTheWholeSelection)
{
    auto doc = apptest::bareDocument();
    const QString path = testenv::testDir() + "/in/plan.dwg";
    apptest::writeFile(path, QByteArray(1234, 'x'));
    // Two older entries show that the batch input replaces the selection instead of joining it.
    doc->m_settings.m_arrLBK22_SSELECT = {"/old.dwg", "/older.dwg"};
    doc->SetBatchInput(path);
    EXPECT_EQ(doc->m_settings.m_arrLBK22_SSELECT, QStringList{path});
    EXPECT_EQ(doc->m_settings.m_strTXK22_SSIZE, "1234");
    EXPECT_EQ(doc->m_settings.m_strTXK22_S, testenv::testDir() + "/in/");
    // A name without a folder, and no such file: the size falls back to "0" and the folder to
    // empty, so nothing of the previous input is left.
    doc->SetBatchInput("plan.dwg");
    EXPECT_EQ(doc->m_settings.m_strTXK22_SSIZE, "0");
    EXPECT_EQ(doc->m_settings.m_strTXK22_S, "");
}

TEST(Document, SelectionLabelShortensLongPaths)
{
    // 50 characters are the longest path shown whole. The second path has 1 + 45 + 5 = 51, and its
    // label is 4 characters of prefix plus the last 40, so 44.
    const QString fifty = "/" + QString(49, 'a');
    EXPECT_EQ(SelectionLabelOf(fifty), fifty);
    const QString fiftyOne = "/" + QString(45, 'a') + "b.dwg";
    EXPECT_EQ(SelectionLabelOf(fiftyOne), "\\..." + fiftyOne.right(40));
}

}  // namespace

namespace {

// On a fresh home the first document writes the configuration file from its template; the
// hidden suppress-messages switch must come out off there, or every later start would end its
// passes without a word.
TEST(Document, FreshConfigurationFileKeepsTheMessagesOn)
{
    apptest::setFolders(testenv::binDir());
    const QString config = settings::ConfigurationFilePath();
    // Forces the constructor to write the file anew from the template.
    QFile::remove(config);
    CMavrin01Doc doc;
    ASSERT_TRUE(QFileInfo::exists(config));
    const QStringList lines = platform::readTextLines(config);
    const qsizetype key = lines.indexOf("[IDC_TGK25_3]");
    ASSERT_GE(key, 0);
    EXPECT_EQ(lines.value(key + 1), "0");
    // Starts from off, so the last check fails if reading the file turns the switch on.
    startupValues().suppressMessages = false;
    ReadStartupConfig();
    EXPECT_FALSE(startupValues().suppressMessages);
}

}  // namespace
