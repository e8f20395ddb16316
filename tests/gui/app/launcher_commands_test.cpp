// The document's commands that open the launcher's dialogs: the file selection on the document's
// selection (driven as a person would), the loading of new analysis lists, the program-wide
// option dialogs and the script runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "app_test_support.h"
#include "launcher/dialog_services.h"
#include "launcher/cprototyp.h"
#include "startmodule/file_list.h"
#include "launcher/file_list_writer.h"
#include "launcher/prototype_results.h"
#include "launcher/zeldlgselectfile.h"
#include "pages/zeldlgrastertovector.h"
#include "pages/zelgoogletranslation.h"
#include "platform/textfile.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

// Runs action on the modal dialog the next command opens.
template <typename Dialog, typename Action>
void whenModal(Action action)
{
    // A zero-delay timer fires only once an event loop runs, so this must be called before the
    // command: the command's modal loop then delivers the callback while the dialog is active.
    // action is copied into the lambda because whenModal has returned by then. Every action has to
    // end by closing the dialog, since the command blocks until it is closed.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The assertion returns from this lambda only, not from the test body, and keeps action
        // from being called on null.
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

}  // namespace

TEST(LauncherCommands, FileSelectionFillsTheDocumentsSelectionAndItsFileList)
{
    auto doc = apptest::bareDocument();
    const QString dir = testenv::testDir();
    // The two sizes, 3000 and 2000 bytes, add up to the "5000" expected in the size text below.
    apptest::writeFile(dir + "/in/eins.dxf", QByteArray(3000, 'x'));
    apptest::writeFile(dir + "/in/Ordner/zwei.dwg", QByteArray(2000, 'x'));
    QDir().mkpath(dir + "/ziel");
    // One file is already selected, so the dialog has to append the folder's file behind it
    // instead of starting a new list.
    doc->m_settings.m_arrLBK22_SSELECT = {dir + "/in/eins.dxf"};

    launcher::resetDialogServices();
    // Both folder buttons go through this one service, and only the dialog title tells them apart.
    // The lambda refers to the local dir, so the services are reset right after the command.
    launcher::dialogServices().chooseFolder = [&](QWidget*, const QString& title) {
        return title.startsWith("Pfad mit") ? dir + "/in/Ordner" : dir + "/ziel";
    };
    testenv::recorder().scriptAnswers({platform::MessageAnswer::No});
    whenModal<ZelDlgSelectFile>([](ZelDlgSelectFile& dialog) {
        dialog.findChild<QPushButton*>("1036")->click();  // the folder, without subfolders
        dialog.findChild<QPushButton*>("1010")->click();  // the target folder
        dialog.findChild<QAbstractButton*>("1055")->click();
        dialog.findChild<QAbstractButton*>("1064")->click();  // DXF 2000 to 2002
        dialog.findChild<QPushButton*>("1")->click();
    });
    ASSERT_TRUE(doc->OnCommand(32797));
    launcher::resetDialogServices();

    const SConversionSettings& s = doc->m_settings;
    EXPECT_EQ(s.m_arrLBK22_SSELECT, (QStringList{dir + "/in/eins.dxf", dir + "/in/Ordner/zwei.dwg"}));
    EXPECT_EQ(s.m_strEBK22_D, dir + "/ziel");
    EXPECT_EQ(s.m_strTXK22_SSIZE, QStringLiteral("5000"));
    EXPECT_EQ(s.m_strLB1K20_SOURCE, QStringLiteral("Unbekannt"));
    // The label carries only the first of the two selected files.
    EXPECT_EQ(doc->SelectionLabel, dir + "/in/eins.dxf");
    // The chosen output format lands in the program-wide options, not in the document's settings.
    EXPECT_FALSE(settings::programOptions().g_bDWG);
    EXPECT_TRUE(settings::programOptions().g_b2000_2002);

    // The file list of the next pass carries the selection and the target.
    const QString list = dir + "/dateien.xwi";
    // Writing the list and reading it back shows that both paths keep their order and that the
    // target survives as the output.
    ASSERT_TRUE(launcher::WriteFileList(list, s, QString(), s.m_strEBK22_D, 0));
    QString output;
    QStringList inputs;
    ASSERT_TRUE(launcher::ReadFileList(list, output, inputs));
    EXPECT_EQ(inputs, s.m_arrLBK22_SSELECT);
    EXPECT_EQ(output, dir + "/ziel");
}

TEST(LauncherCommands, CancelledSelectionChangesNothing)
{
    auto doc = apptest::bareDocument();
    doc->m_settings.m_arrLBK22_SSELECT = {"/in/a.dxf"};
    doc->m_settings.m_strEBK22_D = testenv::testDir();
    const SConversionSettings before = doc->m_settings;
    whenModal<ZelDlgSelectFile>([](ZelDlgSelectFile& dialog) {
        // The list is emptied inside the dialog first, so Cancel has a real change to discard.
        dialog.findChild<QPushButton*>("1035")->click();  // remove all
        dialog.findChild<QPushButton*>("2")->click();
    });
    ASSERT_TRUE(doc->OnCommand(32797));
    EXPECT_EQ(doc->m_settings.m_arrLBK22_SSELECT, before.m_arrLBK22_SSELECT);
    EXPECT_EQ(doc->m_settings.m_strEBK22_D, before.m_strEBK22_D);
}

