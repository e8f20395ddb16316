// Our translation program ZelTranslateAPI against a stand-in for the translation service on
// 127.0.0.1: the request form with the key from the secret store (or the environment) and
// percent-encoded values, the answer files and their list, no key in any written file, and the
// failures (refused connection, HTTP 500, no answer in time, a wrong number of translations,
// an answer that is not JSON, no key, an address without https) with a clear reason in the
// error file and no answer list.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QStringDecoder>
#include <QTcpServer>

#include "answer_files.h"
#include "fake_service.h"
#include "platform/secrets.h"
#include "platform/textfile.h"
#include "request_file.h"
#include "service_settings.h"
#include "settings/translation_key.h"

namespace {

// The key parameter stays empty here; the program fills it in, as the request the service logs
// shows. Tests append one or more "&q=" texts to make a full request line.
const QString kLine = QStringLiteral(
    "https://translation.googleapis.com/language/translate/v2?key=&format=text&prettyprint=true&source=de&target=en");

// The files and environment of one program run. All of them share the one work folder below the
// test folder, so several runs in a test see each other's files.
struct ProgramRun {
    QString work = QDir(testenv::testDir()).filePath("work/");
    QString request = work + "Input.txt";
    QString prefix = work + "Output-";
    int exitCode = -1;

    // A test that wants the key from the environment must set the variable after this constructor,
    // which removes it. The destructor removes it again, so the key does not reach a later test.
    ProgramRun()
    {
        QDir().mkpath(work);
        qputenv("NORVANE_SECRET_BACKEND", "file");
        qunsetenv(kTranslationKeyVariable);
    }
    ~ProgramRun() { qunsetenv(kTranslationKeyVariable); }

    // Writes each line as raw UTF-16 code units with CR LF and no byte-order mark, replacing the
    // former file. It returns void because a fatal ASSERT needs that; such a failure leaves only
    // this method, not the calling test.
    void writeRequest(const QStringList& lines)
    {
        QFile f(request);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines) {
            const QString withEnd = l + "\r\n";
            // size() counts 16-bit units, hence the factor 2: "ab" with its line end is 4 units
            // and 8 bytes.
            f.write(reinterpret_cast<const char*>(withEnd.utf16()), withEnd.size() * 2);
        }
    }
    int run()
    {
        QProcess p;
        p.start(testenv::binDir() + "/ZelTranslateAPI", {request, prefix});
        p.waitForFinished(60000);
        // A crash becomes -1, which matches neither the 0 nor the 1 that the tests expect.
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return exitCode;
    }
    QStringList lines(const QString& path) const { return platform::readTextLines(path); }
    // value(0) gives an empty string when there are no lines, so this can be streamed into a
    // failure message after a good run as well.
    QString error() const { return lines(prefix + "Error.txt").value(0); }
    bool hasList() const { return QFile::exists(prefix + "FileList.txt"); }
    // Whether any file of the work folder holds the text (in UTF-16 or UTF-8).
    bool anyFileHolds(const QString& text) const
    {
        QDirIterator it(work, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            const QByteArray bytes = f.readAll();
            // A new decoder for each file keeps leftover state of one file out of the next. Both
            // forms are searched because a UTF-16 text has a zero byte after each Latin letter,
            // which a plain byte search for the UTF-8 form would miss.
            QStringDecoder decode(QStringDecoder::Utf16LE);
            if (bytes.contains(text.toUtf8()) || QString(decode(bytes)).contains(text))
                return true;
        }
        return false;
    }
};

}  // namespace

TEST(TranslateProgram, SendsEveryRequestAndWritesTheAnswers)
{
    FakeTranslationService service;
    // Must come before the run: start() also writes the service address into the profile.
    ASSERT_TRUE(service.start("ok"));
    ProgramRun r;
    // The "+" and "/" show the encoding of the key: it has to arrive as k%2Bey%2F1.
    ASSERT_TRUE(settings::SetTranslationServiceKey(QStringLiteral("k+ey/1")));
    // Two lines make two requests, the first with two texts. The second text decodes to: Tür + Tor
    // & "x".
    r.writeRequest({kLine + "&q=Wand&q=T%C3%BCr%20%2B%20Tor%20%26%20%22x%22", kLine + "&q=Fenster"});
    ASSERT_EQ(r.run(), 0) << r.error().toStdString();

    const QStringList requests = service.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0], "/language/translate/v2?key=k%2Bey%2F1&format=text&prettyprint=true&source=de&target=en"
                           "&q=Wand&q=T%C3%BCr%20%2B%20Tor%20%26%20%22x%22");
    const QStringList list = r.lines(r.prefix + "FileList.txt");
    ASSERT_EQ(list, (QStringList{r.prefix + "1.txt", r.prefix + "2.txt"}));
    // One line per text in the order of the q values; the quotes inside the answer keep their JSON
    // backslashes.
    EXPECT_EQ(r.lines(list[0]),
              (QStringList{"\"translatedText\": \"wall\"", "\"translatedText\": \"TÜR + TOR & \\\"X\\\"\""}));
    EXPECT_EQ(r.lines(list[1]), QStringList{"\"translatedText\": \"window\""});
    EXPECT_FALSE(r.anyFileHolds(QStringLiteral("k+ey/1")));

    // The next drawing's run replaces the answers of this one.
    r.writeRequest({kLine + "&q=Decke"});
    // One request after two: the list must now name only the first answer file, and that file must
    // hold the new text.
    ASSERT_EQ(r.run(), 0) << r.error().toStdString();
    EXPECT_EQ(r.lines(r.prefix + "FileList.txt"), QStringList{r.prefix + "1.txt"});
    EXPECT_EQ(r.lines(r.prefix + "1.txt"), QStringList{"\"translatedText\": \"ceiling\""});
}

