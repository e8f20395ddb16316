#pragma once
// The request file of the translation step: UTF-16LE lines ended by CR LF, each the service's
// address with the path "/language/translate/v2" and a query of percent-encoded parameters
// (key (empty), format, prettyprint, source, target and one "q" per text).
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TranslationRequest {
    QString source;
    QString target;
    QString format;
    QStringList texts;
};

// The requests of the file in line order; nothing (and the reason in error) when the file cannot
// be read or a line is not a translation request.
std::optional<QList<TranslationRequest>> ReadRequestFile(const QString& path, QString* error);
