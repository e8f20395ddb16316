// Start-up of the application object and the main frame's commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "app/app.h"
#include "app/cassistent1.h"
#include "app/document.h"
#include "app/lock_keys.h"
#include "app/main_frame.h"
#include "helpers/startup_values.h"
#include "app_test_support.h"
#include "platform/profile.h"
#include "settings/settings_globals.h"
#include "test_env.h"

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(App, StartsWithTheCommandLineFilesAndOpensTheWizardCommand)
{
    apptest::setFolders(testenv::binDir());
    const QString in = testenv::testDir() + "/in/a.dxf";
    apptest::writeFile(in, "0");
    {
        CMavrin01App app;
        ASSERT_TRUE(app.InitInstance({"-B", testenv::testDir() + "/out", "/D"}));
        EXPECT_FALSE(startupValues().batch);
        EXPECT_TRUE(startupValues().flagD);
        EXPECT_EQ(app.document()->m_settings.m_strEBK22_D, testenv::testDir() + "/out");
        EXPECT_EQ(app.document()->Title, "Tolbrek");
        // The posted command opens the wizard in expert mode; it is closed with Escape.
        int mode = 0;
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<CAssistent1*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            mode = wizard->m_nMode;
            wizard->reject();
        });
        settle();
        EXPECT_EQ(mode, 3);
        EXPECT_TRUE(testenv::recorder().texts().isEmpty());
        app.m_iWizardFlag = 3;
    }
    EXPECT_EQ(platform::ProfileStore().readInt("Norvane 2020", "Assistent", 1), 3);
}

TEST(App, MainFrameMenuAndMinimumSize)
{
    apptest::setFolders(testenv::binDir());
    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    EXPECT_EQ(frame->minimumSize(), QSize(660, 530));
    frame->resize(400, 300);
    EXPECT_GE(frame->width(), 660);
    EXPECT_GE(frame->height(), 530);
    QStringList commands;
    for (QAction* action : frame->menuBar()->findChildren<QAction*>())
        if (!action->objectName().isEmpty())
            commands << action->objectName();
    for (const char* command : {"32893", "32855", "32813", "32876", "32901", "32897"})
        EXPECT_TRUE(commands.contains(command)) << command;
    // "Ende" shows its keys, named in German (the application loads Qt's German texts).
    auto* exit = frame->menuBar()->findChild<QAction*>("32893");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "&Ende\tStrg+Q");
    auto* video = frame->menuBar()->findChild<QAction*>("32901");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->isEnabled());

    // The exit command asks; No changes nothing.
    testenv::recorder().clear();
    testenv::recorder().scriptAnswers({platform::MessageAnswer::No});
    frame->OnCommand(32893);
    EXPECT_EQ(testenv::recorder().texts(), QStringList{"Norvane 2020 beenden?"});
    EXPECT_TRUE(frame->isVisible());
}

// The Caps Lock and Num Lock indicators show their texts only while the key is on; a state
// nobody can tell leaves them dark.
TEST(App, LockKeyIndicatorsFollowTheKeys)
{
    apptest::setFolders(testenv::binDir());
    std::optional<bool> caps, num;
    const LockKeySource previous = SetLockKeySource([&](LockKey key) { return key == LockKey::Caps ? caps : num; });
    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    auto text = [&](const char* id) { return frame->statusBar()->findChild<QLabel*>(id)->text(); };
    EXPECT_EQ(text("59137"), "");
    EXPECT_EQ(text("59138"), "");
    caps = true;
    num = false;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &release);
    EXPECT_EQ(text("59137"), "CAP");
    EXPECT_EQ(text("59138"), "");
    num = true;
    caps.reset();
    frame->UpdateIndicators();
    EXPECT_EQ(text("59137"), "");
    EXPECT_EQ(text("59138"), "NUM");
    SetLockKeySource(previous);
}

TEST(App, BatchStartConvertsWithoutAskingAndSetsTheExitCode)
{
    apptest::setFolders(testenv::binDir());
    const QString in = testenv::testDir() + "/in";
    apptest::writeFile(in + "/a.dxf", "A");
    // The wizard's file selection keeps only a target folder that exists.
    QDir().mkpath(testenv::testDir() + "/out");
    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance(
        {"-A", in, "-B", testenv::testDir() + "/out", "-C", testenv::sourceDir() + "/examples/options/dxf-r2000.opt"}));
    EXPECT_TRUE(startupValues().batch);
    apptest::RecordingModule module;
    module.failNames = {"a.dxf"};
    app.document()->m_startModule = module.function();
    // The wizard's timers run the selection and the conversion and end the program.
    apptest::waitUntil([&] { return app.batchFinished(); });
    EXPECT_EQ(module.calls.size(), 1u);
    EXPECT_EQ(app.batchExitCode(), 1);
    apptest::finishApplicationLoop();
}

}  // namespace


TEST(App, RecentFilesComeFromTheProfileAndKeepFour)
{
    apptest::setFolders(testenv::binDir());
    platform::ProfileStore profile;
    const QStringList files{"/p/a.opt", "/p/b.opt", "/p/c.opt"};
    for (int n = 1; n <= 4; ++n)
        profile.writeString("Recent File List", QStringLiteral("File%1").arg(n), n <= files.size() ? files[n - 1] : QString());
    CMavrin01App app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.m_RecentFiles.Entries(), files);
    app.m_RecentFiles.Add("/p/d.opt");
    app.m_RecentFiles.Add("/p/e.opt");
    app.m_RecentFiles.Add("/p/b.opt");  // moves up, nothing doubled
    const QStringList expected{"/p/b.opt", "/p/e.opt", "/p/d.opt", "/p/a.opt"};
    EXPECT_EQ(app.m_RecentFiles.Entries(), expected);
    RecentFileList again;
    again.Load();
    EXPECT_EQ(again.Entries(), expected);
}
