/*
 * Turns the raw bytes of a file into text by trying encodings from the surest sign to the weakest,
 * then unifies the line ends. The order matters: Latin text in UTF-16LE is often valid UTF-8 as
 * well, with zero characters in it, so the zero-byte test must come before the UTF-8 test.
 */
#include "text_decoding.h"

#include <QStringDecoder>

#include "platform/encodings.h"

namespace {

QString decode(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// Text in UTF-16LE without a mark: most odd bytes of the first kilobytes are zero.
bool looksLikeUtf16LE(const QByteArray& bytes)
{
    const qsizetype n = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 4096);
    if (n < 2)
        return false;
    qsizetype zeros = 0;
    for (qsizetype i = 1; i < n; i += 2)
        zeros += bytes[i] == 0 ? 1 : 0;
    // At least three quarters: of 4 high bytes, 3 zeros pass (12 >= 12) and 2 do not.
    return zeros * 4 >= (n / 2) * 3;
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding; hasError() means nothing before it.
    const QString decoded = decoder.decode(bytes);
    Q_UNUSED(decoded);
    return !decoder.hasError();
}

}  // namespace

QString DecodeTextFile(const QByteArray& bytes)
{
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = decode(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2));
    else if (bytes.startsWith("\xFE\xFF"))
        text = decode(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2));
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decode(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3));
    else if (looksLikeUtf16LE(bytes))
        text = decode(QStringDecoder::Utf16LE, bytes);
    else if (isValidUtf8(bytes))
        text = decode(QStringDecoder::Utf8, bytes);
    else
        text = platform::decode8Bit(bytes, platform::CodePage::Windows1252);
    // Pairs first, or each "\r\n" would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
