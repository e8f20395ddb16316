/*
 * Fetches one image over https into a temporary file and returns its path, or an empty path when a
 * step fails. The switch read from the profile is checked first, then the address, the temp folder
 * and the file, so no request goes out before there is somewhere to write. The call blocks in a
 * local event loop while chunks are written as they arrive.
 */
#include "host/web_image_download.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QUrl>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

WebImageDownloadPolicy webImageDownloadPolicy()
{
    WebImageDownloadPolicy policy;
    const platform::ProfileStore profile;
    // Only the value 1 turns downloads on; a missing entry reads as 0, and any other number leaves
    // them off.
    policy.enabled = profile.readInt(QStringLiteral("ConversionLibrary"),
                                     QStringLiteral("DownloadWebImages"), 0) == 1;
    return policy;
}

bool IsWebAddress(const QString& name)
{
    return name.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

QString DownloadWebImage(const QString& address, const WebImageDownloadPolicy& policy,
                         QString* error)
{
    if (!policy.enabled) {
        setError(error, QStringLiteral("downloads of web images are turned off"));
        return QString();
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        setError(error, QStringLiteral("only https addresses are fetched: ") + address);
        return QString();
    }
    QString folderError;
    const QString folder = platform::tempFolder(&folderError);
    if (folder.isEmpty()) {
        setError(error, folderError);
        return QString();
    }
    QTemporaryFile file(platform::joinPath(folder, QStringLiteral("ZelWebImage-XXXXXX")));
    if (!file.open()) {
        setError(error, file.errorString());
        return QString();
    }

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(policy.timeoutMs);
    QNetworkReply* reply = network.get(request);
    QString failure;
    QEventLoop loop;
    // The size is tested before the write, so the file never passes the cap: with a cap of 100
    // bytes and 90 stored, a chunk of 10 is kept and one of 11 aborts. The abort ends the reply,
    // which also quits the loop.
    auto take = [&] {
        const QByteArray chunk = reply->readAll();
        if (file.size() + chunk.size() > policy.maxBytes) {
            failure = QStringLiteral("the image is larger than %1 bytes").arg(policy.maxBytes);
            reply->abort();
        } else if (file.write(chunk) != chunk.size()) {
            failure = file.errorString();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Bytes can still be waiting after the last readyRead, so they are taken once more, unless a
    // chunk has already failed.
    if (failure.isEmpty()) {
        take();
        if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
            failure = reply->errorString();
        if (failure.isEmpty() && reply->url().scheme() != QLatin1String("https"))
            failure = QStringLiteral("the address was redirected away from https");
    }
    reply->deleteLater();
    if (!failure.isEmpty() || !file.flush()) {
        setError(error, failure.isEmpty() ? file.errorString() : failure);
        return QString();  // the temporary file removes itself
    }
    // Reached only after a successful flush; from here the file outlives this object and belongs
    // to the caller.
    file.setAutoRemove(false);
    return file.fileName();
}
