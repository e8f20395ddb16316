// The viewer lookup and start (fake viewers record their arguments) and what the viewer starter
// lists and starts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "launcher/run_state.h"
#include "launcher/viewer_files.h"
#include "launcher/viewer_program.h"
#include "launcher_test_support.h"
#include "platform/profile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// Creates the parent folders and replaces an existing file. The path comes back even if the file
// could not be opened, so calls can stand inside expressions. The QFile closes on return, so the
// bytes are written before a viewer or a comparison reads them.
QString makeFile(const QString& path, const QByteArray& bytes = "0\nSECTION\n")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

// Puts line - 1 filler lines before the version mark, so the mark stands on exactly the given
// line, counted from 1: for 100 there are 99 fillers.
QByteArray dxfWithVersionAtLine(int line)
{
    QByteArray bytes;
    for (int i = 1; i < line; ++i)
        bytes += "999\n";
    return bytes + "AC1032\n";
}

// The run state, the program options and the temp folder are globals, so each test starts by
// resetting them. Without this, a SimplifierMode or LastTargetText set by one test would change
// what ViewerFiles lists in the next.
struct ViewerFixture : testing::Test {
    QString dir = testenv::testDir();
    void SetUp() override
    {
        launcher::runState() = launcher::ConversionRunState();
        settings::programOptions() = settings::ProgramOptions();
        // The trailing slash is needed because the tests append file names directly to this
        // string.
        g_strTempFolder = dir + "/temp/";
        QDir().mkpath(g_strTempFolder);
    }
};

}  // namespace

TEST_F(ViewerFixture, AConfiguredViewerStartsWithTheDrawingAsItsArgument)
{
    const QString viewer = launchertest::makeRecordingProgram(dir + "/bin", "librecad");
    // Spaces, quotes and an umlaut in the name show that the path reaches the viewer as one
    // unchanged argument.
    const QString drawing = makeFile(dir + "/Zeichnung mit \"Anführung\".dxf");
    for (int choice : {2, 3}) {
        // Removes the record of the previous round, so that choice 3 cannot pass on the arguments
        // left by choice 2.
        QFile::remove(viewer + ".args");
        // Choice 2 reads the second field and choice 3 the third; the other field stays empty, so
        // a lookup in the wrong field finds nothing.
        launcher::ViewerConfig config{choice, choice == 2 ? viewer : QString(), choice == 3 ? viewer : QString()};
        const launcher::ViewerProgram found = launcher::FindViewerProgram(config);
        EXPECT_EQ(found.program, viewer);
        ASSERT_TRUE(launcher::StartViewerOnFile(found, drawing, "(1)"));
        bool ran = false;
        EXPECT_EQ(launchertest::recordedArguments(viewer, &ran), QStringList{drawing});
        EXPECT_TRUE(ran);
    }
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
}

TEST_F(ViewerFixture, AMissingViewerIsReportedAndNothingStarts)
{
    // Choice 2 with a path at which no program was created. The lookup reports this itself, and
    // the start on the empty result then just returns false.
    const launcher::ViewerProgram missing = launcher::FindViewerProgram({2, dir + "/keiner", QString()});
    EXPECT_TRUE(missing.program.isEmpty());
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Viewer Pfad nichty gefunden. Siehe Maske \"Konfiguration\""});
    EXPECT_FALSE(launcher::StartViewerOnFile(missing, makeFile(dir + "/a.dxf"), "(1)"));

    // Emptied so that the comparison below sees only the message of the second lookup.
    testenv::recorder().clear();
    const launcher::ViewerProgram none = launcher::FindViewerProgram({1, {}, {}}, dir + "/no-launcher");
    EXPECT_TRUE(none.program.isEmpty());
    // The message names the program that was looked for.
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{"Viewer ist nicht angeschlossen. Sehe Maske \"Konfiguration\"\n" + dir + "/no-launcher"});
}

