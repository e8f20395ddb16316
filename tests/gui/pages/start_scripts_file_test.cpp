// analyserv.cfg: byte-exact writing, reading back, and the files it must accept.
#include <gtest/gtest.h>

#include <QFile>

#include "pages/start_scripts_file.h"
#include "test_env.h"

namespace {

QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QString kEnd = QString::fromUtf16(pages::kEditBlockEndLine);

}  // namespace

TEST(StartScriptsFile, TwoEmptyScriptsAreWrittenByteExact)
{
    const QString path = testenv::testDir() + "/analyserv.cfg";
    ASSERT_TRUE(pages::WriteStartScripts(path, {}));
    EXPECT_EQ(FileBytes(path), Utf16("\r\n" + kEnd + "\r\n\r\n" + kEnd + "\r\n"));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST(StartScriptsFile, ScriptsSurviveWriteAndRead)
{
    const QString path = testenv::testDir() + "/analyserv.cfg";
    const pages::StartScripts cases[] = {
        {"", ""},
        {"ZOOM\r\nE", "LAYER\r\n\r\nSAVE"},
        {"OSNAP\r\n", "\r\n"},
        {"ümlaut ß", "(load \"x.lsp\")"},
    };
    for (const pages::StartScripts& scripts : cases) {
        ASSERT_TRUE(pages::WriteStartScripts(path, scripts));
        EXPECT_EQ(pages::ReadStartScripts(path), scripts) << scripts.startScript.toStdString();
    }
}

TEST(StartScriptsFile, ReadsWhatOtherWritersLeave)
{
    const QString path = testenv::testDir() + "/analyserv.cfg";
    struct Case {
        QString text;
        QString start;
        QString newDrawing;
    } cases[] = {
        // LF-only lines are joined with CR LF.
        {"A\nB\n" + kEnd + "\nC\n" + kEnd + "\n", "A\r\nB", "C"},
        // No end lines: everything is the start script.
        {"A\r\nB\r\nC", "A\r\nB\r\nC", ""},
        // An end line inside the start script cuts it; what follows becomes the second script.
        {"A\r\n" + kEnd + "\r\nB\r\n" + kEnd + "\r\nC\r\n" + kEnd + "\r\n", "A", "B"},
        // The end line must match exactly.
        {"a " + kEnd + "\r\n" + kEnd + "\r\n", "a " + kEnd, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        WriteBytes(path, Utf16(c.text));
        const pages::StartScripts read = pages::ReadStartScripts(path);
        EXPECT_EQ(read.startScript, c.start) << c.text.toStdString();
        EXPECT_EQ(read.newDrawingScript, c.newDrawing) << c.text.toStdString();
    }
}

TEST(StartScriptsFile, MissingFileAndUnwritablePathAreSilent)
{
    EXPECT_EQ(pages::ReadStartScripts(testenv::testDir() + "/none/analyserv.cfg"), pages::StartScripts{});
    EXPECT_FALSE(pages::WriteStartScripts(testenv::testDir() + "/none/analyserv.cfg", {"A", "B"}));
    EXPECT_TRUE(testenv::recorder().shown().empty());
}

TEST(StartScriptsFile, FieldTextsHoldLineFeeds)
{
    EXPECT_EQ(pages::FieldTextFromScript("A\r\nB\r\n"), "A\nB\n");
    EXPECT_EQ(pages::ScriptFromFieldText("A\nB\n"), "A\r\nB\r\n");
    EXPECT_EQ(pages::ScriptFromFieldText("A\r\nB"), "A\r\nB");
}
