/*
 * Collects and checks what the program needs to reach its translation service. ReadServiceSettings
 * takes the address from the profile and passes it through CheckServiceAddress, then adds the time
 * limit and the key. The address is checked first, so its error is the one reported when the key
 * is missing too.
 */
#include "service_settings.h"

#include <QHostAddress>

#include "platform/profile.h"
#include "settings/translation_key.h"

namespace {

const QString kSection = QStringLiteral("Translation");

bool isLocalHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

QString DefaultServiceAddress()
{
    return QStringLiteral("https://translation.googleapis.com");
}

std::optional<QUrl> CheckServiceAddress(const QString& text, QString* error)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A query or fragment is refused because the request sets its own query; a path is allowed and
    // is kept in front of the service path.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        *error = QStringLiteral("The translation service address \"%1\" is not a web address.").arg(text);
        return std::nullopt;
    }
    if (scheme != u"https" && !(scheme == u"http" && isLocalHost(url.host()))) {
        *error = QStringLiteral("The translation service address \"%1\" must use https.").arg(text);
        return std::nullopt;
    }
    return url;
}

std::optional<ServiceSettings> ReadServiceSettings(QString* error)
{
    const platform::ProfileStore profile;
    ServiceSettings s;
    const std::optional<QUrl> address =
        CheckServiceAddress(profile.readString(kSection, QStringLiteral("ServiceAddress"), DefaultServiceAddress()), error);
    if (!address)
        return std::nullopt;
    s.address = *address;
    const int seconds = profile.readInt(kSection, QStringLiteral("TimeoutSeconds"), 30);
    // Zero or a negative value falls back to 30 seconds; 45 gives 45000 ms.
    s.timeoutMs = (seconds > 0 ? seconds : 30) * 1000;
    s.key = settings::TranslationServiceKey();
    if (s.key.isEmpty())
        s.key = qEnvironmentVariable(kTranslationKeyVariable);
    if (s.key.isEmpty()) {
        *error = QStringLiteral("No key for the translation service: store it in the translation settings or set %1.")
                     .arg(QLatin1StringView(kTranslationKeyVariable));
        return std::nullopt;
    }
    return s;
}