TEST_F(ViewerFixture, TheEditorOfTheFirstKeyLeavesVersion2018DrawingsToTheLauncher)
{
    const QString editor = launchertest::makeRecordingProgram(dir + "/Gradex 2019", "zeze.exe");
    const QString launcherProgram = launchertest::makeRecordingProgram(dir + "/Autodesk", "AcLauncher.exe");
    // The planted folder ends in two spaces, yet the editor is expected at the clean path, so the
    // lookup has to trim the value.
    ASSERT_TRUE(platform::plantForeignValue("SOFTWARE\\Marquell\\Gradex 2019", "PrgrPath", dir + "/Gradex 2019  "));
    const QString early = makeFile(dir + "/early.dxf", dxfWithVersionAtLine(100));
    const QString late = makeFile(dir + "/late.dxf", dxfWithVersionAtLine(101));

    const launcher::ViewerProgram viewer = launcher::FindViewerProgram({1, {}, {}}, launcherProgram);
    EXPECT_EQ(viewer.program, editor);
    EXPECT_TRUE(viewer.fromFirstKey);
    bool ran = false;
    ASSERT_TRUE(launcher::StartViewerOnFile(viewer, early, "(1)"));
    EXPECT_EQ(launchertest::recordedArguments(launcherProgram, &ran), QStringList{early});
    ASSERT_TRUE(launcher::StartViewerOnFile(viewer, late, "(1)"));
    EXPECT_EQ(launchertest::recordedArguments(editor, &ran), QStringList{late});

    // Without the launcher a version-2018 drawing opens nowhere; a missing drawing neither.
    const launcher::ViewerProgram noLauncher = launcher::FindViewerProgram({1, {}, {}}, dir + "/none");
    EXPECT_FALSE(launcher::StartViewerOnFile(noLauncher, early, "(1)"));
    EXPECT_FALSE(launcher::StartViewerOnFile(noLauncher, dir + "/missing.dxf", "(1)"));
    // These refusals are silent: StartViewerOnFile returns false without a message, unlike a
    // failed lookup.
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
}

TEST_F(ViewerFixture, OutputNamesAndWhatEachModeCollects)
{
    // The output names take their ending from this text, so plan.dxf leads to a .dwg name.
    launcher::runState().LastTargetText = "DWG 2010";
    const QString in = dir + "/in/";
    const QString out = dir + "/out/";
    const QString plan = makeFile(in + "plan.dxf");
    const QString other = makeFile(in + "other.dxf");
    // Only plan gets an output. The files bild.tif, x.plt and y.dwg are named in the selection
    // below but never created.
    makeFile(out + "plan-Norvane.dwg", "converted");
    const QStringList selection{plan, other, in + "bild.tif", in + "x.plt", in + "y.dwg"};

    launcher::ViewerFiles listed(launcher::kViewerListed, selection, out, {2, "/none", {}});
    // The list is filtered by ending, so the raster and plot files drop out while y.dwg stays.
    // Collecting also drops y.dwg, which does not exist.
    EXPECT_EQ(listed.files(), (QStringList{plan, other, in + "y.dwg"}));
    EXPECT_EQ(listed.CollectViewerFiles(), (QStringList{plan, other}));
    EXPECT_EQ(listed.OutputName(plan, false), out + "plan-Norvane.dwg");

    // A target folder of a single separator: the outputs lie beside the inputs.
    launcher::ViewerFiles beside(launcher::kViewerBeforeAfter, selection, "\\", {2, "/none", {}});
    EXPECT_EQ(beside.OutputName(plan, true), in + "plan-Norvane.dwg");

    // The target folder is given without its closing slash here and must lead to the same output
    // names.
    launcher::ViewerFiles both(launcher::kViewerBeforeAfter, selection, dir + "/out", {2, "/none", {}});
    // The input comes first and its output directly after it.
    EXPECT_EQ(both.CollectViewerFiles(), (QStringList{plan, out + "plan-Norvane.dwg"}));
    EXPECT_EQ(both.ListEntries(), QStringList{out + "plan-Norvane.dwg"});
    // Rows are matched to inputs by the end of their names.
    EXPECT_EQ(both.CollectSelectedFiles({out + "xplan-Norvane.dwg"}, {}),
              (QStringList{out + "xplan-Norvane.dwg", out + "plan-Norvane.dwg"}));
    // "xplan-Norvane.dwg" ends in "plan-Norvane.dwg" and therefore matched plan above;
    // "planb-Norvane.dwg" does not, so nothing is collected.
    EXPECT_TRUE(both.CollectSelectedFiles({out + "planb-Norvane.dwg"}, {}).isEmpty());

    // Mode 2 lists a temporary copy of each output.
    launcher::ViewerFiles after(launcher::kViewerAfter, {plan}, out, {2, "/none", {}});
    // The copy is named after the input with the ending of the output, so "-Norvane" does not
    // appear in it.
    EXPECT_EQ(after.ListEntries(), QStringList{g_strTempFolder + "Input-plan.dwg"});
    QFile copy(g_strTempFolder + "Input-plan.dwg");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("converted"));

    launcher::ViewerFiles rasterOnly(launcher::kViewerChosen, {in + "bild.tif", in + "x.plt"}, out, {2, "/none", {}});
    EXPECT_TRUE(rasterOnly.ListEntries().isEmpty());
    EXPECT_TRUE(rasterOnly.CollectViewerFiles().isEmpty());
}

