/*
 * Reads the whole request file, splits it into lines and turns each non-blank line into a
 * TranslationRequest. One bad line rejects the file, so a caller never gets a partial list. The
 * host and key in a line are ignored; only source, target, format and the texts are taken.
 */
#include "request_file.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrlQuery>

namespace {

// 64 MiB, checked before the file is read into memory.
constexpr qint64 kMaxRequestFileBytes = 64 * 1024 * 1024;
const QString kPath = QStringLiteral("/language/translate/v2?");

}  // namespace

std::optional<QList<TranslationRequest>> ReadRequestFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The request file %1 cannot be read.").arg(path);
        return std::nullopt;
    }
    if (f.size() > kMaxRequestFileBytes) {
        *error = QStringLiteral("The request file %1 is too large.").arg(path);
        return std::nullopt;
    }
    QStringDecoder decode(QStringDecoder::Utf16LE);
    QString text = decode(f.readAll());
    // A mark left in front would make a blank first line look filled, and it would be refused as
    // no request.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<TranslationRequest> requests;
    int number = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Blank lines are counted too, so the number in an error message matches the line in the
        // file.
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype at = line.indexOf(kPath);
        if (at < 0) {
            *error = QStringLiteral("Line %1 of the request file is no translation request.").arg(number);
            return std::nullopt;
        }
        const QUrlQuery query(line.mid(at + kPath.size()).toString());
        TranslationRequest r;
        // Values are decoded after the query is split, so "%26" in a text becomes "&" without
        // ending it. "target=de&q=Front%20door&q=Wall" gives the texts "Front door" and "Wall". A
        // plus sign stays a plus sign.
        r.source = query.queryItemValue(QStringLiteral("source"), QUrl::FullyDecoded);
        r.target = query.queryItemValue(QStringLiteral("target"), QUrl::FullyDecoded);
        r.format = query.queryItemValue(QStringLiteral("format"), QUrl::FullyDecoded);
        r.texts = query.allQueryItemValues(QStringLiteral("q"), QUrl::FullyDecoded);
        // source and format may be missing and are then passed on empty.
        if (r.texts.isEmpty() || r.target.isEmpty()) {
            *error = QStringLiteral("Line %1 of the request file names no text or no target language.").arg(number);
            return std::nullopt;
        }
        requests << r;
    }
    if (requests.isEmpty()) {
        *error = QStringLiteral("The request file %1 holds no request.").arg(path);
        return std::nullopt;
    }
    return requests;
}
