#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "platform/process.h"
#include "test_env.h"

using namespace platform;

namespace {
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(Process, WaitsAndReportsTheExitCode)
{
    const StartResult r = startProgram("sh", {"-c", "exit 3"}, 0);
    EXPECT_EQ(r.status, StartStatus::Finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.ok());
}

TEST(Process, ArgumentsReachTheProgramUnchanged)
{
    // No shell sees the argument: quotes, ';' and "$(...)" arrive as they are.
    const QString tricky = "a b; echo gotcha $(id) 'q' \"d\" *";
    const QString out = testenv::testDir() + "/arg.txt";
    const StartResult r = startProgram("sh", {"-c", "printf %s \"$1\" > out.txt", "sh", tricky}, 5000,
                                       testenv::testDir());
    ASSERT_EQ(r.status, StartStatus::Finished) << r.error.toStdString();
    EXPECT_EQ(contents(testenv::testDir() + "/out.txt"), tricky.toUtf8());
}

TEST(Process, MissingProgramsAreReported)
{
    const QString notExecutable = testenv::testDir() + "/plain.txt";
    QFile(notExecutable).open(QIODevice::WriteOnly);
    for (const QString& program : {QString("norvane-no-such-program"), QString("/no/such/program"), notExecutable,
                                   QString()}) {
        for (int wait : {-1, 1000}) {
            const StartResult r = startProgram(program, {}, wait);
            EXPECT_EQ(r.status, StartStatus::NotFound) << program.toStdString();
            EXPECT_FALSE(r.ok());
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    const StartResult r = startProgram("sh", {"-c", "true"}, 1000, testenv::testDir() + "/missing");
    EXPECT_EQ(r.status, StartStatus::FailedToStart);
    EXPECT_TRUE(r.error.contains("missing")) << r.error.toStdString();
}

TEST(Process, TimeoutStopsTheProgram)
{
    QElapsedTimer timer;
    timer.start();
    const StartResult r = startProgram("sleep", {"30"}, 200);
    EXPECT_EQ(r.status, StartStatus::TimedOut);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("sleep")) << r.error.toStdString();
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST(Process, CrashIsReported)
{
    const StartResult r = startProgram("sh", {"-c", "kill -KILL $$"}, 5000);
    EXPECT_EQ(r.status, StartStatus::Crashed);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(Process, DetachedStartReturnsAtOnce)
{
    const QString done = testenv::testDir() + "/done.txt";
    const StartResult r = startProgram("sh", {"-c", "echo ok > done.txt"}, -1, testenv::testDir());
    ASSERT_EQ(r.status, StartStatus::Started) << r.error.toStdString();
    for (int i = 0; i < 100 && contents(done) != "ok\n"; ++i)
        QThread::msleep(50);
    EXPECT_EQ(contents(done), "ok\n");
}

TEST(Process, OutsideProgramsGetNoSecretFromTheEnvironment)
{
    qputenv("NORVANE_TRANSLATION_KEY", "secret-key-123");
    qputenv("NORVANE_PROCESS_TEST_PLAIN", "plain");
    const QString script = "printf '%s|%s' \"${NORVANE_TRANSLATION_KEY-unset}\" \"$NORVANE_PROCESS_TEST_PLAIN\" > env.tmp && mv env.tmp env.txt";
    struct Case {
        int wait;
        Secrets secrets;
        QByteArray expected;
    };
    for (const Case& c : {Case{5000, Secrets::Removed, "unset|plain"}, Case{-1, Secrets::Removed, "unset|plain"},
                          Case{5000, Secrets::Kept, "secret-key-123|plain"}}) {
        const QString out = testenv::testDir() + "/env.txt";
        QFile::remove(out);
        const StartResult r = startProgram("sh", {"-c", script}, c.wait, testenv::testDir(), c.secrets);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        for (int i = 0; i < 100 && contents(out).isEmpty(); ++i)
            QThread::msleep(50);
        EXPECT_EQ(contents(out), c.expected) << c.wait;
    }
    // The calling process keeps its own environment.
    EXPECT_EQ(qgetenv("NORVANE_TRANSLATION_KEY"), "secret-key-123");
    EXPECT_FALSE(environmentWithoutSecrets().contains("NORVANE_TRANSLATION_KEY"));
    qunsetenv("NORVANE_TRANSLATION_KEY");
    qunsetenv("NORVANE_PROCESS_TEST_PLAIN");
}
