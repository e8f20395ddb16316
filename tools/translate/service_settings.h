#pragma once
// The settings of our translation program, in the profile store (section "Translation"):
// "ServiceAddress", the scheme and host (and port) of the service, by default the public
// service; "TimeoutSeconds", how long one request may take (30). The service key comes from the
// user's secret store, else from the environment variable NORVANE_TRANSLATION_KEY; never from a
// file or the command line.
#include <QString>
#include <QUrl>

#include <optional>

inline constexpr char kTranslationKeyVariable[] = "NORVANE_TRANSLATION_KEY";

struct ServiceSettings {
    QUrl address;
    QString key;
    int timeoutMs = 30000;
};

// The address must use https; plain http is accepted only for the local machine (a service the
// user runs there), so the key never crosses a network in the clear.
std::optional<QUrl> CheckServiceAddress(const QString& address, QString* error);

// The settings, or nothing and the reason.
std::optional<ServiceSettings> ReadServiceSettings(QString* error);

QString DefaultServiceAddress();
