// The document's settings commands and the active-settings dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/active_elements.h"
#include "app/document.h"
#include "app_test_support.h"
#include "platform/textfile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

using platform::MessageAnswer;

// Answers the next file dialog with the path (cancels it when empty); records the name it offered.
void answerFileDialog(const QString& path, QString* offered = nullptr, QString* title = nullptr)
{
    // Everything is captured by value because path may refer to a temporary that is gone when the
    // timer fires. The two output pointers are copied too, so the caller's strings must live until
    // the dialog has closed.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The offer is recorded before selectFile replaces it. Only the last path section of the
        // first selected file is used, joined to the dialog's folder; with nothing selected,
        // value(0) gives an empty name.
        if (offered)
            *offered = dialog->directory().absolutePath() + "/" + dialog->selectedFiles().value(0).section('/', -1);
        if (title)
            *title = dialog->windowTitle();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(SettingsCommands, CutAtLastDot)
{
    EXPECT_EQ(CutAtLastDot("/a/plan.opt"), "/a/plan");
    // The cut is made at the last dot of the whole path, even when that dot belongs to a folder:
    // "/a/my.folder/plan" loses "folder/plan" as well.
    EXPECT_EQ(CutAtLastDot("/a/my.folder/plan"), "/a/my");
    EXPECT_EQ(CutAtLastDot("/a/plan"), "/a/plan");
}

TEST(SettingsCommands, LoadResetsReadsTheFileAndKeepsTheSizeText)
{
    auto doc = apptest::bareDocument();
    const QString folder = testenv::testDir() + "/settings";
    QDir().mkpath(folder);
    doc->m_settings.m_bTGK33_1 = true;
    // The name is passed without an extension; the ".opt" is added while writing.
    doc->WriteOptionFile(folder + "/plan");
    ASSERT_TRUE(QFileInfo::exists(folder + "/plan.opt"));

    // The record goes back to its defaults after writing, so the switch found on later can only
    // have come from the file.
    doc->m_settings = SConversionSettings{};
    doc->ResetAllGroups();
    doc->m_settings.m_strEBK25_1 = folder;
    doc->m_settings.m_bTGK35_11 = true;  // not in the file: back to its default after the load
    doc->m_settings.m_strTXK22_SSIZE = "4711";
    // The working directory is fixed and remembered because the load must leave it as it was, both
    // after a choice and after a cancel.
    QDir::setCurrent(testenv::testDir());
    const QString before = QDir::currentPath();
    QString title;
    answerFileDialog(folder + "/plan.opt", nullptr, &title);
    doc->OnLoadSettings();
    EXPECT_EQ(title, "Laden alles");
    EXPECT_TRUE(doc->m_settings.m_bTGK33_1);
    EXPECT_FALSE(doc->m_settings.m_bTGK35_11);
    EXPECT_EQ(doc->m_settings.m_strTXK22_SSIZE, "4711");
    // Both names are kept as full paths without the extension.
    EXPECT_EQ(doc->SettingsName, folder + "/plan");
    EXPECT_EQ(doc->SaveName, folder + "/plan");
    EXPECT_EQ(QDir::currentPath(), before);

    // Cancelled: nothing changes.
    doc->m_settings.m_bTGK35_11 = true;
    // The switch was turned on again just before. A load would put it back to its default, as
    // above, so its staying on proves that nothing was read.
    answerFileDialog(QString());
    doc->OnLoadSettings();
    EXPECT_TRUE(doc->m_settings.m_bTGK35_11);
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(SettingsCommands, CommandLineLoadCutsTheNameAndReadsOpt)
{
    auto doc = apptest::bareDocument();
    const QString base = testenv::testDir() + "/plan";
    doc->m_settings.m_bTGK56_3 = true;
    doc->WriteOptionFile(base);
    // The switch was on when the file was written and is turned off here, so the load has to bring
    // it back.
    doc->m_settings.m_bTGK56_3 = false;
    doc->m_settings.m_strTXK22_SSIZE = "12";
    // No plan.cfg exists. The name is cut to "plan" and the ".opt" file beside it is read, so any
    // extension given on the command line leads to the same file.
    EXPECT_TRUE(doc->LoadOptionFile(base + ".cfg"));
    EXPECT_TRUE(doc->m_settings.m_bTGK56_3);
    EXPECT_EQ(doc->SettingsName, base);
    EXPECT_EQ(doc->SaveName, base);
    EXPECT_EQ(doc->m_settings.m_strTXK22_SSIZE, "12");
    EXPECT_FALSE(doc->LoadOptionFile(testenv::testDir() + "/missing.opt"));
}

TEST(SettingsCommands, FirstSaveOffersAllesInTheSettingsFolder)
{
    auto doc = apptest::bareDocument();
    const QString folder = testenv::testDir() + "/settings";
    QDir().mkpath(folder);
    doc->m_settings.m_strEBK25_1 = folder;
    // With no name saved before, the dialog has to fall back to "alles" in the folder set in
    // m_strEBK25_1.
    doc->SaveName.clear();
    QString offered;
    QString title;
    answerFileDialog(folder + "/mine.opt", &offered, &title);
    doc->OnSaveSettings();
    // The dialog shows the offered name with its default extension.
    EXPECT_EQ(offered.toStdString(), (folder + "/alles.opt").toStdString());
    EXPECT_EQ(title, "Speichern alles");
    EXPECT_TRUE(QFileInfo::exists(folder + "/mine.opt"));
    // SaveName holds the offered name here, although the file itself was written as mine.opt.
    EXPECT_EQ(doc->SaveName, "alles");
}

TEST(SettingsCommands, QuestionsAnsweredNoChangeNothing)
{
    auto doc = apptest::bareDocument();
    doc->m_settings.m_bTGK33_1 = true;
    doc->m_settings.m_bTGK95_11 = true;
    doc->m_settings.m_bTGK29_11 = true;
    // The whole record is compared with this copy, so a change to any member fails, not just one
    // to the three switches set above.
    const SConversionSettings before = doc->m_settings;
    for (int command : {32818, 32852, 32847, 32861, 32846, 32849}) {
        // Each command asks its own question, so an answer is scripted afresh on every pass.
        testenv::recorder().scriptAnswers({MessageAnswer::No});
        EXPECT_TRUE(doc->OnCommand(command));
        EXPECT_TRUE(doc->m_settings == before) << command;
    }
    // The counter-check with Yes: 32818 switches m_bTGK33_1 off but leaves m_bTGK95_11, which
    // belongs to another group, as it was.
    testenv::recorder().scriptAnswers({MessageAnswer::Yes});
    doc->OnCommand(32818);
    EXPECT_FALSE(doc->m_settings.m_bTGK33_1);
    EXPECT_TRUE(doc->m_settings.m_bTGK95_11);
}

TEST(SettingsCommands, ResetWithBothDefaultFilesMissingShowsTwoMessages)
{
    auto doc = apptest::bareDocument();
    // The recorder is shared between tests, so it is emptied first; otherwise earlier messages
    // would add to the count of three.
    testenv::recorder().clear();
    testenv::recorder().scriptAnswers({MessageAnswer::Yes});
    doc->OnCommand(32861);
    ASSERT_EQ(testenv::recorder().shown().size(), 3u);  // the question, then one message per file

    testenv::recorder().clear();
    testenv::recorder().scriptAnswers({MessageAnswer::Yes});
    doc->OnCommand(32846);
    EXPECT_EQ(testenv::recorder().texts().last(), QString::fromUtf8("Datei START.DEF nicht geöffnet."));
}

TEST(SettingsCommands, SaveAsDefaultsWritesDefaultOptInTheProgramFolder)
{
    auto doc = apptest::bareDocument();
    testenv::recorder().scriptAnswers({MessageAnswer::Yes});
    doc->OnCommand(32862);
    EXPECT_TRUE(QFileInfo::exists(g_szProgramFolder + "/default.opt"));
}

// ---- the active-settings dialog ----

QStringList descriptions()
{
    // After a heading line come pairs: a key in brackets, then the text shown for it. An RDK key
    // ends in the radio value it stands for, so "[IDC_RDK36_1]" means m_nRDK36 equal to 1. "Option
    // 1" is deliberately the beginning of "Option 10" here, which the prefix checks below rely on.
    return {"Beschreibungen",
            "[IDC_TGK33_1]", "Koordinaten: Option 1.",
            "[IDC_TGK33_2]", "Koordinaten: Option 2.",
            "[IDC_TGK56_1]", "Objekte entfernen: Option 1",
            "[IDC_TGK56_10]", "Objekte entfernen: Option 10",
            "[IDC_TGK57_4]", "Zerlegen 4.",
            "[IDC_TGK57_5]", "Zerlegen 5.",
            "[IDC_TGK31_1]", "Layer 1.",
            "[IDC_RDK36_1]", "Linienarten: Auswahl 1.",
            "[IDC_TGK95_11]", "Polylinien 11.",  // kind 2: passed over in kind 1
            ""};
}

TEST(ActiveElements, ListsFollowTheSwitchesOfTheKind)
{
    SConversionSettings s;
    s.m_bTGK33_1 = true;
    s.m_bTGK57_4 = true;
    s.m_bTGK57_5 = true;  // two of the trio on: neither counts
    s.m_nRDK36 = 1;
    s.m_bTGK95_11 = true;
    // m_bTGK33_1 and the radio value 1 make up the active list. m_bTGK95_11 is on too, but it
    // belongs to kind 2 and appears in neither list. The two switches of the trio cancel each
    // other and are listed as possible.
    const activeelements::Lists lists = activeelements::Fill(descriptions(), 1, true, s);
    EXPECT_EQ(lists.active, QStringList({"Koordinaten: Option 1.", "Linienarten: Auswahl 1."}));
    EXPECT_EQ(lists.possible, QStringList({"Koordinaten: Option 2.", "Objekte entfernen: Option 1",
                                           "Objekte entfernen: Option 10", "Zerlegen 4.", "Zerlegen 5.",
                                           "Layer 1."}));
    // Without extras an off "[IDC_TGK31_1]" is in neither list.
    EXPECT_FALSE(activeelements::Fill(descriptions(), 1, false, s).possible.contains("Layer 1."));
}

TEST(ActiveElements, ClosingSwitchesExactlyTheActiveOnesAndPrefixesCount)
{
    SConversionSettings s;
    s.m_bTGK33_2 = true;
    s.m_bTGK37_11 = true;  // no description: switched off at closing
    s.m_nRDK36 = 2;
    s.m_bTGK95_11 = true;  // another kind: untouched
    // The list names the first coordinate option but not the second, so m_bTGK33_1 goes on and
    // m_bTGK33_2 goes off.
    activeelements::ApplyActive(descriptions(), 1, {"Koordinaten: Option 1.", "Objekte entfernen: Option 10"}, s);
    EXPECT_TRUE(s.m_bTGK33_1);
    EXPECT_FALSE(s.m_bTGK33_2);
    EXPECT_FALSE(s.m_bTGK37_11);
    // "Option 1" begins "Option 10": the shorter one's key is switched on too.
    EXPECT_TRUE(s.m_bTGK56_1);
    EXPECT_TRUE(s.m_bTGK56_10);
    // The radio value stays 2 although its group has no entry in the active list; closing clears
    // switches, not this number.
    EXPECT_EQ(s.m_nRDK36, 2);
    EXPECT_TRUE(s.m_bTGK95_11);

    QStringList source = {"Objekte entfernen: Option 1", "Zerlegen 4."};
    QStringList target = {"Objekte entfernen: Option 10"};
    // Row 0, "Option 1", leaves the source but is not added to the target, because "Option 10"
    // there begins with the same text and counts as a match.
    activeelements::Move(source, target, {0});
    EXPECT_EQ(source, QStringList{"Zerlegen 4."});
    EXPECT_EQ(target, QStringList{"Objekte entfernen: Option 10"});
}

TEST(ActiveElements, ShippedDescriptionsRoundTripEverySwitchOfEachKind)
{
    bool ok = false;
    const QStringList lines =
        platform::readTextLines(testenv::sourceDir() + "/data/PROGRAM/HELP/german/prot_g.txt", &ok);
    ASSERT_TRUE(ok);
    for (int kind = 1; kind <= 3; ++kind) {
        SConversionSettings s;
        // The switches come from several groups, so each kind finds some that are its own and some
        // it has to leave alone.
        s.m_bTGK33_1 = s.m_bTGK56_10 = s.m_bTGK95_12 = s.m_bTGK29_14 = s.m_bTGK30_21 = true;
        s.m_nTGK28 = 2;
        const SConversionSettings before = s;
        const activeelements::Lists lists = activeelements::Fill(lines, kind, true, s);
        // Applying the list that Fill has just produced must change nothing, or merely opening and
        // closing the dialog would alter the settings.
        activeelements::ApplyActive(lines, kind, lists.active, s);
        EXPECT_TRUE(s == before) << kind;
    }
}

TEST(ActiveElements, DialogClosedWithCancelStillHandsBackItsChanges)
{
    auto doc = apptest::bareDocument();
    QDir().mkpath(g_szProgramFolder + "/PROGRAM/HELP/german");
    ASSERT_TRUE(platform::writeTextLines(g_szProgramFolder + "/PROGRAM/HELP/german/prot_g.txt", descriptions()));
    // The variable is removed so that the state of button 1010, checked below, does not depend on
    // the environment the tests run in.
    qunsetenv("MORVEX2006");
    doc->m_settings.m_bTGK33_2 = false;
    // The title stays empty until the callback has run, so comparing it also proves that the
    // dialog was opened.
    QString title;
    bool defaultsEnabled = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CAktiveElemente*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        defaultsEnabled = dialog->findChild<QPushButton*>("1010")->isEnabled();
        QListWidget* possible = dialog->findChild<QListWidget*>("1064");
        possible->findItems("Koordinaten: Option 2.", Qt::MatchExactly).value(0)->setSelected(true);
        // This moves the selected description to the active list; the reject that follows does not
        // take the move back.
        dialog->findChild<QPushButton*>("1012")->click();
        dialog->reject();
    });
    doc->OnCommand(32817);
    EXPECT_EQ(title, "Aktive Manipulation auflisten");
    EXPECT_TRUE(defaultsEnabled);
    EXPECT_TRUE(doc->m_settings.m_bTGK33_2);
}

}  // namespace
