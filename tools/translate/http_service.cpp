/*
 * Sends one translation request as a blocking HTTP GET and turns the reply into either
 * translations or a readable reason. translate builds the address, waits in a local event loop,
 * then hands a good body to ParseServiceAnswer and a failed exchange to networkReason. Both
 * outcomes travel in ServiceAnswer, so callers must test its error before they use the
 * translations.
 */
#include "http_service.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Encodes reserved characters too, so a text such as "a&b" becomes "a%26b" and cannot split the
// query. The result is pure ASCII, which makes the Latin-1 conversion lossless.
QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The reason of a failed exchange, from what failed (never from the address, which holds the key).
QString networkReason(QNetworkReply::NetworkError error, int status, const QString& host, bool timedOut, int timeoutMs)
{
    if (timedOut || error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
        return QStringLiteral("The translation service %1 did not answer within %2 seconds.").arg(host).arg(timeoutMs / 1000);
    // The status is tested before the error code because Qt also reports HTTP failures as network
    // errors, and the status says more.
    if (status >= 300)
        return QStringLiteral("The translation service %1 answered with HTTP status %2.").arg(host).arg(status);
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The translation service %1 refused the connection.").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The translation service %1 was not found.").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No secure connection to the translation service %1 could be made.").arg(host);
    default:
        return QStringLiteral("The connection to the translation service %1 failed (network error %2).")
            .arg(host)
            .arg(int(error));
    }
}

}  // namespace

// Missing or wrongly typed members turn into empty values along the chain, so a JSON object
// without translations yields an empty list and fails at the count check. Translations are matched
// to texts by position, which is why the counts must agree. On an error, translations may already
// hold some values.
ServiceAnswer ParseServiceAnswer(const QByteArray& body, qsizetype count)
{
    ServiceAnswer a;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    const QJsonArray list = doc.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("translations")).toArray();
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        a.error = QStringLiteral("The translation service gave an answer that is not JSON.");
        return a;
    }
    for (const QJsonValue& v : list) {
        const QJsonValue text = v.toObject().value(QStringLiteral("translatedText"));
        if (!text.isString()) {
            a.error = QStringLiteral("The translation service gave a translation without its text.");
            return a;
        }
        a.translations << text.toString();
    }
    if (a.translations.size() != count)
        a.error = QStringLiteral("The translation service gave %1 translations for %2 texts.").arg(a.translations.size()).arg(count);
    return a;
}

HttpTranslationService::HttpTranslationService(const QUrl& address, const QString& key, int timeoutMs)
    : m_address(address), m_key(key), m_timeoutMs(timeoutMs)
{
}

ServiceAnswer HttpTranslationService::translate(const TranslationRequest& request)
{
    // The four values go into one arg call, which fills the places in a single pass. With chained
    // calls, a "%20" inside an encoded key would itself be read as a place marker.
    QString query = QStringLiteral("key=%1&format=%2&prettyprint=true&source=%3&target=%4")
                        .arg(encoded(m_key), encoded(request.format.isEmpty() ? QStringLiteral("text") : request.format),
                             encoded(request.source), encoded(request.target));
    for (const QString& text : request.texts)
        query += QStringLiteral("&q=") + encoded(text);
    QUrl url = m_address;
    // Appends to the path of the configured address, so a service under "/proxy" is called at
    // "/proxy/language/translate/v2". Taking the path encoded and setting it in strict mode keeps
    // existing escapes as they are.
    url.setPath(url.path(QUrl::FullyEncoded) + QStringLiteral("/language/translate/v2"), QUrl::StrictMode);
    url.setQuery(query, QUrl::StrictMode);

    QNetworkAccessManager manager;
    QNetworkRequest r(url);
    // The key travels in the address: no redirect may carry it elsewhere.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = manager.get(r);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // abort makes the reply emit finished, and that signal ends the loop.
        reply->abort();
    });
    // The transfer timeout only catches a stalled connection, so a slow trickle of bytes could
    // outlast it. This timer bounds the whole exchange, one second later: 31000 ms for a limit of
    // 30000.
    timer.start(m_timeoutMs + 1000);
    // A reply that has already finished may send no further signal, and the loop would then wait
    // for the timer.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ServiceAnswer a;
    // With manual redirects a 3xx reply carries no network error, so the status must be tested as
    // well.
    if (timedOut || reply->error() != QNetworkReply::NoError || status >= 300) {
        a.error = networkReason(reply->error(), status, m_address.host(), timedOut, m_timeoutMs);
    } else {
        a = ParseServiceAnswer(reply->readAll(), request.texts.size());
    }
    delete reply;
    return a;
}
