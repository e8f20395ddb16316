// The document's conversion run with a recording stand-in for the start module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/document.h"
#include "app/gui_helpers.h"
#include "app/startup_values.h"
#include "app_test_support.h"
#include "launcher/run_state.h"
#include "platform/textfile.h"
#include "test_env.h"

namespace {

class DocumentRun : public testing::Test {
protected:
    void SetUp() override
    {
        doc = apptest::bareDocument();
        doc->OnNewDocument();
        doc->m_startModule = module.function();
        in = testenv::testDir() + "/in/";
        out = testenv::testDir() + "/out";
        QDir().mkpath(out);
        doc->m_settings.m_strEBK22_D = out;
    }
    QStringList texts() const { return testenv::recorder().texts(); }

    std::unique_ptr<CMavrin01Doc> doc;
    apptest::RecordingModule module;
    QString in;
    QString out;
};

TEST_F(DocumentRun, ConvertsTheDrawingsOfAChosenFolder)
{
    apptest::writeFile(in + "a.dxf", "A");
    apptest::writeFile(in + "B.DWG", "B");
    apptest::writeFile(in + "notes.txt", "T");
    apptest::writeFile(in + "sub/c.dxf", "C");
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1)};
    EXPECT_TRUE(doc->OnStartConversion());
    ASSERT_EQ(module.calls.size(), 1u);
    QStringList inputs = module.calls[0].inputs;
    inputs.sort();
    EXPECT_EQ(inputs, (QStringList{in + "B.DWG", in + "a.dxf"}));
    EXPECT_EQ(apptest::readFile(out + "/B.DWG"), "B");
    EXPECT_EQ(apptest::readFile(out + "/a.dxf"), "A");
    EXPECT_EQ(launcher::runState().LastRunInputs.size(), 2);
    EXPECT_EQ(launcher::runState().LastOutputFolder, out);
    // The work files of the pass stay in the temp folder (start.xwi and script.xwi need the
    // templates of a program folder, which this document has not).
    const QString temp = GetTempFolder();
    for (const char* name : {"dateien.xwi", "dateien.xwo", "rv-temp.opt", "trmx2019.map"})
        EXPECT_TRUE(QFileInfo::exists(temp + name)) << name;
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("DWG-, DXF-Konvertierung wurde erfolgreich durchgeführt.\n"
                                                     "Konvertierte Datei wurde im Verzeichnis:\n") +
                                   out + "\nabgespeichert."});
}

TEST_F(DocumentRun, PassesOfAThousand)
{
    for (int count : {1000, 1001}) {
        module.calls.clear();
        QStringList chosen;
        for (int i = 0; i < count; ++i)
            chosen << in + QString::number(i) + ".dxf";
        doc->m_settings.m_arrLBK22_SSELECT = chosen;
        module.writeOutputs = false;
        doc->OnStartConversion();
        if (count == 1000) {
            ASSERT_EQ(module.calls.size(), 1u);
            EXPECT_EQ(module.calls[0].inputs.size(), 1000);
        } else {
            ASSERT_EQ(module.calls.size(), 2u);
            EXPECT_EQ(module.calls[0].inputs.size(), 1000);
            EXPECT_EQ(module.calls[1].inputs, QStringList{in + "1000.dxf"});
        }
    }
}

TEST_F(DocumentRun, FailedDrawingGivesNoSuccessMessage)
{
    apptest::writeFile(in + "good.dxf");
    apptest::writeFile(in + "bad.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "good.dxf", in + "bad.dxf"};
    module.failNames = {"bad.dxf"};
    EXPECT_FALSE(doc->OnStartConversion());
    ASSERT_EQ(texts().size(), 1);
    EXPECT_FALSE(texts()[0].contains("erfolgreich"));
    EXPECT_TRUE(texts()[0].contains(in + "bad.dxf"));
}

TEST_F(DocumentRun, NothingChosenAndFolderChecks)
{
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Keine DWG- bzw. DXF-Dateien gewählt!")});
    testenv::recorder().clear();

    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    doc->m_settings.m_strEBK22_D = GetTempFolder().chopped(1);
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Temporaerer Verzeichnis und Zielverzeichnis müßen verschieden sein!")});
    testenv::recorder().clear();

    doc->m_settings.m_strEBK22_D = " ";
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{"Kein Zielverzeichnis angegeben!"});
    testenv::recorder().clear();

    doc->m_settings.m_strEBK22_D = out;
    doc->m_settings.m_arrLBK22_SSELECT = {GetTempFolder() + "a.dxf"};
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Es dürfen keine Dateien aus dem temporären Verzeichnis konvertiert werden!")});
    EXPECT_TRUE(module.calls.empty());
}

