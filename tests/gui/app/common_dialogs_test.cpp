// The folder, file and progress dialogs, answered as a person would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "helpers/common_dialogs.h"
#include "test_env.h"

namespace {

// Answers the next modal file dialog with the path (or cancels it when the path is empty).
void answerFileDialog(const QString& path)
{
    // The timer fires only once an event loop runs, which here is the loop of the modal dialog, so
    // this has to be called before the dialog opens. The path is captured by copy because the
    // function has returned by then.
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(DirDialog, MissingRootReturnsFalseWithoutShowingTheBrowser)
{
    CDirDialog dialog;
    dialog.m_strInitialDir = testenv::testDir() + "/missing";
    // No answer is queued here: a dialog that did open would wait for a user and the test would
    // not end.
    EXPECT_FALSE(dialog.BrowseForFolder());
}

TEST(DirDialog, ChosenFolderAndEmptyTitle)
{
    const QString folder = testenv::testDir() + "/plans";
    QDir().mkpath(folder);
    CDirDialog dialog;
    dialog.m_strSelDir = testenv::testDir();
    QString title;
    // Capturing by reference is fine because BrowseForFolder returns only after the dialog has
    // been answered. The title has to be read while the dialog is still open.
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        title = browser->windowTitle();
        browser->selectFile(folder);
        QMetaObject::invokeMethod(browser, "accept");
    });
    ASSERT_TRUE(dialog.BrowseForFolder());
    EXPECT_EQ(dialog.m_strPath, folder);
    // No title was set on the dialog, so this is its default.
    EXPECT_EQ(title, "Open");
}

TEST(DirDialog, WithoutAStartFolderOpensInTheHomeFolder)
{
    // The working folder is the program's; the chooser must not start there.
    QDir::setCurrent(testenv::testDir());
    CDirDialog dialog;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        shown = browser->directory().absolutePath();
        browser->reject();
    });
    // Closing the chooser without a choice gives false, as a missing root does.
    EXPECT_FALSE(dialog.BrowseForFolder());
    EXPECT_EQ(shown, QDir::home().absolutePath());
}

TEST(FileDialog, FilterAndSaveWithDefaultExtension)
{
    // The filter text holds a description and a pattern parted by "|" and ends with "||". Each
    // pair becomes one Qt name filter with the pattern in brackets.
    EXPECT_EQ(FileDialogNameFilters("Dateiliste( *.opt )|*.opt||"), QStringList{"Dateiliste( *.opt ) (*.opt)"});
    QDir::setCurrent(testenv::testDir());
    CLSList save(false, "opt", "alles", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Dateiliste( *.opt )|*.opt||");
    answerFileDialog(testenv::testDir() + "/plan");
    ASSERT_EQ(save.DoModal(), 1);
    // The name typed has no extension, so the default one is added: "plan" becomes "plan.opt".
    EXPECT_EQ(save.GetPathName(), testenv::testDir() + "/plan.opt");

    CLSList cancelled(true, "opt", "", OFN_HIDEREADONLY, "Dateiliste( *.opt )|*.opt||");
    answerFileDialog(QString());
    // DoModal gives 1 for an accepted dialog and 2 for a cancelled one.
    EXPECT_EQ(cancelled.DoModal(), 2);
}

TEST(ProgressDialog, DisablesItsOwnerAndCancelKeepsItOpen)
{
    QWidget owner;
    owner.show();
    {
        CProgressDlg progress;
        progress.Create(&owner);
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_EQ(progress.windowTitle(), "Process");
        // The child widgets are found by object names that are numbers written as text: "1004" is
        // the percent label, "2" the cancel button.
        EXPECT_EQ(progress.findChild<QLabel*>("1004")->text(), " 0 %");
        // The click is only remembered for CheckCancelButton. The window stays open and still
        // counts steps, so the code doing the work decides when to stop.
        progress.findChild<QPushButton*>("2")->click();
        EXPECT_TRUE(progress.CheckCancelButton());
        EXPECT_TRUE(progress.isVisible());
        progress.StepIt();
        EXPECT_EQ(progress.m_Progress->value(), 1);
    }
    // Leaving its scope enables the owner again.
    EXPECT_TRUE(owner.isEnabled());

    // An owner that was disabled before stays disabled.
    owner.setEnabled(false);
    {
        CProgressDlg progress;
        progress.Create(&owner);
        // Closed by hand here and then destroyed at the end of the block. Neither step may enable
        // an owner that Create found disabled.
        progress.DestroyWindow();
    }
    EXPECT_FALSE(owner.isEnabled());
}

}  // namespace
