// The settings sheets opened from the wizard and the document with their real pages, and a
// person's road through the program: start it, open the wizard, choose a drawing, switch the
// colours to ByLayer on Tools 1, convert with the real start module and look at the output.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/app.h"
#include "app/cassistent1.h"
#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "launcher/canalysemulti.h"
#include "app/main_frame.h"
#include "helpers/startup_values.h"
#include "app_test_support.h"
#include "ezdxf_check.h"
#include "launcher/zeldlgselectfile.h"
#include "settings/settings_globals.h"
#include "test_env.h"
#include "widgets/bitmap_button.h"
#include "widgets/property_sheet.h"

namespace {

using platform::MessageAnswer;

template <class T>
T* modal()
{
    // The cast gives null both when no modal window is open and when it is of another class, so
    // callers check the result before using it.
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// On the running Tools 1 sheet: the colour page, "colour ByLayer" (switch 12) ticked, then OK or Abbrechen.
void driveTools1(bool ok, QStringList* tabs = nullptr)
{
    // The sheet runs its own event loop, so this has to be queued before the click that opens it;
    // the zero timer then fires inside that loop. The lambda copies its captures because the
    // function has returned by then, while the list behind tabs must still exist.
    QTimer::singleShot(0, [=] {
        PropertySheet* sheet = modal<PropertySheet>();
        ASSERT_NE(sheet, nullptr);
        if (tabs)
            for (int i = 0; i < sheet->tabs()->count(); ++i)
                *tabs << sheet->tabs()->tabText(i);
        // Pages count from 0, so 1 is the tab "Farben "; controls are found by their number as
        // object name.
        ASSERT_TRUE(sheet->setActivePage(1));
        auto* byLayer = sheet->page(1)->findChild<QAbstractButton*>("1198");
        ASSERT_NE(byLayer, nullptr);
        // click() toggles the switch, so it ends up ticked only when it was off before the sheet
        // opened.
        byLayer->click();
        (ok ? sheet->okButton() : sheet->cancelButton())->click();
    });
}

void switchSixOn(SConversionSettings& s)
{
    // None of these belongs to the Tools 1 sheet. They are on beforehand because a sheet that
    // wrote its own defaults over the whole settings would turn them off.
    s.m_bTGK56_10 = s.m_bTGK32_11 = s.m_bTGK32_31 = s.m_bTGK53_21 = s.m_bTGK53_22 = s.m_bTGK53_31 = true;
}

TEST(WizardSheets, Tools1OkTakesTheColourPageAndKeepsOtherSheetsSwitchesCancelChangesNothing)
{
    apptest::bareDocument();
    CAssistent1 wizard;
    // Button 1024 acts only in the user and expert modes; in beginner mode no sheet would open for
    // the queued driver.
    wizard.m_nMode = kUser;
    switchSixOn(wizard.m_settings);
    const SConversionSettings before = wizard.m_settings;

    // The cancelled run comes first: it ticks the switch as the OK run does, and the comparison of
    // the whole settings shows that nothing got through. A tick that survived would also be
    // toggled off by the second run.
    driveTools1(false);
    wizard.pictureButton(1024)->click();
    EXPECT_TRUE(wizard.m_settings == before);

    QStringList tabs;
    driveTools1(true, &tabs);
    wizard.pictureButton(1024)->click();
    EXPECT_EQ(tabs, QStringList({"Koordinaten, 3D in 2D", "Farben ", "Layer 1", "Layer 2", " Text&stile", " &Texte 1",
                                 "&Texte 2"}));
    EXPECT_TRUE(wizard.m_settings.m_bTGK35_12);
    const SConversionSettings& s = wizard.m_settings;
    // The block switches (Tools 3) and "3D-Kreise" (Tools 2) are not Tools 1's to change.
    EXPECT_TRUE(s.m_bTGK56_10 && s.m_bTGK32_11 && s.m_bTGK32_31 && s.m_bTGK53_21 && s.m_bTGK53_22 && s.m_bTGK53_31);
}

TEST(WizardSheets, DocumentTablesSheetOpensAtTheCommandsPage)
{
    auto doc = apptest::bareDocument();
    int active = -1;
    int count = 0;
    // Capturing by reference works because OnCommand returns only after the sheet has closed, with
    // active and count still alive.
    QTimer::singleShot(0, [&] {
        PropertySheet* sheet = modal<PropertySheet>();
        ASSERT_NE(sheet, nullptr);
        active = sheet->activeIndex();
        count = sheet->pageCount();
        sheet->cancelButton()->click();
    });
    doc->OnCommand(32885);
    EXPECT_EQ(active, 2);
    EXPECT_EQ(count, 3);

    // The wizard's font button shows its page alone.
    CAssistent1 wizard;
    // Button 1048 acts only in expert mode. count still holds 3 from the sheet before, so the 1
    // below can come only from this sheet.
    wizard.m_nMode = kExpert;
    QTimer::singleShot(0, [&] {
        PropertySheet* sheet = modal<PropertySheet>();
        ASSERT_NE(sheet, nullptr);
        count = sheet->pageCount();
        sheet->cancelButton()->click();
    });
    wizard.pictureButton(1048)->click();
    EXPECT_EQ(count, 1);
}

// Writes a small drawing with coloured lines through ezdxf.
bool writeColouredDrawing(const QString& path)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import ezdxf,sys\n"
                        "d=ezdxf.new('R2000')\n"
                        "m=d.modelspace()\n"
                        "d.layers.add('WAND', color=3)\n"
                        "m.add_line((0,0),(10,0),dxfattribs={'layer':'WAND','color':1})\n"
                        "m.add_line((0,5),(10,5),dxfattribs={'layer':'WAND','color':5})\n"
                        "d.saveas(sys.argv[1])\n",
                  path});
    // An uncaught Python exception ends the script with exit code 1. The lines carry colours 1 and
    // 5 of their own, and the 3 of layer WAND is not an entity colour, so explicitColours gives
    // "[1, 5]" for this file.
    return python.waitForFinished(60000) && python.exitCode() == 0;
}

