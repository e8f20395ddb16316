// The translation service's account key.
#include "settings/translation_key.h"

#include "platform/secrets.h"

namespace settings {

QString TranslationServiceKey()
{
    // Without a stored secret the result is an empty string.
    return platform::getSecret(QString::fromLatin1(kTranslationKeySecretName)).value_or(QString());
}

bool SetTranslationServiceKey(const QString& key)
{
    const QString name = QString::fromLatin1(kTranslationKeySecretName);
    // An empty key deletes the stored secret; the result is that of whichever operation ran.
    return key.isEmpty() ? platform::deleteSecret(name) : platform::setSecret(name, key);
}

}  // namespace settings
