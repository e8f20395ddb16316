// The analysis start: the map and the library's work files in a folder of the analysis's own,
// the results copied into the temp folder afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "launcher/analysis_start.h"
#include "launcher/run_folder.h"
#include "launcher/start_module_call.h"
#include "startmodule/map_file.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "launcher_test_support.h"
#include "test_env.h"

namespace {

struct AnalysisStartTest : testing::Test {
    QString temp = testenv::testDir() + QStringLiteral("/temp/");
    SConversionSettings settings;
    settings::ProgramOptions options;
    void SetUp() override
    {
        QDir(temp).removeRecursively();
        QDir().mkpath(temp);
        g_strTempFolder = temp;
    }
};

}  // namespace

TEST_F(AnalysisStartTest, TheMapLiesInTheRunsOwnFolderAndTheResultsReachTheTempFolder)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    // A file of another run in the temp folder itself is neither read nor changed.
    launchertest::writeUtf16File(temp + "trmx2019.map", {"another run's map"});
    const QByteArray otherMap = launchertest::fileBytes(temp + "trmx2019.map");

    launcher::PassContext context{settings, options};
    context.programFolder = testenv::binDir();
    context.batch = true;
    QString mapSeen, workSeen;
    context.module = [&](const QString& mapPath, bool batch) {
        mapSeen = mapPath;
        const auto map = launcher::ReadMapFile(mapPath);
        workSeen = map ? map->tempFolder : QString();
        return launcher::CallStartModule(mapPath, batch);
    };
    ASSERT_TRUE(launcher::StartAnalysis(context, {drawings + "/sample_AC1015_ascii.dxf"}, true));

    const QString runFolder = QFileInfo(mapSeen).absolutePath() + u'/';
    const QString runName = QDir(runFolder).dirName();
    EXPECT_TRUE(runName.startsWith(QString::fromUtf16(launcher::kRunFolderPrefix))) << mapSeen.toStdString();
    EXPECT_EQ(runFolder, temp + runName + u'/');
    EXPECT_EQ(workSeen, runFolder);
    EXPECT_FALSE(QFileInfo::exists(mapSeen));
    // The results are where the tools and table sheets look for them.
    EXPECT_TRUE(QFileInfo::exists(temp + "mar.AreNewAnalizeData"));
    EXPECT_EQ(launchertest::fileBytes(temp + "trmx2019.map"), otherMap);
}