// The colour numbers of the model-space entities that are not ByLayer.
QString explicitColours(const QString& path)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import ezdxf,sys\n"
                                            "d=ezdxf.readfile(sys.argv[1])\n"
                                            "print(sorted(e.dxf.color for e in d.modelspace() if e.dxf.color!=256))\n",
                                      path});
    // When the script fails to read the drawing, nothing reaches standard output and the result is
    // empty, not "[]", so an unreadable drawing cannot pass for one without explicit colours.
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// The drivers are nested: those for the file selection and Tools 1 are queued inside the wizard's,
// each before the click that opens its dialog. Such a click returns when the dialog has closed, so
// the settings can be checked between the steps.
TEST(PersonsRoad, ChooseADrawingColoursByLayerConvert)
{
    apptest::setFolders(testenv::binDir());
    const QString in = testenv::testDir() + "/in/plan.dxf";
    const QString out = testenv::testDir() + "/out";
    QDir().mkpath(QFileInfo(in).absolutePath());
    QDir().mkpath(out);
    ASSERT_TRUE(writeColouredDrawing(in));
    ASSERT_EQ(explicitColours(in), "[1, 5]");

    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance({}));
    bool wizardSeen = false;
    // InitInstance has returned by now; this runs once waitUntil processes events, and the wizard
    // must already be the active modal window then.
    QTimer::singleShot(0, [&] {
        CAssistent1* wizard = modal<CAssistent1>();
        ASSERT_NE(wizard, nullptr);
        wizardSeen = true;
        // "Dateien Wählen": the drawing and the target folder, then OK.
        QTimer::singleShot(0, [&] {
            ZelDlgSelectFile* selection = modal<ZelDlgSelectFile>();
            ASSERT_NE(selection, nullptr);
            selection->AddChosenFiles({in});
            selection->findChild<QLineEdit*>("1047")->setText(out);
            // A DXF of release 2000, so that the output can be read back here.
            selection->findChild<QAbstractButton*>("1055")->click();
            selection->findChild<QAbstractButton*>("1064")->click();
            selection->findChild<QAbstractButton*>("1")->click();
        });
        wizard->pictureButton(1013)->click();
        EXPECT_EQ(wizard->m_settings.m_arrLBK22_SSELECT, QStringList{in});
        // Tools 1: colours ByLayer.
        driveTools1(true);
        wizard->pictureButton(1024)->click();
        EXPECT_TRUE(wizard->m_settings.m_bTGK35_12);
        // Start, then close the wizard.
        wizard->pictureButton(1038)->click();
        wizard->findChild<QAbstractButton*>("1")->click();
    });
    // wizardSeen is part of the condition because no modal window is open before the wizard
    // appears either, and the wait could end at once. The conversion has to fit into these two
    // minutes.
    apptest::waitUntil([&] { return wizardSeen && !QApplication::activeModalWidget(); }, 120000);
    ASSERT_TRUE(wizardSeen);

    const QString output = out + "/plan.dxf";
    ASSERT_TRUE(QFileInfo::exists(output)) << testenv::recorder().texts().join('|').toStdString();
    EXPECT_EQ(explicitColours(output), "[]");
    EXPECT_EQ(testenv::ezdxfFailures({output}), QStringList());
    EXPECT_TRUE(app.document()->m_settings.m_bTGK35_12);  // taken back with OK
    EXPECT_TRUE(testenv::recorder().texts().join('|').contains("erfolgreich")) << testenv::recorder().texts().join('|').toStdString();
}

}  // namespace