struct CancelCase {
    const char* line;
    bool cancelled;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class CancelMarker : public DocumentRun, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelMarker, OnlyExactlyCancelCounts)
{
    apptest::writeFile(in + "a.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    module.cancelLine = QString::fromLatin1(GetParam().line);
    EXPECT_FALSE(doc->OnStartConversion() && GetParam().cancelled);
    const bool successShown = !texts().isEmpty() && texts()[0].contains("erfolgreich");
    EXPECT_EQ(successShown, !GetParam().cancelled);
}

INSTANTIATE_TEST_SUITE_P(Spellings, CancelMarker,
                         testing::Values(CancelCase{"cancel", true}, CancelCase{"Cancel", false},
                                         CancelCase{"cancel ", false}, CancelCase{"", false}));

TEST_F(DocumentRun, StaleCancelMarkerOfAnEarlierRunIsCleared)
{
    apptest::writeFile(in + "a.dxf");
    platform::writeTextLines(GetTempFolder() + "norvane-2019-cancel.tmp", {"cancel"});
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    EXPECT_TRUE(doc->OnStartConversion());
}

TEST_F(DocumentRun, FlagDDeletesOnlyConvertedInputs)
{
    apptest::writeFile(in + "good.dxf");
    apptest::writeFile(in + "bad.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1)};
    module.failNames = {"bad.dxf"};
    startupValues().flagD = true;
    startupValues().flagR = true;  // D holds over R
    doc->OnStartConversion();
    EXPECT_FALSE(QFileInfo::exists(in + "good.dxf"));
    EXPECT_FALSE(QFileInfo::exists(in + "good.dx_"));
    EXPECT_TRUE(QFileInfo::exists(in + "bad.dxf"));
}

TEST_F(DocumentRun, FlagRKeepsACopyAndNeverOverwrites)
{
    apptest::writeFile(in + "a.dwg", "new");
    apptest::writeFile(in + "b.dwg", "B");
    apptest::writeFile(in + "b.dw_", "older copy");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dwg", in + "b.dwg"};
    startupValues().flagR = true;
    doc->OnStartConversion();
    EXPECT_FALSE(QFileInfo::exists(in + "a.dwg"));
    EXPECT_EQ(apptest::readFile(in + "a.dw_"), "new");
    EXPECT_EQ(apptest::readFile(in + "b.dw_"), "older copy");
    EXPECT_EQ(apptest::readFile(in + "b.dwg"), "B");
}

TEST_F(DocumentRun, ViewerAfterAOneFilePass)
{
    apptest::writeFile(in + "a.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    doc->m_settings.m_bTGK25_2 = true;
    startupValues().viewerChoice = 3;
    startupValues().gradexViewerProgram = "  ";
    doc->OnStartConversion();
    EXPECT_TRUE(texts().contains("Viewer konnte nicht gefunden werden. Siehe Konfiguration!"));

    testenv::recorder().clear();
    doc->m_settings.m_bTGK57_6 = true;
    doc->OnStartConversion();
    EXPECT_TRUE(texts().contains(QString::fromUtf8("Bei Zerlegung einer Zeichnung in Layouts wird der Viewer nicht "
                                                   "automatisch gestartet!")));
}

TEST_F(DocumentRun, AnalysisWritesItsMapCallsAndDeletesIt)
{
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1), in + "a.dwg"};
    startupValues().batch = true;
    doc->OnStartAnalysis();
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_TRUE(module.calls[0].analysis);
    EXPECT_EQ(module.calls[0].inputs, doc->m_settings.m_arrLBK22_SSELECT);
    EXPECT_FALSE(QFileInfo::exists(module.calls[0].mapPath));
}

}  // namespace