TEST(TranslateProgram, KeyFromTheEnvironmentWhenTheStoreHasNone)
{
    FakeTranslationService service;
    ASSERT_TRUE(service.start("ok"));
    ProgramRun r;
    // Set after ProgramRun is built, since its constructor clears the variable.
    qputenv(kTranslationKeyVariable, "env-key");
    r.writeRequest({kLine + "&q=Dach"});
    ASSERT_EQ(r.run(), 0) << r.error().toStdString();
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests()[0].startsWith("/language/translate/v2?key=env-key&"));
    EXPECT_FALSE(r.anyFileHolds(QStringLiteral("env-key")));
}

TEST(TranslateProgram, FailuresGiveAReasonAndNoAnswerList)
{
    // A port nobody listens on.
    int closedPort = 0;
    {
        // Listening without a port number lets the system pick a free one. The socket closes at
        // the end of this block, so a later connection to that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const struct {
        const char* mode;  // the service's mode; "" starts none
        const char* address;  // instead of the service's address when set
        // Seconds as text; null stands for 30.
        const char* timeout;
        // A part of the expected first line of the error file.
        const char16_t* reason;
    } cases[] = {
        {"", "closed", nullptr, u"refused the connection"},
        {"500", nullptr, nullptr, u"answered with HTTP status 500"},
        {"slow", nullptr, "1", u"did not answer within 1 seconds"},
        {"short", nullptr, nullptr, u"gave 1 translations for 2 texts"},
        {"garbage", nullptr, nullptr, u"not JSON"},
        {"ok", "http://translation.example.com", nullptr, u"must use https"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + (c.address ? c.address : ""));
        FakeTranslationService service;
        if (*c.mode)
            ASSERT_TRUE(service.start(c.mode));
        // Comes after start(), which has already written its own address, so this one wins. In the
        // last case the service runs, yet the program is sent to a plain http address on another
        // host and must refuse it.
        if (c.address)
            FakeTranslationService::setAddress(QString::fromLatin1(c.address) == u"closed"
                                                   ? QStringLiteral("http://127.0.0.1:%1").arg(closedPort)
                                                   : QString::fromLatin1(c.address));
        // Written in every case, so the 1 second of the slow case does not carry over into the
        // next ones.
        platform::ProfileStore().writeInt("Translation", "TimeoutSeconds", c.timeout ? QByteArray(c.timeout).toInt() : 30);
        ProgramRun r;
        ASSERT_TRUE(settings::SetTranslationServiceKey(QStringLiteral("secret")));
        // Two texts, so that the "short" service's single translation is one too few.
        r.writeRequest({kLine + "&q=Wand&q=Dach"});
        EXPECT_EQ(r.run(), 1);
        EXPECT_TRUE(r.error().contains(QString::fromUtf16(c.reason))) << r.error().toStdString();
        EXPECT_FALSE(r.hasList());
        EXPECT_FALSE(r.anyFileHolds(QStringLiteral("secret")));
    }
}

// The first part runs the program without giving it a key; the rest calls ReadRequestFile
// directly, without a process or a service.
TEST(TranslateProgram, NoKeyAndBadRequestFiles)
{
    ProgramRun r;
    r.writeRequest({kLine + "&q=Wand"});
    EXPECT_EQ(r.run(), 1);
    EXPECT_TRUE(r.error().startsWith(u"No key for the translation service")) << r.error().toStdString();

    QString error;
    r.writeRequest({"not a request"});
    EXPECT_FALSE(ReadRequestFile(r.request, &error));
    EXPECT_TRUE(error.contains(u"no translation request"));
    // A complete address without any q text is refused too.
    r.writeRequest({kLine});
    EXPECT_FALSE(ReadRequestFile(r.request, &error));
    // The empty line between the requests is skipped, so three lines give two requests.
    r.writeRequest({kLine + "&q=a%2Bb+c", "", kLine + "&q=x"});
    const auto requests = ReadRequestFile(r.request, &error);
    ASSERT_TRUE(requests);
    ASSERT_EQ(requests->size(), 2);
    // "%2B" decodes to a plus and a bare "+" stays one; it is not read as a blank.
    EXPECT_EQ(requests->at(0).texts, QStringList{"a+b+c"});
    EXPECT_EQ(requests->at(0).target, u"en");
}
