#pragma once

#include "BackendConfig.h"
#include "BackendReply.h"
#include "BackendRequest.h"

#include "model/JsonKit.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QNetworkAccessManager;

// The one way to the backend: builds requests by the shared rules (origin,
// 60-second time-out, apikey and Authorization headers, compact JSON) and sends
// them on one network manager on the main thread. No retries, no queue: every
// flow sends, waits for the answer in a continuation, then goes on.
class BackendClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int transferTimeoutMs = 60'000;

    // Sends on its own network manager.
    explicit BackendClient(BackendConfig config, QObject *parent = nullptr);
    // Sends on the given one (tests hand in a scripted manager).
    BackendClient(BackendConfig config, QNetworkAccessManager *network, QObject *parent = nullptr);

    const BackendConfig &config() const { return m_config; }
    bool usable() const { return m_config.usable(); }

    // POST "<origin>/auth/v1/<endpoint>" (the endpoint may carry its own query)
    // with apikey and Content-Type only.
    BackendRequest authRequest(const QString &endpoint, const Json &body) const;
    // GET "rest/v1/<table>?id=eq.<rowId>&select=<columns>"; refused unless rowId is UUID text.
    BackendRequest readRow(const QString &table, const QString &rowId, const QString &columns) const;
    // The same read for a row whose id is a program constant, not a UUID
    // (the release row "kestovaviewer").
    BackendRequest readNamedRow(const QString &table, const QString &rowName, const QString &columns) const;
    // POST "rest/v1/<table>" replacing or creating the row with the same key.
    BackendRequest upsertRow(const QString &table, const Json &row) const;
    // POST "rest/v1/<table>" adding a row.
    BackendRequest insertRow(const QString &table, const Json &row) const;

    // GET "storage/v1/object/<bucket>/<key>", each part of the key one path segment.
    BackendRequest readObject(const QString &bucket, const QString &key) const;
    // POST the bytes to the same place; refused by the backend when an object has that key.
    BackendRequest createObject(
        const QString &bucket, const QString &key, const QByteArray &bytes, const QString &contentType) const;
    // The same, replacing an object with that key.
    BackendRequest uploadObject(
        const QString &bucket, const QString &key, const QByteArray &bytes, const QString &contentType) const;

    // Sends the request and calls then with the answer on the main thread, unless
    // context is gone by then; a request still under way when context goes is
    // aborted. A refused request is not sent; then receives a
    // refused reply (still asynchronously, like any answer).
    void send(const BackendRequest &request, QObject *context, std::function<void(const BackendReply &)> then);

    // Every byte outside the unreserved set percent-encoded.
    static QString encodedComponent(const QString &text);
    static bool isUuidText(const QString &text);

private:
    // URL, time-out, redirect policy and apikey, as every request has them.
    QNetworkRequest networkRequest(const QUrl &url) const;
    BackendRequest base(const QStringList &pathSegments, const QString &encodedQuery = {}) const;
    BackendRequest withJsonBody(BackendRequest r, const Json &body) const;

    BackendConfig m_config;
    QNetworkAccessManager *m_network = nullptr;
    bool m_originRefusalLogged = false;
};
