// The document's conversion run with a recording stand-in for the start module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>

#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "helpers/startup_values.h"
#include "app_test_support.h"
#include "startmodule/map_file.h"
#include "platform/folder_lock.h"
#include "launcher/run_state.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// Gives each test a document whose start module is the recording one, so a run ends up in
// module.calls instead of a real conversion. Nothing is chosen yet after SetUp; each test fills
// m_arrLBK22_SSELECT itself.
class DocumentRun : public testing::Test {
protected:
    void SetUp() override
    {
        doc = apptest::bareDocument();
        // Comes before a test writes its own work files, because a new document deletes files such
        // as dateien.xwi from the temp folder.
        doc->OnNewDocument();
        doc->m_startModule = module.function();
        in = testenv::testDir() + "/in/";
        // in ends with a slash so that names can be appended directly; out has none. A test that
        // chooses the whole input folder therefore passes in.chopped(1).
        out = testenv::testDir() + "/out";
        QDir().mkpath(out);
        doc->m_settings.m_strEBK22_D = out;
    }
    // The messages shown since the recorder was last cleared, in place of real dialogs.
    QStringList texts() const { return testenv::recorder().texts(); }

    std::unique_ptr<CMavrin01Doc> doc;
    apptest::RecordingModule module;
    QString in;
    QString out;
};

TEST_F(DocumentRun, ConvertsTheDrawingsOfAChosenFolder)
{
    // The chosen folder is expanded to its own drawings: .dxf and .DWG are taken whatever their
    // case, while notes.txt and the drawing in sub/ stay out.
    apptest::writeFile(in + "a.dxf", "A");
    apptest::writeFile(in + "B.DWG", "B");
    apptest::writeFile(in + "notes.txt", "T");
    apptest::writeFile(in + "sub/c.dxf", "C");
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1)};
    EXPECT_TRUE(doc->OnStartConversion());
    ASSERT_EQ(module.calls.size(), 1u);
    QStringList inputs = module.calls[0].inputs;
    // The order in which the folder is listed is not part of the expectation. After sorting, the
    // capital B comes before the small a.
    inputs.sort();
    EXPECT_EQ(inputs, (QStringList{in + "B.DWG", in + "a.dxf"}));
    // The recording module writes outputs too; the content shows that each input went to the
    // output of the same name.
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
    // The limit and one above it: 1000 inputs make one call, 1001 make a call with 1000 and a
    // second with the single input left, index 1000.
    for (int count : {1000, 1001}) {
        // The module collects calls over all runs, so the calls of the first round would be
        // counted again in the second.
        module.calls.clear();
        QStringList chosen;
        for (int i = 0; i < count; ++i)
            chosen << in + QString::number(i) + ".dxf";
        doc->m_settings.m_arrLBK22_SSELECT = chosen;
        // The chosen drawings do not exist on disk. Only the split into passes matters here, so
        // the module writes nothing and the result of the run is not looked at.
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
    // Failures are picked by file name alone, without the folder. One failed drawing is enough to
    // make the whole run return false, though good.dxf went through.
    module.failNames = {"bad.dxf"};
    EXPECT_FALSE(doc->OnStartConversion());
    // Asserted because the next lines index the first text. The failure is reported once for the
    // run, with the full path of the drawing.
    ASSERT_EQ(texts().size(), 1);
    EXPECT_FALSE(texts()[0].contains("erfolgreich"));
    EXPECT_TRUE(texts()[0].contains(in + "bad.dxf"));
}

TEST_F(DocumentRun, NothingChosenAndFolderChecks)
{
    // Each block breaks one precondition and expects exactly its own message. The recorder is
    // cleared in between, since the comparison is with the whole list of texts.
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Keine DWG- bzw. DXF-Dateien gewählt!")});
    testenv::recorder().clear();

    // This drawing is never written to disk; the folder checks answer before a missing input would
    // matter.
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    // The temp folder is given without its closing slash, so the check has to see the two
    // spellings as the same folder.
    doc->m_settings.m_strEBK22_D = GetTempFolder().chopped(1);
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Temporaerer Verzeichnis und Zielverzeichnis müßen verschieden sein!")});
    testenv::recorder().clear();

    // A destination of blanks alone counts as none.
    doc->m_settings.m_strEBK22_D = " ";
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{"Kein Zielverzeichnis angegeben!"});
    testenv::recorder().clear();

    // The destination has to be valid again, or the run would stop at an earlier message and not
    // reach the check of the inputs.
    doc->m_settings.m_strEBK22_D = out;
    doc->m_settings.m_arrLBK22_SSELECT = {GetTempFolder() + "a.dxf"};
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_EQ(texts(), QStringList{QString::fromUtf8("Es dürfen keine Dateien aus dem temporären Verzeichnis konvertiert werden!")});
    // None of the four refused runs got as far as the start module.
    EXPECT_TRUE(module.calls.empty());
}

