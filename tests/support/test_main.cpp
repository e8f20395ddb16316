// Test main of every test program: a QApplication on the offscreen platform, and per test a
// private temporary folder that XDG_CACHE_HOME and XDG_CONFIG_HOME point into, plus a fresh
// message recorder, so tests never touch the real home folder or each other's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "test_env.h"

namespace {

std::unique_ptr<QTemporaryDir> g_dir;
std::shared_ptr<platform::MessageRecorder> g_recorder;

class IsolationListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        g_dir = std::make_unique<QTemporaryDir>();
        const QString root = g_dir->path();
        QDir(root).mkpath("cache");
        QDir(root).mkpath("config");
        QDir(root).mkpath("work");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        g_recorder = std::make_shared<platform::MessageRecorder>();
        platform::installMessageService(g_recorder);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        platform::installMessageService(nullptr);
        g_recorder.reset();
        g_dir.reset();
    }
};

}  // namespace

namespace testenv {

platform::MessageRecorder& recorder() { return *g_recorder; }

QString testDir() { return g_dir ? g_dir->path() + "/work" : QDir::tempPath(); }

QString sourceDir()
{
    const QByteArray env = qgetenv("NORVANE_SOURCE_DIR");
    return env.isEmpty() ? QString(NORVANE_SOURCE_DIR_DEFAULT) : QFile::decodeName(env);
}

QString binDir()
{
    const QByteArray env = qgetenv("NORVANE_BIN_DIR");
    return env.isEmpty() ? QString(NORVANE_BIN_DIR_DEFAULT) : QFile::decodeName(env);
}

QString testDrawingsDir()
{
    const QByteArray env = qgetenv("NORVANE_TESTDATA");
    QString dir = env.isEmpty() ? sourceDir() + "/../shared/testdata/drawings" : QFile::decodeName(env);
    QFileInfo info(dir);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

bool testDataRequired()
{
    return qgetenv("NORVANE_REQUIRE_TESTDATA") == "1";
}

}  // namespace testenv

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NORVANE_MESSAGE_SERVICE", "record");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new IsolationListener);
    return RUN_ALL_TESTS();
}
