// The CAD program started for every script of the script list, on both roads, with a fake
// program that records its arguments.
#include <gtest/gtest.h>

#include "launcher/script_runs.h"
#include "platform/textfile.h"
#include "test_env.h"

#include <QFile>
#include <QThread>

namespace {

// A program that appends its arguments, one line each, to record.txt beside it.
QString fakeProgram(const QString& dir, const QString& name)
{
    const QString path = dir + u'/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"$(dirname \"$0\")/record.txt\"; done\n");
    // Closing writes the script out and allows it to be started, as Linux does not execute a file
    // open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A missing record gives an empty list, which is also the result while the program has not written
// yet. Skipping empty parts drops the one after the last line end, but an empty argument would go
// unseen too.
QStringList recorded(const QString& dir)
{
    QFile f(dir + QStringLiteral("/record.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(ScriptRuns, DocumentRoadStartsTheProgramForEveryScriptAndWaits)
{
    const QString dir = testenv::testDir();
    SConversionSettings s;
    settings::ProgramOptions o;
    s.m_strEBK27_1 = fakeProgram(dir, QStringLiteral("cad"));
    s.m_nRDK27 = 1;
    s.m_arrLBK22_SSELECT = QStringList{"/in/a.dxf", "/in/b.dxf"};
    const QStringList scripts = {dir + QStringLiteral("/morvexrv-1.scr"), dir + QStringLiteral("/morvexrv 2.scr")};
    for (const QString& sc : scripts)
        ASSERT_TRUE(platform::writeTextLines(sc, {"_.OPEN"}));
    // This list file in the temp folder names the scripts to run, one path a line. RunScriptsInCad
    // gets only the folder and finds the scripts through it.
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/morvexrv-scr.txt"), scripts));
    // The result is the number of programs started. This road waits for each one, so the record
    // can be read at once and its order is fixed.
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Document, dir + u'/'), 2);
    // Each start gets "/b" and the script path. The second path holds a blank and still arrives as
    // one argument.
    EXPECT_EQ(recorded(dir), (QStringList{"/b", scripts[0], "/b", scripts[1]}));

    s.m_nRDK27 = 4;  // LT 2.0: a message, no start
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Document, dir), 0);
    EXPECT_EQ(testenv::recorder().shown().size(), 1u);
    s.m_nRDK27 = 1;
    // The choice is back to one that started programs above, so the 0 below comes from this switch
    // alone.
    o.m_b2008_ACADSTARTACTIVE = true;
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Document, dir), 0);
}

TEST(ScriptRuns, WizardRoadRewritesScriptsForOtherProgramsAndReportsAMissingProgram)
{
    const QString dir = testenv::testDir();
    SConversionSettings s;
    settings::ProgramOptions o;
    s.m_strEBK27_1 = fakeProgram(dir, QStringLiteral("zeze"));
    // With this choice the wizard road rewrites the script file itself before the program gets its
    // path; the bytes are checked below.
    s.m_nRDK27 = 2;
    const QString script = dir + QStringLiteral("/morvexrv-1.scr");
    ASSERT_TRUE(platform::writeTextLines(script, {"_.OPEN", "\"/o/ä.dwg\""}));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/morvexrv-scr.txt"), {script}));
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Wizard, dir), 1);
    // Waits at most 100 times 20 ms, two seconds. The fake program appends its lines one by one,
    // so the loop goes on until both are there.
    for (int i = 0; i < 100 && recorded(dir).size() < 2; ++i)
        QThread::msleep(20);  // the wizard road does not wait for the program
    EXPECT_EQ(recorded(dir), (QStringList{"/b", script}));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The letter ä has become the single byte E4, and every line, the last one included, ends in
    // CR LF.
    EXPECT_EQ(f.readAll(), QByteArray("_.OPEN\r\n\"/o/\xe4.dwg\"\r\n"));  // 8-bit text

    s.m_strEBK27_1 = dir + QStringLiteral("/no-such-program");
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Wizard, dir), 0);
    // The count is exact, so the successful start before this one must not have shown a message.
    ASSERT_EQ(testenv::recorder().shown().size(), 1u);
    EXPECT_TRUE(testenv::recorder().texts().join(u'\n').contains(QStringLiteral("no-such-program")));

    s.m_nRDK27 = 0;  // no script CAD choice: nothing, no message
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Wizard, dir), 0);
    EXPECT_EQ(testenv::recorder().shown().size(), 1u);
}

TEST(ScriptRuns, TheCadProgramGetsNoTranslationKey)
{
    const QString dir = testenv::testDir();
    const QString program = dir + QStringLiteral("/cad");
    {
        // The block ends the life of the file object and so closes the script before it is made
        // executable and started.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The shell form ${NAME-none} gives "none" only when the variable is unset. A variable
        // that is merely emptied would record "key=" and fail the test.
        f.write("#!/bin/sh\necho \"key=${NORVANE_TRANSLATION_KEY-none}\" >> \"$(dirname \"$0\")/record.txt\"\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SConversionSettings s;
    settings::ProgramOptions o;
    s.m_strEBK27_1 = program;
    s.m_nRDK27 = 1;
    s.m_arrLBK22_SSELECT = QStringList{"/in/a.dxf", "/in/b.dxf"};
    const QString script = dir + QStringLiteral("/morvexrv-1.scr");
    ASSERT_TRUE(platform::writeTextLines(script, {"_.OPEN"}));
    ASSERT_TRUE(platform::writeTextLines(dir + QStringLiteral("/morvexrv-scr.txt"), {script}));
    // A child process inherits the environment of the test, so the key would reach the program
    // unless the start removes it.
    qputenv("NORVANE_TRANSLATION_KEY", "the-users-key");
    EXPECT_EQ(launcher::RunScriptsInCad(s, o, launcher::ScriptRoad::Document, dir + u'/'), 1);
    // The document road has waited for the program, so the key can go now. It must not stay set
    // for later tests in the same process.
    qunsetenv("NORVANE_TRANSLATION_KEY");
    EXPECT_EQ(recorded(dir), QStringList{"key=none"});
}
