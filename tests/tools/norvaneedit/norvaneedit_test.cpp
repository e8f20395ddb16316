// NorvaneEdit: which encoding a file is read in, the search in the window, and what the program
// does without a readable file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include "norvane_edit_window.h"
#include "text_decoding.h"
#include "test_env.h"

namespace {

QByteArray utf16le(const QString& text, bool mark)
{
    // The mark is optional so that the same text can test both recognition by mark and recognition
    // from the bytes alone.
    QByteArray bytes = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

}  // namespace

TEST(NorvaneEdit, DecodesUtf16AndEightBitFiles)
{
    const QString text = QString::fromUtf8("Layer Wände\nMaß 5");
    QByteArray be("\xFE\xFF", 2);
    // Big-endian puts the high byte first, so ä (U+00E4) becomes 00 E4.
    for (QChar c : QString::fromUtf8("Wände\r\n"))
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // Expected texts hold bare LF whatever line ends the bytes have. In the Windows-1252 case E4
    // is followed by a plain letter, which is not valid UTF-8, so the bytes must be read as
    // eight-bit text.
    const struct {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-16LE with mark, CR LF", utf16le(QString::fromUtf8("Layer Wände\r\nMaß 5"), true), text},
        {"UTF-16LE without mark", utf16le(QString::fromUtf8("Layer Wände\r\nMaß 5"), false), text},
        {"UTF-16BE with mark", be, QString::fromUtf8("Wände\n")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text},
        {"UTF-8 without mark", text.toUtf8(), text},
        {"Windows-1252", QByteArray("Layer W\xE4nde\r\nMa\xDF 5"), text},
        {"lone CR", QByteArray("a\rb"), QStringLiteral("a\nb")},
        {"empty", QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeTextFile(c.bytes), c.expected) << c.what;
}

TEST(NorvaneEdit, ShowsTheFileReadOnlyAndSearchesRound)
{
    const QString path = testenv::testDir() + "/report.trmx";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(utf16le(QStringLiteral("WAND -> A-WAND\r\nTUER -> A-TUER\r\nwand klein\r\n"), true));
    f.close();

    NorvaneEditWindow window;
    ASSERT_TRUE(window.openFile(path));
    EXPECT_TRUE(window.textView()->isReadOnly());
    EXPECT_EQ(window.textView()->toPlainText(), QStringLiteral("WAND -> A-WAND\nTUER -> A-TUER\nwand klein\n"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("NorvaneEdit - report.trmx"));

    // Lower case on purpose: the match found below is the upper-case TUER, so the search must
    // ignore case.
    window.searchLine()->setText("tuer");
    ASSERT_TRUE(window.find());
    EXPECT_EQ(window.textView()->textCursor().selectedText(), QStringLiteral("TUER"));
    ASSERT_TRUE(window.find());  // the second "TUER", in "A-TUER"
    // Positions count each line end as one character. The first line takes 14 plus its LF, so the
    // second starts at 15; "TUER -> A-" adds 10, giving 25.
    EXPECT_EQ(window.textView()->textCursor().selectionStart(), 25);
    ASSERT_TRUE(window.find());  // round to the first again
    EXPECT_EQ(window.textView()->textCursor().selectionStart(), 15);
    // With no match anywhere, going round must end in false instead of searching on.
    window.searchLine()->setText("fehlt");
    EXPECT_FALSE(window.find());

    QString error;
    // A failed open names the file in the error and must keep the title of the file already shown.
    EXPECT_FALSE(window.openFile(testenv::testDir() + "/fehlt.trmx", &error));
    EXPECT_TRUE(error.contains("fehlt.trmx"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("NorvaneEdit - report.trmx"));  // left as it was
}

TEST(NorvaneEdit, TheProgramEndsWithAClearMessageWithoutAReadableFile)
{
    // Two ways to have no file: a path that does not exist ends with code 1 and names the file, no
    // argument at all ends with code 2 and the "Aufruf" text.
    for (const QStringList& arguments : {QStringList{testenv::testDir() + "/fehlt.trmx"}, QStringList{}}) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The test main sets this variable to "record" for its own process, and the child would
        // inherit that; "stderr" makes the message readable below.
        env.insert("NORVANE_MESSAGE_SERVICE", "stderr");
        program.setProcessEnvironment(env);
        program.start(NORVANE_EDIT, arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), arguments.isEmpty() ? 2 : 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(said.contains(arguments.isEmpty() ? QStringLiteral("Aufruf") : QStringLiteral("fehlt.trmx")))
            << said.toStdString();
    }
}
