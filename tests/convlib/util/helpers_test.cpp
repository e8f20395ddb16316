// Option texts to numbers, path parts, the file-existence test and the message pump.
#include <gtest/gtest.h>

#include "job/message_pump.h"
#include "job_support.h"
#include "util/path_helpers.h"
#include "util/text_helpers.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <clocale>

TEST(TextHelpers, TextToNumberTakesTheLeadingNumberInTheCLocale)
{
    // A German process locale must not change how numbers are read.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    struct Case {
        QString text;
        double d;
        int i;
    };
    const Case cases[] = {
        {" 2.5 ", 2.5, 2},
        {"", 0.0, 0},
        {"   ", 0.0, 0},
        {"abc", 0.0, 0},
        {"3.75mm", 3.75, 3},
        {"\t-1e3\n", -1000.0, -1},
        {"1,5", 1.5, 1},
        {"+7", 7.0, 7},
        {"1.5" + QString(4000, '0'), 1.5, 1},  // longer than any fixed buffer
        {QString(3000, ' ') + "42", 42.0, 42},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.d) << qPrintable(c.text.left(20));
        EXPECT_EQ(TextToInt(c.text), c.i) << qPrintable(c.text.left(20));
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PathHelpers, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* fileName;
        const char* baseName;
        const char* folder;
    };
    const Case cases[] = {
        {"/dir/name.part.dwg", "dwg", "name.part.dwg", "name.part", "/dir"},
        {"/dir/name", "", "name", "name", "/dir"},
        {"name", "", "name", "name", "name"},
        {"/a.b/name", "", "name", "name", "/a.b"},
        {"name.", "", "name.", "name", "name."},
        {"/name.dwg", "dwg", "name.dwg", "name", ""},
        {"name.dwg", "dwg", "name.dwg", "name", "name.dwg"},
        {"/home/u/.cache/norvane/ZelTempOpt.op4", "op4", "ZelTempOpt.op4", "ZelTempOpt",
         "/home/u/.cache/norvane"},
        {"/dir/", "", "", "", "/dir"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetPathBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
    }
}

TEST(PathHelpers, CheckFileExistsFindsFilesFoldersAndWildcardMatches)
{
    const QDir dir(testenv::testDir());
    ASSERT_TRUE(dir.mkpath("sub"));
    QFile file(dir.filePath("plan.dwg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {dir.filePath("plan.dwg"), true},
        {dir.filePath("sub"), true},
        {dir.filePath("*.dwg"), true},
        {dir.filePath("pl?n.*"), true},
        {dir.filePath("*.dxf"), false},
        {dir.filePath("Plan.dwg"), false},  // file names keep their case
        {dir.filePath("missing.dwg"), false},
        {dir.filePath("nowhere/*.dwg"), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckFileExists(c.path), c.exists) << qPrintable(c.path);
}

namespace {

class CountingReceiver : public QObject {
public:
    int received = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++received;
            return true;
        }
        return QObject::event(e);
    }
};

}  // namespace

TEST(MessagePump, DeliversWaitingEventsAndReportsAQuitRequest)
{
    CountingReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    EXPECT_EQ(PumpWaitingMessages(), 1);
    EXPECT_EQ(receiver.received, 2);
    EXPECT_EQ(PumpWaitingMessages(), 1);  // nothing waits

    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    EXPECT_EQ(PumpWaitingMessages(), 0);
    EXPECT_EQ(PumpWaitingMessages(), 1);
    ClearQuitRequest();  // later tests of this program run event loops
}
