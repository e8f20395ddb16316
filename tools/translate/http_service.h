#pragma once
// The translation service behind an interface, so the program's file handling runs without a
// network in its tests; HttpTranslationService sends a request to the service's
// "/language/translate/v2" with the request's parameters, percent-encoded, and reads the
// translations from its JSON answer.
#include <QString>
#include <QStringList>
#include <QUrl>

#include "request_file.h"

struct ServiceAnswer {
    QStringList translations;
    QString error;  // empty when the translations hold one value per text
};

class TranslationService {
public:
    virtual ~TranslationService() = default;
    virtual ServiceAnswer translate(const TranslationRequest& request) = 0;
};

class HttpTranslationService : public TranslationService {
public:
    HttpTranslationService(const QUrl& address, const QString& key, int timeoutMs);
    ServiceAnswer translate(const TranslationRequest& request) override;

private:
    QUrl m_address;
    QString m_key;
    int m_timeoutMs;
};

// The translations of a service answer for count texts, or the reason it is no answer.
ServiceAnswer ParseServiceAnswer(const QByteArray& body, qsizetype count);
