// The launcher's dialogs driven offscreen as a person would: controls found by their ids, the
// choosers answered by the test, viewers and NorvaneEdit replaced by programs that record their
// arguments.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "helpers/startup_values.h"
#include "launcher/analysis_estimate.h"
#include "launcher/canalysemulti.h"
#include "launcher/canalyseone.h"
#include "launcher/cprototyp.h"
#include "launcher/cviewerstarter.h"
#include "launcher/dialog_services.h"
#include "launcher/file_selection.h"
#include "launcher/run_state.h"
#include "launcher/zeldlgprotokolle.h"
#include "launcher/zeldlgselectfile.h"
#include "launcher_test_support.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

QString touch(const QString& path, int bytes = 1)
{
    QDir().mkpath(QFileInfo(path).path());
    // Truncate makes the file exactly as long as asked even if it already exists. The estimate
    // tests depend on that length.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QByteArray(bytes, 'x'));
    return path;
}

// Looks through all descendants for a widget with this object name and of type T. An unknown id or
// a control of another type gives null and a failed check that names the id.
template <typename T>
T* control(QWidget& dialog, const char* id)
{
    T* found = dialog.findChild<T*>(QLatin1String(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// QAbstractButton covers push buttons, radio buttons and check boxes alike. As with a real user,
// Qt ignores the click if the button is disabled.
void click(QWidget& dialog, const char* id) { control<QAbstractButton>(dialog, id)->click(); }

// Shared ground of the dialog tests: the queued answers go in before a click, the recorded calls
// are read after it.
struct DialogFixture : testing::Test {
    QString dir = testenv::testDir();
    struct Chosen {
        QString title;
        QString filter;
    };
    // One entry for each time a dialog opened the file chooser, with the title and filter it asked
    // for.
    std::vector<Chosen> fileChoices;
    // Returned on every call until the test changes it; left empty, it stands for a cancelled
    // choice.
    QStringList filesToReturn;
    // Taken from the front, one for each call. Once used up, the chooser returns a null string, as
    // after a cancel.
    QStringList foldersToReturn;
    // Mode and path of each text a dialog wanted to show; nothing is opened.
    std::vector<std::pair<int, QString>> shownTexts;

    void SetUp() override
    {
        // These objects belong to the whole program, so values left by an earlier test would
        // otherwise reach the next dialog.
        startupValues() = StartupValues();
        settings::programOptions() = settings::ProgramOptions();
        launcher::runState() = launcher::ConversionRunState();
        g_szProgramFolder = testenv::binDir();
        g_strTempFolder = dir + "/temp/";
        QDir().mkpath(g_strTempFolder);
        launcher::resetDialogServices();
        launcher::DialogServices& s = launcher::dialogServices();
        s.openFiles = [this](QWidget*, const QString& title, const QString& filter, const QString&, bool) {
            fileChoices.push_back({title, filter});
            return filesToReturn;
        };
        s.chooseFolder = [this](QWidget*, const QString&) {
            return foldersToReturn.isEmpty() ? QString() : foldersToReturn.takeFirst();
        };
        s.showTextFile = [this](QWidget*, int mode, const QString& file) { shownTexts.emplace_back(mode, file); };
        s.openManualTopic = [](int, bool) {};
    }
    // The functions set above hold a pointer to this fixture, so they must be gone before it is
    // destroyed.
    void TearDown() override { launcher::resetDialogServices(); }
};

}  // namespace

TEST_F(DialogFixture, FileSelectionAddsFilesAndAFolderAndStoresFormatAndVersionOnOK)
{
    const QString a = touch(dir + "/in/a.dxf", 1024);
    const QString b = touch(dir + "/in/b.dwg", 2048);
    const QString c = touch(dir + "/Sammlung/c.DXF");
    const QString d = touch(dir + "/Sammlung/unter/d.dwg");
    // Neither .dxf nor .dwg, so adding the folder must pass it over, while "c.DXF" with its
    // capital ending is taken.
    touch(dir + "/Sammlung/notiz.txt");
    const QString target = dir + "/Ziel";
    QDir().mkpath(target);

    ZelDlgSelectFile dialog;
    dialog.show();
    // The same file again, also written differently, is kept once.
    filesToReturn = {a, dir + "/IN/A.DXF", b, a};
    click(dialog, "1030");
    ASSERT_EQ(fileChoices.size(), 1u);
    EXPECT_EQ(fileChoices[0].filter, QStringLiteral("CAD Dateien(*.dxf;*.dwg;) (*.dxf *.dwg)"));
    // Two clicks draw on this queue: "1036" adds the first folder to the list, "1010" takes the
    // second as the target.
    foldersToReturn = {dir + "/Sammlung", target};
    // Answers the question about subfolders; the Yes is what brings in "unter/d.dwg".
    testenv::recorder().scriptAnswers({platform::MessageAnswer::Yes});
    click(dialog, "1036");
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Mit Unterverzeichnissen?"});
    click(dialog, "1010");
    EXPECT_EQ(control<QLineEdit>(dialog, "1047")->text(), target);

    EXPECT_EQ(dialog.m_arrFiles, (QStringList{a, b, c, d}));
    QTreeWidget* list = control<QTreeWidget>(dialog, "1053");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    // Row 0 is a.dxf. Once it is removed, the rows move up and b.dwg becomes row 0, whose second
    // column shows its folder with a closing slash.
    list->topLevelItem(0)->setSelected(true);
    click(dialog, "1034");
    EXPECT_EQ(dialog.m_arrFiles, (QStringList{b, c, d}));
    EXPECT_EQ(control<QLabel>(dialog, "1596")->text(), QString::fromUtf8("Ausgewählt: 3 Dateien"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), dir + "/in/");

    // DXF 2013 to 2017 and the source system DOS.
    click(dialog, "1055");
    EXPECT_FALSE(control<QRadioButton>(dialog, "1061")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(dialog, "1067")->isChecked());  // 2010 of the DXF group
    click(dialog, "1068");
    EXPECT_TRUE(control<QRadioButton>(dialog, "1068")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(dialog, "1067")->isChecked());
    QComboBox* source = control<QComboBox>(dialog, "1072");
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the test emits it itself.
    source->setCurrentIndex(1);
    emit source->activated(1);

    click(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const settings::ProgramOptions& o = settings::programOptions();
    EXPECT_FALSE(o.g_bDWG);
    EXPECT_TRUE(o.g_b2013);
    EXPECT_FALSE(o.g_b2010);
    EXPECT_EQ(o.g_strQuelleBetriebssysten, QStringLiteral("DOS"));
    EXPECT_EQ(dialog.m_strTargetFolder, target);
    // OK also stores the target folder, where ReadInitPath finds it again.
    EXPECT_EQ(launcher::ReadInitPath(), target);
}

TEST_F(DialogFixture, FileSelectionCancelAndRefusedTargetFoldersChangeNothing)
{
    // A copy, not a reference, as the dialog could change the program-wide options themselves.
    const settings::ProgramOptions before = settings::programOptions();
    {
        ZelDlgSelectFile dialog;
        dialog.show();
        click(dialog, "1055");
        click(dialog, "1063");
        click(dialog, "2");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(settings::programOptions().g_bDWG, before.g_bDWG);
    EXPECT_EQ(settings::programOptions().g_b12_14, before.g_b12_14);

    // A folder inside the program's own folder.
    QDir().mkpath(g_szProgramFolder + "/Ziel");
    ZelDlgSelectFile dialog;
    dialog.show();
    control<QLineEdit>(dialog, "1047")->setText(g_szProgramFolder + "/Ziel");
    click(dialog, "1");
    // After the message the dialog stays open for a correction, and the refused folder is not
    // stored as the initial path.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{"Zielverzeichnis darf nicht im Windows-Verzeichnis \"Programme\" gewählt werden!"});
    EXPECT_EQ(launcher::ReadInitPath(), QString());

    // In a batch run nobody could correct it: the selection ends as cancelled.
    startupValues().batch = true;
    control<QLineEdit>(dialog, "1047")->setText(dir + "/fehlt");
    click(dialog, "1");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DialogFixture, PrototypeChosenFromTheListIsAnalysedThroughTheStartModule)
{
    CPrototyp dialog;
    SConversionSettings s;
    // Set before the dialog gets the settings, to see at the end that CopyToSettings does not lose
    // a switch the dialog does not show.
    s.m_bTGK21_61 = true;
    dialog.CopyFromSettings(s);
    dialog.show();
    QComboBox* names = control<QComboBox>(dialog, "1147");
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(0), QStringLiteral("Bauwesen (DIN)"));
    names->setCurrentIndex(0);
    // Emitted by hand, as setCurrentIndex alone does not send activated. The choice then ticks the
    // seven boxes checked below.
    emit names->activated(0);
    for (const char* id : {"1054", "1055", "1056", "1057", "1058", "1059", "1132"})
        EXPECT_TRUE(control<QCheckBox>(dialog, id)->isChecked()) << id;
    // Unticks one of the seven boxes. After CopyToSettings this shows as m_bTGK21_22 false, with
    // the other six switches true.
    click(dialog, "1055");  // the user keeps existing layers after all

    // Emptied first, so that the layers and linetypes found afterwards can only come from the
    // analysis started by OK.
    launcher::prototypeLists().clear();
    click(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString path = testenv::binDir() + "/RV-Prototypes/Norvane-Bauwesen.dxf";
    EXPECT_EQ(dialog.m_strPrototype, path);
    EXPECT_TRUE(launcher::prototypeLists().m_arrProtoLayer.contains("A-TUER"));
    EXPECT_TRUE(launcher::prototypeLists().m_arrProtoLtype.contains("GESTRICHELT"));

    dialog.CopyToSettings(s);
    EXPECT_EQ(s.m_strEBK21_DXFNAME, path);
    EXPECT_TRUE(s.m_bTGK21_11 && s.m_bTGK21_21 && s.m_bTGK21_31 && s.m_bTGK21_32 && s.m_bTGK21_41 && s.m_bTGK21_42);
    EXPECT_FALSE(s.m_bTGK21_22);
    EXPECT_TRUE(s.m_bTGK21_61);  // a hidden switch passes through

    // A named prototype that cannot be analysed is reported; the dialog closes all the same.
    CPrototyp missing;
    missing.m_strPrototype = dir + "/fehlt.dxf";
    missing.show();
    click(missing, "1");
    EXPECT_EQ(missing.result(), QDialog::Accepted);
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QString::fromUtf8("Die Prototypdatei konnte nicht analysiert werden:\n") + dir + "/fehlt.dxf"});
    // The first dialog had filled these lists. A failed analysis must not leave the layers of the
    // earlier prototype standing.
    EXPECT_TRUE(launcher::prototypeLists().m_arrProtoLayer.isEmpty());

    // The supplied prototype given as a path shows its name.
    CPrototyp again;
    again.m_strPrototype = path;
    again.show();
    EXPECT_EQ(control<QComboBox>(again, "1147")->currentText(), QStringLiteral("Bauwesen (DIN)"));
}

TEST_F(DialogFixture, ViewerStarterStartsTheViewerOnTheSelectedRow)
{
    const QString viewer = launchertest::makeRecordingProgram(dir + "/bin", "dxfviewer");
    // Choice 2 goes with the program set in acadViewerProgram, here one that only records its
    // arguments.
    startupValues().viewerChoice = 2;
    startupValues().acadViewerProgram = viewer;
    const QString zebra = touch(dir + "/in/zebra.dxf");
    const QString alpha = touch(dir + "/in/alpha.dxf");
    {
        // The .tif is left out of the list, so three inputs give two rows.
        CViewerStarter starter(launcher::kViewerChosen, {zebra, alpha, dir + "/in/bild.tif"}, QString());
        starter.show();
        QListWidget* list = control<QListWidget>(starter, "1513");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), alpha);  // sorted, the first row selected
        EXPECT_TRUE(list->item(0)->isSelected());
        // Without a selected row there is nothing to open, so the start button is disabled until a
        // row is selected again.
        list->clearSelection();
        EXPECT_FALSE(control<QPushButton>(starter, "1")->isEnabled());
        // Row 1 is zebra.dxf because the list is sorted, although it was passed first.
        list->item(1)->setSelected(true);
        click(starter, "1");
        bool ran = false;
        EXPECT_EQ(launchertest::recordedArguments(viewer, &ran), QStringList{zebra});
    }
    // One chosen drawing opens without the dialog.
    QFile::remove(viewer + ".args");
    RunViewerCommand(32858, {alpha}, QString(), nullptr);
    bool ran = false;
    EXPECT_EQ(launchertest::recordedArguments(viewer, &ran), QStringList{alpha});

    // Leaving out the .tif empties the list here, so the dialog has no row to start with.
    CViewerStarter rasterOnly(launcher::kViewerChosen, {dir + "/in/bild.tif"}, QString());
    rasterOnly.show();
    EXPECT_FALSE(control<QPushButton>(rasterOnly, "1")->isEnabled());
}

