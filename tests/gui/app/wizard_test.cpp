// The conversion wizard: its grid, selection texts, mode gating, save command, the copies
// between document and wizard, and its exit command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/cassistent1.h"
#include "helpers/chilfe.h"
#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "helpers/startup_values.h"
#include "app/wizard_copy.h"
#include "app/wizard_layout.h"
#include "app_test_support.h"
#include "settings/settings_globals.h"
#include "test_env.h"
#include "widgets/bitmap_button.h"

namespace {

using platform::MessageAnswer;

TEST(WizardGrid, FormulasAtTwoScales)
{
    struct Case {
        double scale;
        WizardGrid grid;
    };
    // The scaled steps drop their fraction: the column step of 163 at scale 1 would be 203.75 at
    // 1.25 and is 203.
    const Case cases[] = {
        {1.0, {17, 40, {117, 280, 443, 606}, {126, 202, 278, 354}, {22, 102, 182, 262}, 25}},
        // 1.25: columns 21 + 125 = 146 in steps of 203; rows 21 + 231 = 252 in steps of 95; top row
        // 21 + 6 = 27 in steps of 100 at 50 - 18.
        {1.25, {21, 50, {146, 349, 552, 755}, {157, 252, 347, 442}, {27, 127, 227, 327}, 32}},
    };
    for (const Case& c : cases) {
        const WizardGrid g = ComputeWizardGrid(c.scale);
        EXPECT_EQ(g.originX, c.grid.originX) << c.scale;
        EXPECT_EQ(g.originY, c.grid.originY) << c.scale;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(g.column[i], c.grid.column[i]) << c.scale << " column " << i;
            EXPECT_EQ(g.row[i], c.grid.row[i]) << c.scale << " row " << i;
            EXPECT_EQ(g.top[i], c.grid.top[i]) << c.scale << " top " << i;
        }
        EXPECT_EQ(g.topY, c.grid.topY) << c.scale;
    }
}

TEST(WizardGrid, ButtonsArePlacedAndSizedByTheScale)
{
    apptest::bareDocument();
    CAssistent1 wizard;
    wizard.m_dForcedScale = 1.25;
    wizard.OnInitDialog();
    const CMouseOverBitmapButton* tools4 = wizard.pictureButton(1050);
    // Column 2 and row 3 of the 1.25 grid above, counted from 0, are 552 and 442; the reset button
    // below takes the last top position, 327, and topY, 32.
    EXPECT_EQ(tools4->geometry(), QRect(552, 442, 105, 63));
    const CMouseOverBitmapButton* reset = wizard.pictureButton(1015);
    EXPECT_EQ(reset->geometry(), QRect(327, 32, 85, 51));
    EXPECT_TRUE(wizard.pictureButton(1036)->isHidden());
    EXPECT_DOUBLE_EQ(DisplayScaleX, 1.25);
    EXPECT_EQ(wizard.windowTitle(), "Assistent Norvane 2020 x64");
    // The scale is global and OnInitDialog has changed it; later tests would otherwise start with
    // 1.25.
    DisplayScaleX = DisplayScaleY = 1.0;
}