TEST(LauncherCommands, TheDocumentTakesNewAnalysisListsOnce)
{
    auto doc = apptest::bareDocument();
    const QString temp = testenv::testDir() + "/temp/";
    QDir().mkpath(temp);
    g_strTempFolder = temp;
    apptest::writeFile(temp + "mar.AreNewAnalizeData", "\xFF\xFE");
    // The text is UTF-16 little endian: byte order mark, "B", CR, LF, two bytes each. The explicit
    // length 8 is needed because the zero bytes would end a C string, and the split literal keeps
    // "B" from being read as part of the hex escape.
    apptest::writeFile(temp + "mar.5", QByteArray("\xFF\xFE" "B\0\r\0\n\0", 8));
    doc->LoadNewAnalysisLists();
    EXPECT_EQ(doc->AnalysisLists[m_arrAnaBlocksDef], QStringList{"B"});
    EXPECT_FALSE(QFile::exists(temp + "mar.AreNewAnalizeData"));
    // The marker file is gone after the first load, so a second call must leave this replaced list
    // alone.
    doc->AnalysisLists[m_arrAnaBlocksDef] = {"kept"};
    doc->LoadNewAnalysisLists();
    EXPECT_EQ(doc->AnalysisLists[m_arrAnaBlocksDef], QStringList{"kept"});
}

TEST(LauncherCommands, ThePrototypeCommandAnalysesTheChosenPrototypeAndKeepsItsSwitches)
{
    auto doc = apptest::bareDocument();
    g_szProgramFolder = testenv::binDir();  // the supplied prototypes and the library
    g_strTempFolder = testenv::testDir() + "/temp/";
    QDir().mkpath(g_strTempFolder);
    // This switch is not among the seven checked together below; it is set beforehand to see that
    // OK keeps it.
    doc->m_settings.m_bTGK21_52 = true;
    whenModal<CPrototyp>([](CPrototyp& dialog) {
        auto* names = dialog.findChild<QComboBox*>("1147");
        const int index = names->findText("Maschinenbau (ISO)");
        names->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit names->activated(index);
        dialog.findChild<QPushButton*>("1")->click();
    });
    ASSERT_TRUE(doc->OnCommand(32856));
    const SConversionSettings& s = doc->m_settings;
    EXPECT_EQ(s.m_strEBK21_DXFNAME, testenv::binDir() + "/RV-Prototypes/Norvane-Maschinenbau.dxf");
    EXPECT_TRUE(s.m_bTGK21_11 && s.m_bTGK21_21 && s.m_bTGK21_22 && s.m_bTGK21_31 && s.m_bTGK21_32 &&
                s.m_bTGK21_41 && s.m_bTGK21_42);
    EXPECT_TRUE(s.m_bTGK21_52);
    EXPECT_TRUE(launcher::prototypeLists().m_arrProtoLayer.contains("MITTELLINIE"));
    EXPECT_TRUE(launcher::prototypeLists().m_arrProtoStyle.contains("ISO-3098"));
}

TEST(LauncherCommands, OptionDialogsOpenModallyAndTheScriptCommandStartsTheCadProgram)
{
    auto doc = apptest::bareDocument();
    // The flags turn true only inside the callbacks, which proves that each command opened a
    // dialog of the expected type.
    bool translation = false, raster = false;
    whenModal<ZelGoogleTranslation>([&](ZelGoogleTranslation& dialog) {
        translation = true;
        dialog.reject();
    });
    ASSERT_TRUE(doc->OnCommand(32900));
    whenModal<ZelDlgRasterToVector>([&](ZelDlgRasterToVector& dialog) {
        raster = true;
        dialog.reject();
    });
    ASSERT_TRUE(doc->OnCommand(32799));
    EXPECT_TRUE(translation);
    EXPECT_TRUE(raster);

    // 32863: the configured CAD program runs every script of the pass's script list (two chosen
    // drawings, so each start is waited for).
    const QString dir = testenv::testDir();
    const QString cad = dir + "/cad";
    apptest::writeFile(cad, "#!/bin/sh\necho \"$2\" >> \"$(dirname \"$0\")/record.txt\"\n");
    QFile::setPermissions(cad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    g_strTempFolder = dir + "/temp/";
    const QString script = g_strTempFolder + "eins.scr";
    apptest::writeFile(script, "_.QSAVE\n");
    ASSERT_TRUE(platform::writeTextLines(g_strTempFolder + "morvexrv-scr.txt", {script}));
    doc->m_settings.m_strEBK27_1 = cad;
    doc->m_settings.m_nRDK27 = 1;
    doc->m_settings.m_arrLBK22_SSELECT = {dir + "/a.dxf", dir + "/b.dxf"};
    ASSERT_TRUE(doc->OnCommand(32863));
    QFile record(dir + "/record.txt");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The whole file is compared after trimming the newline of echo, so a second start would add a
    // line and fail here.
    EXPECT_EQ(QString::fromUtf8(record.readAll()).trimmed(), script);
}