TEST_F(DialogFixture, ProtocolListOpensTheProtocolInNorvaneEdit)
{
    const QString program = dir + "/Programm";
    // Placed in the folder that g_szProgramFolder names on the next line, where the dialog looks
    // for the editor.
    const QString edit = launchertest::makeRecordingProgram(program, "NorvaneEdit");
    g_szProgramFolder = program;
    launcher::runState().LastRunInputs = {"/in/zebra.dxf", "/in/alpha.dxf"};
    launcher::runState().LastOutputFolder = dir + "/out";

    ZelDlgProtokolle dialog;
    dialog.show();
    QListWidget* list = control<QListWidget>(dialog, "1053");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("/in/alpha.dxf"));

    // A report without lines means there is nothing to show: a message appears and the editor is
    // not started.
    launchertest::writeUtf16File(g_strTempFolder + "report.trmx", {});
    click(dialog, "1011");
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Bei dieser Konvertierung war Norvane-Sprache nicht angewandt."});
    EXPECT_FALSE(QFile::exists(edit + ".args"));

    launchertest::writeUtf16File(g_strTempFolder + "report.trmx", {"Layer 0 -> WAND"});
    click(dialog, "1011");
    bool ran = false;
    EXPECT_EQ(launchertest::recordedArguments(edit, &ran), QStringList{g_strTempFolder + "report.trmx"});

    // The correction protocol of the selected drawing (its button is hidden).
    testenv::recorder().clear();
    list->setCurrentRow(-1);
    dialog.OnShowCorrectionProtocol();
    EXPECT_EQ(testenv::recorder().texts(), QStringList{QString::fromUtf8("Bitte Datei auswählen!")});
    QFile::remove(edit + ".args");
    list->setCurrentRow(0);
    dialog.OnShowCorrectionProtocol();
    // The name is built from the last output folder and the drawing's base name: "/in/alpha.dxf"
    // gives "alpha-Korrekturprotokoll.txt" there. The file need not exist for the editor to be
    // started.
    EXPECT_EQ(launchertest::recordedArguments(edit, &ran), QStringList{dir + "/out/alpha-Korrekturprotokoll.txt"});
}