TEST(WizardSelection, LabelAndSizeText)
{
    // One slash and 49 letters make 50 characters, which are still shown whole. At 51 only the
    // last 40 remain behind a four-character mark, 44 in all.
    const QString fifty = "/" + QString(49, 'a');
    EXPECT_EQ(SelectionLabelOf(fifty), fifty);
    const QString fiftyOne = "/" + QString(50, 'b');
    EXPECT_EQ(SelectionLabelOf(fiftyOne), "\\..." + fiftyOne.right(40));

    const QString dir = testenv::testDir();
    // resize() gives the file its length without the test writing data, so files of 2 GiB are
    // quick to make.
    auto sparse = [&](const QString& name, qint64 size) {
        QFile file(dir + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return dir + "/" + name;
    };
    const QString half = sparse("a.dwg", qint64(1) << 31);
    const QString other = sparse("b.dwg", qint64(1) << 31);
    const QString small = sparse("c.dwg", 10);
    // A file that does not exist adds nothing to the sum.
    EXPECT_EQ(SelectionSizeText({small, dir + "/missing.dwg"}), "10");
    // The total is shown as a signed 32-bit number: 2^31 bytes, 2147483648, appear as -2147483648,
    // and two such files add up to 2^32, which leaves 0.
    EXPECT_EQ(SelectionSizeText({half}), "-2147483648");
    EXPECT_EQ(SelectionSizeText({half, other}), "0");
}

// OnSelectFiles is run twice on one wizard: with an empty target it falls back to $-Output in the
// program folder, with a target set it keeps that. The missing path in m_strTXK22_S gives way to
// the program folder.
TEST(WizardSelection, EmptyTargetBecomesTheOutputFolderAndTheSelectionIsMeasured)
{
    apptest::bareDocument();
    startupValues().batch = true;  // the selection confirms itself
    const QString drawing = testenv::testDir() + "/plan.dxf";
    apptest::writeFile(drawing, "12345");
    QDir().mkpath(g_szProgramFolder + "/$-Output");
    CAssistent1 wizard;
    wizard.m_settings.m_arrLBK22_SSELECT = {drawing};
    wizard.m_settings.m_strTXK22_S = testenv::testDir() + "/missing";
    wizard.OnSelectFiles();
    EXPECT_EQ(wizard.m_settings.m_strEBK22_D, g_szProgramFolder + "/$-Output");
    EXPECT_EQ(wizard.m_settings.m_strTXK22_SSIZE, "5");
    EXPECT_EQ(wizard.SelectionLabel, drawing);
    EXPECT_EQ(wizard.m_settings.m_strTXK22_S, QDir(g_szProgramFolder).absolutePath());

    const QString elsewhere = testenv::testDir() + "/elsewhere";
    QDir().mkpath(elsewhere);
    wizard.m_settings.m_strEBK22_D = elsewhere;
    wizard.OnSelectFiles();
    EXPECT_EQ(wizard.m_settings.m_strEBK22_D, elsewhere);
    // This flag is global too: left on, it would make selections in later tests confirm
    // themselves.
    startupValues().batch = false;
}

TEST(WizardModes, ButtonsActOnlyInTheirModes)
{
    struct Case {
        int control;
        bool beginner, user, expert;
    };
    const Case cases[] = {
        {1010, true, true, true},   {1013, true, true, true},    {1038, true, true, true},
        {1049, false, false, true}, {1047, false, false, true},  {1048, false, false, true},
        {1017, false, false, true}, {1050, false, false, true},  {1024, false, true, true},
        {1022, false, true, true},  {1023, false, true, true},   {1042, false, true, true},
        {1026, false, true, true},  {1036, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WizardButtonActs(c.control, kBeginner), c.beginner) << c.control;
        EXPECT_EQ(WizardButtonActs(c.control, kUser), c.user) << c.control;
        EXPECT_EQ(WizardButtonActs(c.control, kExpert), c.expert) << c.control;
    }
    // The table above lists 14 controls; this number has to change with the number of wizard
    // buttons.
    EXPECT_EQ(WizardButtons().size(), 23u);
}

// Button 1042 checks its precondition before the mode. With m_nRDK27 at 4 it stays silent in
// beginner mode; with 1 and an empty m_strEBK27_1 it reports the missing CAD even there.
TEST(WizardModes, GatedButtonsDoNothingButScriptsStillTestsItsPrecondition)
{
    apptest::bareDocument();
    CAssistent1 wizard;
    wizard.m_nMode = kBeginner;
    wizard.m_settings.m_nRDK27 = 4;  // the Scripts precondition holds
    for (int control : {1049, 1048, 1047, 1017, 1024, 1022, 1023, 1050, 1042, 1026})
        wizard.pictureButton(control)->click();
    EXPECT_TRUE(testenv::recorder().texts().isEmpty()) << testenv::recorder().texts().join('|').toStdString();

    wizard.m_settings.m_nRDK27 = 1;
    wizard.m_settings.m_strEBK27_1.clear();
    wizard.pictureButton(1042)->click();
    EXPECT_EQ(testenv::recorder().texts(),
              QStringList{QString::fromUtf8("Script fähiges CAD ist nicht angeschloßen.\nSehe Maske \"Configuraion\"!")});
}

TEST(WizardCommands, SaveOffersAllesThenTheSavedName)
{
    auto doc = apptest::bareDocument();
    const QString folder = testenv::testDir() + "/settings";
    QDir().mkpath(folder);
    // Sets a known current folder, because the check below requires that saving leaves it as it
    // was.
    QDir::setCurrent(testenv::testDir());
    CAssistent1 wizard;
    wizard.m_settings.m_strEBK25_1 = folder;
    wizard.m_settings.m_bTGK33_4 = true;
    QString offered;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog's folder and the last part of its selected name are joined, so the offer is
        // compared as one full path whichever form selectedFiles() uses.
        offered = dialog->directory().absolutePath() + "/" + dialog->selectedFiles().value(0).section('/', -1);
        dialog->selectFile(folder + "/mine.opt");
        // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    wizard.OnSaveSettings();
    EXPECT_EQ(offered.toStdString(), (folder + "/alles.opt").toStdString());
    EXPECT_EQ(wizard.SaveName, folder + "/mine");
    EXPECT_EQ(QDir::currentPath(), testenv::testDir());
    // The switch was set on the wizard only, so finding it in the document shows that it went
    // through the file. SaveName itself carries no extension.
    ASSERT_TRUE(doc->ReadSettingsFile(folder + "/mine.opt", false));
    EXPECT_TRUE(doc->m_settings.m_bTGK33_4);
}

// Both sides get different values for the same field, which makes a copy in the wrong direction or
// of the wrong field visible. m_bTGK25_1 travels in and by a push, but not back on OK; m_nRDK25
// and m_strEBK26_1 travel neither in nor back on OK.
TEST(WizardCopies, WhatTravelsIntoTheWizardAndBackOnOk)
{
    auto doc = apptest::bareDocument();
    SConversionSettings& d = doc->m_settings;
    d.m_strEBK25_3.clear();
    d.m_nRDK25 = 2;
    d.m_strEBK26_1 = "doc";
    d.m_strCL1K51_2 = "Standard";
    d.m_bTGK25_1 = true;
    doc->AnalysisLists[m_arrAnaLayerDef] = {"0", "WAND"};
    // This list is in neither copy: the wizard's stays empty, and that empty list does not wipe
    // the document's on the way back.
    doc->AnalysisLists[m_arrAnaLtypeDashes] = {"kept"};
    doc->WizardHelpMode = 3;

    CAssistent1 wizard;
    CopyIntoWizard(ValuesOf(*doc), wizard.values());
    EXPECT_EQ(wizard.m_settings.m_nRDK25, 0);      // never copied in
    EXPECT_TRUE(wizard.m_settings.m_strEBK26_1.isEmpty());
    EXPECT_TRUE(wizard.m_settings.m_bTGK25_1);     // copied in
    EXPECT_EQ(wizard.AnalysisLists[m_arrAnaLayerDef], QStringList({"0", "WAND"}));
    EXPECT_TRUE(wizard.AnalysisLists[m_arrAnaLtypeDashes].isEmpty());
    EXPECT_EQ(wizard.WizardHelpMode, 3);

    SConversionSettings& w = wizard.m_settings;
    w.m_nRDK25 = 3;
    w.m_strEBK26_1 = "wizard";
    w.m_strCL1K51_2 = "Neu";
    w.m_bTGK25_1 = false;  // configuration switches reach the document only through a push
    w.m_bTGK33_2 = true;
    // Row 1 has no old name, so "verloren" goes with it and "ä" stays paired with "ae".
    w.m_arrLBK72_Old = {"alt", "", "ä"};
    w.m_arrLBK72_New = {"neu", "verloren", "ae"};
    wizard.AnalysisLists[m_arrAnaLayerDef] = {"1"};
    CopyBackToDocument(wizard.values(), ValuesOf(*doc));
    EXPECT_EQ(d.m_nRDK25, 2);
    EXPECT_EQ(d.m_strEBK26_1, "doc");
    EXPECT_EQ(d.m_strCL1K51_2, "Standard");
    EXPECT_TRUE(d.m_bTGK25_1);
    EXPECT_TRUE(d.m_bTGK33_2);
    EXPECT_EQ(d.m_arrLBK72_Old, QStringList({"alt", "ä"}));
    EXPECT_EQ(d.m_arrLBK72_New, QStringList({"neu", "ae"}));
    EXPECT_EQ(doc->AnalysisLists[m_arrAnaLayerDef], QStringList{"1"});
    EXPECT_EQ(doc->AnalysisLists[m_arrAnaLtypeDashes], QStringList{"kept"});

    // A push takes the configuration switches too; a pull brings no empty row back.
    PushSettingsToDocument(wizard.values(), ValuesOf(*doc));
    EXPECT_FALSE(d.m_bTGK25_1);
    d.m_arrLBK71_Old = {"x"};
    d.m_arrLBK71_New = {"y"};
    wizard.WizardHelpMode = 1;
    doc->WizardHelpMode = 2;
    // The pull brings the new row of the 71 tables and two rows, not three, of table 72. Unlike
    // the first copy it leaves the wizard's help mode alone, so that stays 1 and does not become
    // 2.
    PullSettingsFromDocument(ValuesOf(*doc), wizard.values());
    EXPECT_EQ(w.m_arrLBK71_Old, QStringList{"x"});
    EXPECT_EQ(w.m_arrLBK72_Old, QStringList({"alt", "ä"}));
    EXPECT_EQ(wizard.WizardHelpMode, 1);
}

// RunWizard returns after the modal wizard has closed, so each driver is queued before the call.
// Only the accepted run copies the switch back, while the empty folder is filled even when the
// wizard is cancelled.
TEST(WizardRun, CancelKeepsTheDocumentButTheTempFolderIsSet)
{
    auto doc = apptest::bareDocument();
    doc->m_settings.m_strEBK25_3.clear();
    doc->m_settings.m_bTGK33_1 = false;
    QTimer::singleShot(0, [] {
        auto* wizard = qobject_cast<CAssistent1*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizard->m_settings.m_bTGK33_1 = true;
        wizard->reject();
    });
    EXPECT_NE(doc->RunWizard(kUser).result, QDialog::Accepted);
    EXPECT_FALSE(doc->m_settings.m_bTGK33_1);
    EXPECT_EQ(doc->m_settings.m_strEBK25_3, GetTempFolder());

    int flag = 1;
    doc->AppWizardFlag = &flag;
    QTimer::singleShot(0, [] {
        auto* wizard = qobject_cast<CAssistent1*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizard->m_settings.m_bTGK33_1 = true;
        wizard->findChild<QPushButton*>("1")->click();
    });
    EXPECT_EQ(doc->RunWizard(kUser).result, QDialog::Accepted);
    EXPECT_TRUE(doc->m_settings.m_bTGK33_1);
}

TEST(WizardCommands, ExitAnsweredNoLeavesTheDocumentAlone)
{
    auto doc = apptest::bareDocument();
    CAssistent1 wizard;
    wizard.m_pDoc = doc.get();
    wizard.m_settings.m_bTGK33_1 = true;
    testenv::recorder().scriptAnswers({MessageAnswer::No});
    wizard.OnExitProgram();
    EXPECT_EQ(testenv::recorder().texts(), QStringList{QString::fromUtf8(kExitQuestion)});
    EXPECT_FALSE(doc->m_settings.m_bTGK33_1);
    // Timer 555 must not be running once the question has been answered No.
    EXPECT_FALSE(wizard.TimerPending(555));
}

// Button 1011 pushes the wizard's settings, lets the document load the file and pulls the result.
// m_bTGK56_2 is switched off after writing, so it can come back only from the file; m_bTGK35_11,
// on only in the wizard, ends off because the load replaces the pushed value.
TEST(WizardCommands, LoadGoesThroughTheDocument)
{
    auto doc = apptest::bareDocument();
    const QString base = testenv::testDir() + "/plan";
    doc->m_settings.m_bTGK56_2 = true;
    doc->WriteOptionFile(base);
    doc->m_settings.m_bTGK56_2 = false;
    CAssistent1 wizard;
    wizard.m_pDoc = doc.get();
    wizard.m_settings.m_bTGK35_11 = true;  // pushed, then reset by the load
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(base + ".opt");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    wizard.pictureButton(1011)->click();
    EXPECT_TRUE(wizard.m_settings.m_bTGK56_2);
    EXPECT_FALSE(wizard.m_settings.m_bTGK35_11);
    EXPECT_EQ(wizard.SettingsName, base);
}

TEST(WizardStepHelp, ShownInItsModesWithTextHelpOnly)
{
    apptest::setFolders(testenv::sourceDir() + "/data");
    CAssistent1 wizard;
    auto helpLines = [&](int control) {
        QStringList lines;
        bool opened = false;
        QTimer::singleShot(0, [&] {
            // This is a plain condition and not an assertion, as no open help window is a valid
            // outcome.
            if (auto* help = qobject_cast<Chilfe*>(QApplication::activeModalWidget())) {
                opened = true;
                for (int i = 0; i < help->m_List->count(); ++i)
                    lines << help->m_List->item(i)->text();
                help->accept();
            }
        });
        wizard.OnStepHelp(control);
        // Without a help window no event loop has run and the timer is still waiting. It must fire
        // now, while lines and opened, which it holds by reference, still exist.
        QCoreApplication::processEvents();
        // The marker tells a window that never opened from one with an empty list.
        return opened ? lines : QStringList{"(none)"};
    };
    wizard.m_nMode = kBeginner;
    wizard.WizardHelpMode = 1;
    EXPECT_EQ(helpLines(1021), QStringList{"(none)"});  // expert only
    EXPECT_EQ(helpLines(1041), QStringList{QString::fromUtf8("Wählen Sie die Zeichnungen oder Ordner und den Zielordner.")});
    wizard.WizardHelpMode = 2;  // audio only
    EXPECT_EQ(helpLines(1041), QStringList{"(none)"});
}

}  // namespace