// One first line of the cancel marker and whether it has to stop the run.
struct CancelCase {
    const char* line;
    bool cancelled;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CancelCase. Without it a failing case would be printed as raw bytes instead of its line.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

// Adds the parameter to the fixture, so each spelling runs with a fresh document and module.
class CancelMarker : public DocumentRun, public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelMarker, OnlyExactlyCancelCounts)
{
    apptest::writeFile(in + "a.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    module.cancelLine = QString::fromLatin1(GetParam().line);
    // Demands a false result only for the cancelled spelling. For the others the expression is
    // false whatever the run returns, and the message check below decides.
    EXPECT_FALSE(doc->OnStartConversion() && GetParam().cancelled);
    // The emptiness test guards the index, because a cancelled run may leave no text at all.
    const bool successShown = !texts().isEmpty() && texts()[0].contains("erfolgreich");
    EXPECT_EQ(successShown, !GetParam().cancelled);
}

// The comparison is exact: a capital letter or one trailing blank already makes the line something
// other than a cancel, and so does an empty line.
INSTANTIATE_TEST_SUITE_P(Spellings, CancelMarker,
                         testing::Values(CancelCase{"cancel", true}, CancelCase{"Cancel", false},
                                         CancelCase{"cancel ", false}, CancelCase{"", false}));

TEST_F(DocumentRun, StaleCancelMarkerOfAnEarlierRunIsCleared)
{
    apptest::writeFile(in + "a.dxf");
    // Written before the run starts, in the shared temp folder. If the run took it for its own
    // marker, it would end as cancelled and return false.
    platform::writeTextLines(GetTempFolder() + "norvane-2019-cancel.tmp", {"cancel"});
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    EXPECT_TRUE(doc->OnStartConversion());
}

TEST_F(DocumentRun, FlagDDeletesOnlyConvertedInputs)
{
    apptest::writeFile(in + "good.dxf");
    apptest::writeFile(in + "bad.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1)};
    // bad.dxf makes the difference visible: its input has to survive, since no converted drawing
    // exists in its place.
    module.failNames = {"bad.dxf"};
    startupValues().flagD = true;
    startupValues().flagR = true;  // D holds over R
    doc->OnStartConversion();
    EXPECT_FALSE(QFileInfo::exists(in + "good.dxf"));
    // good.dx_ would be the copy flagR keeps, with the last letter of the extension turned into an
    // underscore. Its absence shows that the input was deleted and not renamed.
    EXPECT_FALSE(QFileInfo::exists(in + "good.dx_"));
    EXPECT_TRUE(QFileInfo::exists(in + "bad.dxf"));
}

TEST_F(DocumentRun, FlagRKeepsACopyAndNeverOverwrites)
{
    apptest::writeFile(in + "a.dwg", "new");
    apptest::writeFile(in + "b.dwg", "B");
    // The name b.dwg would be renamed to is already taken. The older copy wins: b.dw_ keeps its
    // content and b.dwg stays where it is, while a.dwg becomes a.dw_.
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
    // A viewer program of blanks alone is treated as not configured, which leads to the message
    // below.
    startupValues().gradexViewerProgram = "  ";
    doc->OnStartConversion();
    // Looks for the text among the others, because the run may also show its own closing message.
    EXPECT_TRUE(texts().contains("Viewer konnte nicht gefunden werden. Siehe Konfiguration!"));

    testenv::recorder().clear();
    // The viewer settings stay as they were. With this switch on, the run gives the layout message
    // instead of looking for a viewer.
    doc->m_settings.m_bTGK57_6 = true;
    doc->OnStartConversion();
    EXPECT_TRUE(texts().contains(QString::fromUtf8("Bei Zerlegung einer Zeichnung in Layouts wird der Viewer nicht "
                                                   "automatisch gestartet!")));
}

TEST_F(DocumentRun, AnalysisWritesItsMapCallsAndDeletesIt)
{
    // Unlike a conversion, the analysis hands the selection on as it stands: the folder is not
    // expanded into its drawings, and a.dwg does not have to exist.
    doc->m_settings.m_arrLBK22_SSELECT = {in.chopped(1), in + "a.dwg"};
    startupValues().batch = true;
    doc->OnStartAnalysis();
    ASSERT_EQ(module.calls.size(), 1u);
    EXPECT_TRUE(module.calls[0].analysis);
    EXPECT_EQ(module.calls[0].inputs, doc->m_settings.m_arrLBK22_SSELECT);
    // The path is known only from the recorded call, since the map is deleted once the module has
    // returned.
    EXPECT_FALSE(QFileInfo::exists(module.calls[0].mapPath));
}

}  // namespace

// Runs 9 releases for 2 target kinds, 18 conversions in all, and reads back the map each one
// leaves in the temp folder. The fixture can be used here although its unnamed namespace is
// closed, because its names stay visible in this source file.
TEST_F(DocumentRun, MapCarriesKindAndVersionOfEveryReleaseFromTheShippedLookupFile)
{
    // The program folder of the build holds the shipped data tree, lookup file included.
    ASSERT_TRUE(QFileInfo::exists(testenv::binDir() + "/RV-Text-Files/German/Cad_g_output.txt"));
    apptest::writeFile(in + "a.dxf");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf"};
    using O = settings::ProgramOptions;
    // Each row names the switch to turn on and the versions expected in the map. With g_b12_14 a
    // DWG target gets 14 and a DXF target 12; g_b2018 and g_bOriginVersion both end at 2013.
    const struct {
        bool O::*release;  // null: no version switch on
        int version;       // the map's version of a DWG target
        int dxfVersion;    // and of a DXF target
    } releases[] = {
        {nullptr, 14, 12},           {&O::g_b12_14, 14, 12},      {&O::g_b2000_2002, 2002, 2002},
        {&O::g_b2004_2006, 2004, 2004}, {&O::g_b2007_2009, 2009, 2009}, {&O::g_b2010, 2010, 2010},
        {&O::g_b2013, 2013, 2013},   {&O::g_b2018, 2013, 2013},   {&O::g_bOriginVersion, 2013, 2013},
    };
    for (const auto& r : releases) {
        for (const bool dwg : {true, false}) {
            // Names the round in a failure. The number is the DWG version in DXF rounds too, so
            // the first two rows share their labels.
            const std::string what = std::string(dwg ? "DWG " : "DXF ") + std::to_string(r.version);
            g_szProgramFolder = testenv::binDir();
            // The configuration file of an earlier round would set the switches of that round.
            QFile::remove(GetTempFolder() + "norvane-2019.cfg");
            O& o = settings::programOptions();
            // The options are shared by all rounds, so the switch of the previous row would still
            // be on beside the new one.
            for (bool O::*s : {&O::g_b12_14, &O::g_b2000_2002, &O::g_b2004_2006, &O::g_b2007_2009, &O::g_b2010,
                               &O::g_b2013, &O::g_b2018, &O::g_bOriginVersion})
                o.*s = false;
            // The first row has no switch and runs with all of them off.
            if (r.release)
                o.*r.release = true;
            o.g_bDWG = dwg;
            doc->OnStartConversion();
            const auto map = launcher::ReadMapFile(GetTempFolder() + "trmx2019.map");
            // Has to end the test on failure, because the lines below dereference the map.
            ASSERT_TRUE(map.has_value()) << what;
            EXPECT_EQ(map->targetKind, dwg ? 0 : 1) << what;
            EXPECT_EQ(map->targetVersion, dwg ? r.version : r.dxfVersion) << what;
            EXPECT_EQ(launcher::runState().LastTargetKind, dwg ? 0 : 1) << what;
        }
    }
}

TEST_F(DocumentRun, AFailedDrawingIsNoCancelThePassGoesOnAndOneSummaryNamesEachWithItsReason)
{
    NORVANE_REQUIRE_TESTDATA(drawings);
    // The real start module and library on the program folder of the build, outside batch mode.
    g_szProgramFolder = testenv::binDir();
    // Replaces the recording module from SetUp; from here on real outputs and real reasons are
    // checked.
    doc->m_startModule = launcher::CallStartModule;
    settings::ProgramOptions& o = settings::programOptions();
    o.g_bDWG = false;
    o.g_b2010 = false;
    // With a DXF target this choice leads to AC1015, which both outputs are checked for below.
    // e.dxf starts as AC1018, so it also shows a change of version.
    o.g_b2000_2002 = true;
    // Three kinds of broken input: a file that ends inside its version value, one with stray bytes
    // inside an entity name, and plain text under the name of a DWG. They come first, so the two
    // good drawings prove that the pass went on.
    apptest::writeFile(in + "a-cut.dxf", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC10");
    apptest::writeFile(in + "b-garbage.dxf",
                      QByteArray("0\nSECTION\n2\nENTITIES\n0\nLI") + QByteArray("\x01\x02\xff\xfe", 4) + "NE\n8\n");
    apptest::writeFile(in + "c-text.dwg", "this is a text file, no drawing\n");
    QFile::copy(drawings + "/sample_AC1015_ascii.dxf", in + "d.dxf");
    QFile::copy(drawings + "/sample_AC1018_ascii.dxf", in + "e.dxf");
    const QStringList names = {"a-cut.dxf", "b-garbage.dxf", "c-text.dwg", "d.dxf", "e.dxf"};
    std::map<QString, QByteArray> before;
    for (const QString& name : names) {
        doc->m_settings.m_arrLBK22_SSELECT.append(in + name);
        // Kept to show after the run that no input was changed, failed or not.
        before[name] = apptest::readFile(in + name);
    }
    EXPECT_FALSE(doc->OnStartConversion());

    // No cancel: the drawings after the failed ones were converted; the inputs are unchanged.
    EXPECT_FALSE(QFileInfo::exists(GetTempFolder() + "norvane-2019-cancel.tmp"));
    // The target is DXF, so the output of c-text.dwg would be c-text.dxf; the DWG name is checked
    // as well in case the input was just copied.
    for (const char* name : {"a-cut.dxf", "b-garbage.dxf", "c-text.dxf", "c-text.dwg"})
        EXPECT_FALSE(QFileInfo::exists(out + "/" + name)) << name;
    EXPECT_TRUE(apptest::readFile(out + "/d.dxf").contains("AC1015"));
    EXPECT_TRUE(apptest::readFile(out + "/e.dxf").contains("AC1015"));
    for (const QString& name : names)
        EXPECT_EQ(apptest::readFile(in + name), before[name]) << name.toStdString();

    // One dialog at the end, no box per drawing: each failed drawing with its reason in German,
    // nothing a dialog cannot show.
    const QStringList shown = texts();
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    const QStringList lines = shown[0].split(u'\n');
    // A heading, the line "Nicht konvertiert:" and one line for each of the 3 failed drawings, in
    // the order they were chosen.
    ASSERT_EQ(lines.size(), 5) << shown[0].toStdString();
    EXPECT_EQ(lines[0], "DWG-, DXF-Konvertierung mit Fehlern beendet.");
    EXPECT_EQ(lines[1], "Nicht konvertiert:");
    // Only the beginning is fixed for the two DXF files, as more detail may follow. The text for
    // c-text.dwg is compared in full.
    EXPECT_TRUE(lines[2].startsWith(in + "a-cut.dxf: Die Zeichnung konnte nicht konvertiert werden.")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(in + "b-garbage.dxf: Die Zeichnung konnte nicht konvertiert werden.")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], in + "c-text.dwg: " + QString::fromUtf8("Keine DWG-Zeichnung (der Dateianfang ist keine DWG-Versionskennung)."));
    // U+FFFD counts as printable for QChar, so it is excluded by itself; it would be the trace of
    // undecodable bytes from b-garbage.dxf.
    for (const QChar c : shown[0])
        EXPECT_TRUE(c == u'\n' || (c.isPrint() && c != QChar::ReplacementCharacter)) << int(c.unicode());
}

TEST_F(DocumentRun, EachRunWorksInAFolderOfItsOwnAndACancelReachesOnlyItsRun)
{
    apptest::writeFile(in + "a.dxf", "A");
    apptest::writeFile(in + "b.dxf", "B");
    doc->m_settings.m_arrLBK22_SSELECT = {in + "a.dxf", in + "b.dxf"};
    const QString temp = GetTempFolder();
    // A folder a killed run left (with a worker folder in it), one a living run holds, and a
    // worker folder a killed analysis left in the temp folder itself.
    apptest::writeFile(temp + "norvane-run-left01/norvane-worker-x1y2z3/ZelmTempScriptInput.txt");
    apptest::writeFile(temp + "norvane-worker-left02/worker-output.txt");
    // Holds the lock until the test ends. That lock is what tells this folder from the abandoned
    // ones, so it must outlive both runs.
    platform::FolderLock living;
    const QString held = platform::createLockedFolder(temp, "norvane-run-", living);
    ASSERT_FALSE(held.isEmpty());

    std::optional<launcher::MapFile> seen;
    // Taken before m_startModule is replaced, so the wrapper below can still pass the call on to
    // the recording module.
    const launcher::StartModuleFunction recording = module.function();
    // Captures locals by reference, which holds because both runs happen inside this test. It
    // stands between the document and the module to look at the map and to plant foreign markers
    // while a run is going on.
    doc->m_startModule = [&](const QString& mapPath, bool batch) {
        seen = launcher::ReadMapFile(mapPath);
        // Another run's marker (in the shared temp folder, in another run's folder) means
        // nothing to this one.
        platform::writeTextLines(temp + "norvane-2019-cancel.tmp", {"cancel"});
        // Both markers carry the exact cancel line, so only their place can keep them from
        // stopping this run.
        platform::writeTextLines(held + "/norvane-2019-cancel.tmp", {"cancel"});
        return recording(mapPath, batch);
    };
    EXPECT_TRUE(doc->OnStartConversion());
    ASSERT_TRUE(seen.has_value());
    // The map, the lists and the option file are in the run's folder below the temp folder, the
    // library works there; the temp folder as held stays in field 14.
    const QString runFolder = seen->tempFolder;
    EXPECT_TRUE(runFolder.startsWith(temp + "norvane-run-")) << runFolder.toStdString();
    // held has no closing slash while the run folder has one; without adding it the two would
    // differ for that reason alone.
    EXPECT_NE(runFolder, held + "/");
    EXPECT_EQ(module.calls[0].mapPath, runFolder + "trmx2019.map");
    EXPECT_EQ(seen->fileList, runFolder + "dateien.xwi");
    EXPECT_EQ(seen->optionFile, runFolder + "rv-temp.opt");
    EXPECT_EQ(seen->heldTempFolder, temp);
    EXPECT_EQ(apptest::readFile(out + "/b.dxf"), "B");
    EXPECT_TRUE(texts().value(0).contains("erfolgreich")) << texts().join('\n').toStdString();

    // Left folders are gone, the living run's stays; the work files of the run are also in the
    // temp folder for the readers after it.
    EXPECT_FALSE(QFileInfo::exists(temp + "norvane-run-left01"));
    EXPECT_FALSE(QFileInfo::exists(temp + "norvane-worker-left02"));
    EXPECT_TRUE(QFileInfo::exists(held));
    // Compared byte for byte: the temp folder gets a true copy of the map, not a rewritten one.
    EXPECT_EQ(apptest::readFile(temp + "trmx2019.map"), apptest::readFile(runFolder + "trmx2019.map"));

    // A cancel written into this run's folder cancels it.
    testenv::recorder().clear();
    // Now the module itself leaves the cancel line for the run it was called for. The wrapper is
    // still in place, and the run ends false without any message.
    module.cancelLine = "cancel";
    EXPECT_FALSE(doc->OnStartConversion());
    EXPECT_TRUE(texts().isEmpty()) << texts().join('\n').toStdString();
}
