// The exchange side of the translator: the request file, the run of our translation program and
// the answers it leaves (the answer list and one answer file per request line).
#include "operations/text_translator.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include "platform/messages.h"
#include "platform/process.h"

namespace {

// Lines are closed once they grow beyond this many characters.
constexpr int kLineLimit = 500;
// Answer files larger than this are no answers of ours.
constexpr qint64 kMaxAnswerFileBytes = 64 * 1024 * 1024;
// The whole run of the program gets this much time besides its time per request line.
constexpr int kProgramBaseTimeMs = 60000;

const QString kDisrupted = QStringLiteral(
    "Disrupted Internet Connection to Google Translator(R) Position 2!\nPlease check your system.");

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString trimmedEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// The text of a UTF-16LE file (its byte-order mark dropped); found is false when it cannot be read.
QString readUtf16File(const QString& path, bool* found)
{
    QFile f(path);
    *found = f.open(QIODevice::ReadOnly) && f.size() <= kMaxAnswerFileBytes;
    if (!*found)
        return {};
    QStringDecoder decode(QStringDecoder::Utf16LE);
    QString text = decode(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The value of a JSON string that begins after the opening quote at i, its escapes decoded;
// control characters become blanks so no value can break a text into lines.
QString jsonString(const QString& line, qsizetype i)
{
    QString out;
    for (; i < line.size(); ++i) {
        QChar c = line[i];
        if (c == u'"')
            break;
        if (c == u'\\' && i + 1 < line.size()) {
            const QChar e = line[++i];
            switch (e.unicode()) {
            case u'n': case u'r': case u't': case u'b': case u'f':
                c = u' ';
                break;
            case u'u': {
                bool ok = false;
                const uint code = line.mid(i + 1, 4).toUInt(&ok, 16);
                if (ok && i + 4 < line.size()) {
                    c = QChar(char16_t(code));
                    i += 4;
                } else {
                    c = e;
                }
                break;
            }
            default:
                c = e;  // \" \\ \/ and anything else: the character itself
            }
        }
        out += c.unicode() < 0x20 ? QChar(u' ') : c;
    }
    return out;
}

// One value per line that holds the key, in file order.
QStringList answerValues(const QString& path)
{
    static const QString kKey = QStringLiteral("\"translatedText\":");
    bool found = false;
    const QString text = readUtf16File(path, &found);
    QStringList values;
    for (QStringView line : QStringView(text).split(u'\n')) {
        const qsizetype key = line.indexOf(kKey);
        if (key < 0)
            continue;
        const qsizetype quote = line.indexOf(u'"', key + kKey.size());
        if (quote < 0)
            continue;
        values << jsonString(line.toString(), quote + 1);
    }
    return values;
}

}  // namespace

bool ZelTranslateString::WriteRequestFile()
{
    m_nCharacters = 0;
    m_arrTextsPerLine.clear();
    if (m_arrEntries.isEmpty())
        return false;
    // The key parameter stays empty: the program fills it in from the secret store.
    const QString address = PublicServiceAddress() +
                            QStringLiteral("/language/translate/v2?key=&format=text&prettyprint=true&source=%1&target=%2")
                                .arg(encoded(m_strSource), encoded(m_strTarget));
    QStringList lines;
    QString line = address;
    int texts = 0;
    for (const _ersatz& e : m_arrEntries) {
        m_nCharacters += int(e.trimmed.size());
        line += QStringLiteral("&q=") + encoded(e.trimmed);
        ++texts;
        if (line.size() > kLineLimit) {
            lines << line;
            m_arrTextsPerLine << texts;
            line = address;
            texts = 0;
        }
    }
    if (texts > 0) {
        lines << line;
        m_arrTextsPerLine << texts;
    }
    QFile f(m_strRequestFile);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QByteArray bytes;
        for (const QString& l : lines) {
            const QString withEnd = l + QStringLiteral("\r\n");
            for (QChar c : withEnd) {
                bytes += char(c.unicode() & 0xFF);
                bytes += char(c.unicode() >> 8);
            }
        }
        f.write(bytes);
    }
    return true;
}

QStringList ZelTranslateString::ReadAnswerList(bool* found) const
{
    const QString text = readUtf16File(m_strAnswerPrefix + QStringLiteral("FileList.txt"), found);
    QStringList lines = text.split(u'\n');
    lines.removeLast();  // a last line without its line feed is not complete
    for (QString& l : lines)
        l.remove(u'\r');
    return lines;
}

void ZelTranslateString::Fail(const QString& message)
{
    platform::showMessage(message);
    Reset();
    m_bFailed = true;
}

bool ZelTranslateString::RunTranslator()
{
    m_bFailed = false;
    if (!WriteRequestFile())
        return false;
    // No answer of an earlier run may be taken for this one.
    const QString list = m_strAnswerPrefix + QStringLiteral("FileList.txt");
    const QString errorFile = m_strAnswerPrefix + QStringLiteral("Error.txt");
    QFile::remove(m_strAnswerPrefix);
    QFile::remove(list);
    QFile::remove(errorFile);

    const int timeMs = kProgramBaseTimeMs + int(m_arrTextsPerLine.size()) * m_iTimePerRequestMs;
    const platform::StartResult run =
        // The translation program reads the key from the secret store or from this environment.
        platform::startProgram(m_strProgramFile, {m_strRequestFile, m_strAnswerPrefix}, timeMs, QString(),
                               platform::Secrets::Kept);
    if (ReadAnswers())
        return true;
    if (!m_bFailed) {
        // No answers at all: the reason the program left, or why it did not run.
        bool found = false;
        QString reason = readUtf16File(errorFile, &found).trimmed();
        if (reason.isEmpty())
            reason = run.ok() ? QStringLiteral("The translation program left no answers.") : run.error;
        Fail(reason.isEmpty() ? kDisrupted : kDisrupted + u'\n' + reason);
    }
    return false;
}

bool ZelTranslateString::ReadAnswers()
{
    bool found = false;
    const QStringList files = ReadAnswerList(&found);
    if (!found || files.size() != m_arrTextsPerLine.size())
        return false;
    QStringList values;
    bool matching = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QStringList fileValues = answerValues(files[i]);
        if (fileValues.size() != m_arrTextsPerLine[i]) {
            platform::showMessage(QStringLiteral("Not enouhgt Google Translator Output Words (%1/%2)!")
                                      .arg(fileValues.size())
                                      .arg(m_arrTextsPerLine[i]));
            matching = false;
        }
        for (const QString& v : fileValues)
            values << trimmedEnd(v);
    }
    // Answers are paired with the texts only when every answer file holds one value per text.
    if (!matching || values.size() != m_arrEntries.size()) {
        Reset();
        m_bFailed = true;
        return false;
    }
    for (qsizetype n = 0; n < values.size(); ++n) {
        _ersatz& e = m_arrEntries[n];
        e.changed = values[n] != trimmedEnd(e.text);
        e.translation = values[n];
        if (e.noUpper)
            e.translation = e.translation.toLower();
        if (e.noLower)
            e.translation = e.translation.toUpper();
    }
    return true;
}