namespace {

// Types the text into the field and leaves it, as the field takes its text when it loses the focus.
void typeInto(QLineEdit* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    field->setText(text);
    // sendEvent delivers at once, so the field has taken its text before the caller clicks OK, and
    // an event on the stack is enough.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(field, &leave);
}

// Runs the configuration command; the sheet's first page gets the text for field 1239 (the
// file-selection folder) when it is not empty, and the sheet closes with OK or Abbrechen.
void runConfiguration(CMavrin01Doc& doc, const QString& folder, bool ok)
{
    QTimer::singleShot(0, [=] {
        PropertySheet* sheet = modal<PropertySheet>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), "Konfiguration ...");
        if (!folder.isEmpty())
            typeInto(sheet->page(0)->findChild<QLineEdit*>("1239"), folder);
        (ok ? sheet->okButton() : sheet->cancelButton())->click();
    });
    doc.OnCommand(32813);
}

// The runs build on one document: each finds the settings the run before left, so a folder has to
// differ from the last one taken for the sheet to count as changed.
TEST(ConfigurationSheet, UnchangedAsksNothingNoKeepsTheFileYesWritesIt)
{
    auto doc = apptest::bareDocument();
    QFile::remove(settings::ConfigurationFilePath());
    testenv::recorder().clear();
    runConfiguration(*doc, QString(), true);
    EXPECT_TRUE(testenv::recorder().texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(settings::ConfigurationFilePath()));

    const QString folder = testenv::testDir() + "/auswahl";
    QDir().mkpath(folder);
    // The answer is queued first, because the question comes up while the command is still
    // running.
    testenv::recorder().scriptAnswers({MessageAnswer::No});
    runConfiguration(*doc, folder, true);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{QString::fromUtf8("Änderungen in der Konfiguration abspeichern ?")});
    // No refuses only the writing of the file; the document still takes the folder from the sheet.
    EXPECT_EQ(doc->m_settings.m_strEBK25_2, folder);
    EXPECT_FALSE(QFileInfo::exists(settings::ConfigurationFilePath()));

    // Written from the template of the program folder on Yes; the start-up values follow it.
    QDir().mkpath(g_szProgramFolder + "/RV-Text-Files");
    // QFile::copy does not overwrite, so this also needs a program folder without a config.dat.
    ASSERT_TRUE(QFile::copy(testenv::sourceDir() + "/data/RV-Text-Files/config.dat",
                            g_szProgramFolder + "/RV-Text-Files/config.dat"));
    const QString other = testenv::testDir() + "/andere";
    QDir().mkpath(other);
    testenv::recorder().clear();
    testenv::recorder().scriptAnswers({MessageAnswer::Yes});
    runConfiguration(*doc, other, true);
    EXPECT_TRUE(QFileInfo::exists(settings::ConfigurationFilePath()));
    EXPECT_EQ(startupValues().fileSelectionFolder, other);

    // Abbrechen takes nothing.
    runConfiguration(*doc, folder, false);
    EXPECT_EQ(doc->m_settings.m_strEBK25_2, other);
}

