#pragma once

#include <QString>
#include <QUrl>

// Where the backend lives and the publishable key it expects. Read once at
// start-up: the environment (KESTOVA_BACKEND_URL, KESTOVA_BACKEND_KEY) wins over
// "<config location>/Kestova/backend.conf" (keys "origin", "publishableKey"),
// which wins over the production values.
struct BackendConfig
{
    QUrl origin; // scheme, host and port; no path
    QString publishableKey;
    QString problem; // why the origin cannot be used; empty when it can

    bool usable() const { return problem.isEmpty(); }

    static QString defaultFilePath();
    static BackendConfig load(const QString &filePath = defaultFilePath());
    // Checks an origin text: https, or plain http to a loopback host only.
    static BackendConfig fromValues(const QString &originText, const QString &publishableKey);

    // Printable ASCII without blanks: safe to put into a request header.
    static bool isHeaderSafe(const QString &value);

    static const QString productionOrigin;
    static const QString productionPublishableKey;
};
