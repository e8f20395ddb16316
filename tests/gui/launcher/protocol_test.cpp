// The protocol files of the last pass and the start of the protocol viewer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "launcher/protocol_files.h"
#include "launcher_test_support.h"
#include "test_env.h"

TEST(ProtocolFiles, PathsAndTheEmptyProtocol)
{
    EXPECT_EQ(launcher::ConversionProtocolPath("/tmp/t/"), QStringLiteral("/tmp/t/report.trmx"));
    EXPECT_EQ(launcher::ConversionProtocolPath("/tmp/t"), QStringLiteral("/tmp/t/report.trmx"));
    // A separator is added even to an empty folder, which puts the path at the root.
    EXPECT_EQ(launcher::ConversionProtocolPath(""), QStringLiteral("/report.trmx"));
    // The drawing gives only its base name; its folder and ending are dropped.
    EXPECT_EQ(launcher::CorrectionProtocolPath("/out", "/in/plan.dxf"), QStringLiteral("/out/plan-Korrekturprotokoll.txt"));

    const QString report = testenv::testDir() + "/report.trmx";
    EXPECT_FALSE(launcher::IsEmptyProtocol(report));  // missing: the viewer is started all the same
    launchertest::writeUtf16File(report, {});
    EXPECT_TRUE(launcher::IsEmptyProtocol(report));
    launchertest::writeUtf16File(report, {"Zeile"});
    EXPECT_FALSE(launcher::IsEmptyProtocol(report));
}

TEST(ProtocolFiles, TheViewerStartsOnTheProtocolOrIsReportedMissing)
{
    const QString program = testenv::testDir() + "/Programm";
    QDir().mkpath(program);
    // The program folder is still empty, so the start fails and leaves one message that names the
    // program.
    EXPECT_FALSE(launcher::StartProtocolViewer(program, "/tmp/report.trmx"));
    ASSERT_EQ(testenv::recorder().texts().size(), 1);
    EXPECT_TRUE(testenv::recorder().texts()[0].contains("NorvaneEdit"));

    const QString viewer = launchertest::makeRecordingProgram(program, "NorvaneEdit");
    // The trailing separator here and its absence in the call above are both accepted.
    ASSERT_TRUE(launcher::StartProtocolViewer(program + "/", "/tmp/mein report.trmx"));
    bool ran = false;
    // The script writes one line for each argument, so a path split at its blank would show up as
    // two entries.
    EXPECT_EQ(launchertest::recordedArguments(viewer, &ran), QStringList{"/tmp/mein report.trmx"});
}
