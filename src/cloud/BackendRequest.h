#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

// One request to the backend, built but not sent, so that its method, URL,
// headers and body can be checked without a network.
struct BackendRequest
{
    QByteArray method = "GET";
    QNetworkRequest request;
    QByteArray body;
    // When set the request must not go out; the text says why.
    QString refusal;

    bool refused() const { return !refusal.isEmpty(); }

    // Method, URL, headers and body for logs and test failures, with the
    // Authorization value and any password or token in the body masked.
    QString dump() const;
};
