// A conversion pass in simplifier mode through the real start module and library: every layout of
// a drawing converted into a drawing of its own, the lists the pass leaves for the viewer starter,
// and the inputs left as they were.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ezdxf_check.h"
#include "launcher/conversion_pass.h"
#include "launcher/run_state.h"
#include "launcher/viewer_files.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "launcher_test_support.h"
#include "test_env.h"

namespace {

QByteArray sha256(const QString& path)
{
    return QCryptographicHash::hash(launchertest::fileBytes(path), QCryptographicHash::Sha256);
}

}  // namespace

TEST(SimplifierPass, EachLayoutBecomesADrawingAndTheViewerStarterOffersThem)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    const QString dir = testenv::testDir();
    const QString in = dir + "/in/", out = dir + "/out", temp = dir + "/temp/";
    for (const QString& folder : {in, out, temp})
        QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(testenv::sourceDir() + "/tests/kit/ops/data/layouts.dxf", in + "sheets.dxf"));
    ASSERT_TRUE(QFile::copy(drawings + "/sample_AC1009_ascii.dxf", in + "r12.dxf"));
    const QByteArray sheets = sha256(in + "sheets.dxf"), r12 = sha256(in + "r12.dxf");
    g_szProgramFolder = testenv::binDir();
    g_strTempFolder = temp;

    SConversionSettings settings;
    settings.m_arrLBK22_SSELECT = {in.chopped(1)};
    settings.m_strEBK22_D = out;
    settings.m_strEBK25_3 = temp;
    settings.m_bTGK57_6 = true;
    settings::ProgramOptions options;
    options.g_bDWG = false;
    options.g_b2000_2002 = true;
    launcher::PassContext context{settings, options, settings::SettingsOwner::Document, testenv::binDir(), true, true};
    const launcher::RunResult run = launcher::RunConversionPasses(context, true, {});

    EXPECT_TRUE(launcher::runState().SimplifierMode);
    EXPECT_EQ(launcher::runState().LastTargetKind, 0);
    // The R12 sample's paper space holds viewports only, with no view a top view can be made of.
    ASSERT_EQ(run.drawings.size(), 2u);
    for (const launcher::DrawingResult& d : run.drawings) {
        SCOPED_TRACE(d.input.toStdString());
        EXPECT_EQ(d.converted, d.input.endsWith("sheets.dxf"));
        if (!d.converted)
            EXPECT_EQ(d.reason, QString::fromUtf8("Kein Layout der Zeichnung zeigt etwas."));
    }
    const QStringList outputs = {out + "/sheets-Plan.dxf", out + "/sheets-Detail 1.dxf"};
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), (QStringList{"sheets-Detail 1.dxf", "sheets-Plan.dxf"}));
    EXPECT_EQ(testenv::ezdxfFailures(outputs), QStringList());

    // The lists of the run reach the temp folder; the viewer starter offers the saved drawings.
    EXPECT_EQ(platform::readTextLines(temp + "dwgsimplifirerout.map"), outputs);
    const QStringList temps = platform::readTextLines(temp + "dwgsimplifirer.map");
    ASSERT_EQ(temps.size(), 2);
    EXPECT_EQ(QFileInfo(temps[0]).fileName(), "sheets-Plan-norvane-temp2.dxf");
    launcher::ViewerFiles viewer(launcher::kViewerChosen, settings.m_arrLBK22_SSELECT, out, {2, "/none", {}});
    EXPECT_EQ(viewer.CollectViewerFiles(), outputs);

    EXPECT_EQ(sha256(in + "sheets.dxf"), sheets);
    EXPECT_EQ(sha256(in + "r12.dxf"), r12);
}