// The folder is typed into the document's sheet, so it can reach the wizard only by the pull after
// the command. The question about saving is answered No, as only the settings in memory matter
// here.
TEST(ConfigurationSheet, WizardButtonPushesRunsAndPulls)
{
    auto doc = apptest::bareDocument();
    CAssistent1 wizard;
    wizard.m_pDoc = doc.get();
    wizard.m_settings.m_bTGK33_5 = true;  // pushed into the document before the command
    const QString folder = testenv::testDir() + "/auswahl";
    QDir().mkpath(folder);
    testenv::recorder().scriptAnswers({MessageAnswer::No});
    QTimer::singleShot(0, [=] {
        PropertySheet* sheet = modal<PropertySheet>();
        ASSERT_NE(sheet, nullptr);
        typeInto(sheet->page(0)->findChild<QLineEdit*>("1239"), folder);
        sheet->okButton()->click();
    });
    wizard.pictureButton(1010)->click();
    EXPECT_TRUE(doc->m_settings.m_bTGK33_5);
    EXPECT_EQ(wizard.m_settings.m_strEBK25_2, folder);
}

}  // namespace

namespace {

TEST(WizardExit, YesHandsTheSettingsToTheDocumentAndEndsTheProgram)
{
    apptest::setFolders(testenv::binDir());
    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance({}));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        CAssistent1* wizard = modal<CAssistent1>();
        ASSERT_NE(wizard, nullptr);
        seen = true;
        // Set on the wizard alone; the check on the document below shows that leaving this way
        // copies the settings back.
        wizard->m_settings.m_bTGK33_6 = true;
        testenv::recorder().scriptAnswers({MessageAnswer::Yes});
        wizard->findChild<QAbstractButton*>("1545")->click();
    });
    apptest::waitUntil([&] { return seen && !QApplication::activeModalWidget() && !app.mainFrame()->isVisible(); });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(app.mainFrame()->isVisible());
    EXPECT_TRUE(app.document()->m_settings.m_bTGK33_6);
    apptest::finishApplicationLoop();
}

}  // namespace

namespace {

// Row n of one table belongs to row n of the other. {"a", "", "c"} against {"b", "weg", "d"} has
// an empty old name in row 1, so the whole pair goes, "weg" included, and "c" still matches "d".
TEST(CompareAnalysis, OkTakesTheTablesBackWithoutEmptyRowsCancelTakesNothing)
{
    auto doc = apptest::bareDocument();
    doc->m_settings.m_arrLBK72_Old = {"a"};
    doc->m_settings.m_arrLBK72_New = {"b"};
    // Emptied so that a value found after the command must have been filled in by it.
    doc->m_settings.m_strEBK25_3.clear();
    auto drive = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = modal<CAnalyseMulti>();
            ASSERT_NE(dialog, nullptr);
            // In the second run this also shows that the cancelled edit did not reach the next
            // dialog.
            EXPECT_EQ(dialog->m_arrTable72Old, QStringList{"a"});
            dialog->m_arrTable72Old = {"a", "", "c"};
            dialog->m_arrTable72New = {"b", "weg", "d"};
            dialog->m_strSourceSample = "/quelle.dxf";
            ok ? dialog->accept() : dialog->reject();
        });
    };
    drive(false);
    doc->OnCommand(32816);
    EXPECT_EQ(doc->m_settings.m_arrLBK72_Old, QStringList{"a"});
    EXPECT_EQ(doc->m_settings.m_strEBK25_3, GetTempFolder());  // filled in before the dialog opened

    drive(true);
    doc->OnCommand(32816);
    EXPECT_EQ(doc->m_settings.m_arrLBK72_Old, QStringList({"a", "c"}));
    EXPECT_EQ(doc->m_settings.m_arrLBK72_New, QStringList({"b", "d"}));
    EXPECT_EQ(doc->m_settings.m_strEBK23_1, "/quelle.dxf");
}

}  // namespace