// With a speed of 0 the estimate reckons 5,000,000 bytes a minute: 2,500,000 give 0.500. Otherwise
// it is size / speed / 60, so 6,000,000 at 100,000 give 1.000. For a comparison both sizes are
// added and divided by 50,000: 10,000 + 15,000 give 0.50.
TEST(AnalysisEstimate, MinutesOfOneAndOfTwoDrawings)
{
    EXPECT_EQ(launcher::SingleAnalysisEstimate(2500000, 0), QStringLiteral("0.500"));
    EXPECT_EQ(launcher::SingleAnalysisEstimate(12500000, 0), QStringLiteral("2.500"));
    EXPECT_EQ(launcher::SingleAnalysisEstimate(6000000, 100000), QStringLiteral("1.000"));
    EXPECT_EQ(launcher::SingleAnalysisEstimate(0, 0), QStringLiteral("0.000"));
    EXPECT_EQ(launcher::ComparisonEstimate(50000, 50000), QStringLiteral("2.00"));
    EXPECT_EQ(launcher::ComparisonEstimate(10000, 15000), QStringLiteral("0.50"));
    EXPECT_EQ(launcher::ComparisonEstimate(0, 50000), QStringLiteral("1.00"));
}

TEST_F(DialogFixture, SingleAnalysisShowsTheResultFilesOfItsDrawing)
{
    CAnalyseOne dialog;
    dialog.m_strDrawing = dir + "/in/plan.dxf";
    dialog.m_strDefaultFolder = dir + "/Results";
    // Bytes a second, so the 6,000,000 bytes written further down make exactly one minute.
    dialog.m_fAnalysisSpeed = 100000;
    dialog.show();
    EXPECT_EQ(control<QLineEdit>(dialog, "1222")->text(), dir + "/Results");
    click(dialog, "1018");
    ASSERT_EQ(shownTexts.size(), 1u);
    // Mode 1 asks for the .inf file: result folder plus the drawing's base name. The click also
    // adds the closing slash to m_strDefaultFolder.
    EXPECT_EQ(shownTexts[0], std::make_pair(1, dir + "/Results/plan.inf"));
    EXPECT_EQ(dialog.m_strDefaultFolder, dir + "/Results/");
    EXPECT_EQ(dialog.m_strObjectResult, dir + "/Results/plan.inf");

    // A cancelled file choice still refreshes the estimate from the current drawing.
    touch(dialog.m_strDrawing, 6000000);
    // filesToReturn is empty, so the chooser answers as if cancelled. The drawing has grown since
    // the dialog opened, which makes the new estimate visible.
    click(dialog, "1224");
    EXPECT_EQ(control<QLabel>(dialog, "1223")->text(), QStringLiteral("1.000"));

    // Leaving the field: an empty one passes, a missing drawing is reported.
    control<QLineEdit>(dialog, "1221")->setText(QString());
    // Called directly, as an offscreen dialog gives no dependable change of focus.
    dialog.OnDrawingFieldLeft();
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
    control<QLineEdit>(dialog, "1221")->setText(dir + "/fehlt.dxf");
    dialog.OnDrawingFieldLeft();
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"DXF-Datei nicht gefunden."});

    // With neither drawing nor folder set, the path falls back to the program folder and an empty
    // base name, which leaves "/.txt" for mode 3.
    CAnalyseOne bare;
    bare.show();
    click(bare, "1016");
    EXPECT_EQ(shownTexts.back(), std::make_pair(3, testenv::binDir() + "/.txt"));
}

TEST_F(DialogFixture, ComparisonAnalysisEstimatesAndOnlyCloses)
{
    CAnalyseMulti dialog;
    // The sizes count: 10,000 + 15,000 bytes over 50,000 a minute give the 0.50 shown on opening.
    dialog.m_strSourceSample = touch(dir + "/q.dxf", 10000);
    dialog.m_strTargetSample = touch(dir + "/z.dxf", 15000);
    dialog.m_strSaveFolder = dir;
    dialog.show();
    EXPECT_EQ(control<QLabel>(dialog, "1406")->text(), QStringLiteral("0.50"));
    // These controls stay disabled even with both samples and the save folder set.
    for (const char* id : {"1210", "1211", "1212", "1213", "1214", "1215", "1017", "1216", "1217", "1218", "1220"})
        EXPECT_FALSE(control<QWidget>(dialog, id)->isEnabled()) << id;
    // OK only closes the dialog; the estimate stays readable in its member.
    click(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strEstimatedTime, QStringLiteral("0.50"));
}