// "View Ausgabe" after a pass into a folder of its own: the outputs of that pass keep their names
// there (no "-Norvane"); beside the input they carry it.
TEST_F(ViewerFixture, TheOutputsOfTheLastPassAreListedWhereThePassWroteThem)
{
    const QString in = dir + "/in/";
    const QString out = dir + "/out/";
    const QString plan = makeFile(in + "plan.dxf");
    const QString beside = makeFile(in + "beside.dxf");
    makeFile(out + "plan.dxf", "converted");
    makeFile(in + "beside-Norvane.dxf", "converted");
    // A reference to the global state, not a copy: the target text changed through it further down
    // reaches the view that already exists.
    launcher::ConversionRunState& state = launcher::runState();
    state.LastTargetText = "DXF 2000";
    state.LastRunInputs = {plan, beside};
    state.LastRunOutputs = {out + "plan.dxf", in + "beside.dxf"};

    // The selection named the folder; the pass expanded it.
    launcher::ViewerFiles view(launcher::kViewerBeforeAfter, {in}, out, {2, "/none", {}});
    // The folder in the selection is replaced by the inputs recorded for the last pass.
    EXPECT_EQ(view.files(), (QStringList{plan, beside}));
    // The recorded output for beside.dxf has the path of the input itself, so the list shows the
    // "-Norvane" name instead; plan.dxf went to another folder and keeps its name.
    EXPECT_EQ(view.ListEntries(), (QStringList{out + "plan.dxf", in + "beside-Norvane.dxf"}));
    // Only the pair of plan is collected, although beside has an output too.
    EXPECT_EQ(view.CollectViewerFiles(), (QStringList{plan, out + "plan.dxf"}));
    // The chosen row comes first, then the output matched to it; as the row is that output, the
    // path appears twice.
    EXPECT_EQ(view.CollectSelectedFiles({out + "plan.dxf"}, {}), (QStringList{out + "plan.dxf", out + "plan.dxf"}));
    EXPECT_EQ(view.CollectSelectedFiles({in + "beside-Norvane.dxf"}, {}),
              (QStringList{in + "beside-Norvane.dxf", in + "beside-Norvane.dxf"}));
    // A DWG target names the outputs with their DWG ending.
    state.LastTargetText = "DWG 2010";
    // The recorded plan.dxf keeps its folder and base name, and only the ending follows the new
    // target text.
    EXPECT_EQ(view.OutputName(plan, true), out + "plan.dwg");
}

TEST_F(ViewerFixture, SimplifierRunsListTheOutputListInsteadOfTheSelection)
{
    launcher::runState().SimplifierMode = true;
    // The empty middle line must survive as an entry of its own, so files() has three entries.
    launchertest::writeUtf16File(g_strTempFolder + "dwgsimplifirerout.map", {"/o/a.dwg", "", "/o/b.dwg"});
    launcher::ViewerFiles chosen(launcher::kViewerChosen, {"/in/x.dxf"}, "/o", {2, "/none", {}});
    // In a simplifier run kViewerChosen turns into kViewerAfter and reads the output list;
    // kViewerListed below keeps its selection.
    EXPECT_EQ(chosen.mode(), launcher::kViewerAfter);
    EXPECT_EQ(chosen.files(), (QStringList{"/o/a.dwg", "", "/o/b.dwg"}));
    launcher::ViewerFiles listed(launcher::kViewerListed, {"/in/x.dxf"}, "/o", {2, "/none", {}});
    EXPECT_EQ(listed.files(), QStringList{"/in/x.dxf"});
}

TEST_F(ViewerFixture, TheRowsOfASimplifierRunAreCopiesOfTheDrawingsItSaved)
{
    launcher::runState().SimplifierMode = true;
    // The two drawings differ in content, so the byte comparison below would notice swapped
    // copies.
    const QString a = makeFile(dir + "/out/plan-Layout1.dxf", "0\nSECTION\n2\nENTITIES\n");
    const QString b = makeFile(dir + "/out/plan-Detail 1.dxf", "0\nSECTION\n2\nHEADER\n");
    launchertest::writeUtf16File(g_strTempFolder + "dwgsimplifirerout.map", {a, b});
    launcher::ViewerFiles view(launcher::kViewerChosen, {dir + "/in/plan.dxf"}, dir + "/out", {2, "/none", {}});
    const QStringList rows = view.ListEntries();
    // The copies carry the full names of the saved drawings, which keeps two layouts of one input
    // apart.
    EXPECT_EQ(rows, (QStringList{g_strTempFolder + "Input-plan-Layout1.dxf", g_strTempFolder + "Input-plan-Detail 1.dxf"}));
    EXPECT_EQ(launchertest::fileBytes(rows[0]), launchertest::fileBytes(a));
    EXPECT_EQ(launchertest::fileBytes(rows[1]), launchertest::fileBytes(b));
    // Without the dialog: the saved drawings themselves.
    EXPECT_EQ(view.CollectViewerFiles(), (QStringList{a, b}));
}
