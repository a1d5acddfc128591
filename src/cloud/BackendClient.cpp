/*
 * Builds every backend request from one configuration and sends it on one network manager. Each
 * builder starts from base or authRequest, which check the configuration first and set a refusal
 * instead of a URL when it is unusable. Later builders add method, body and headers, and add
 * headers only while the request is not refused. send either hands back a refused reply
 * asynchronously on context, or starts the transfer and ties its end to the continuation and
 * context's destruction to an abort.
 */
#include "BackendClient.h"

#include "model/SystemLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

BackendClient::BackendClient(BackendConfig config, QObject *parent)
    : BackendClient(std::move(config), nullptr, parent)
{
}

// With no manager handed in, the client creates one parented to itself, so that manager goes with
// the client; a handed-in manager is not reparented here.
BackendClient::BackendClient(BackendConfig config, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_network(network ? network : new QNetworkAccessManager(this))
{
}

QString BackendClient::encodedComponent(const QString &text)
{
    // QUrl::toPercentEncoding leaves only letters, digits and -._~ as they are, so a segment "a/b
    // c" becomes "a%2Fb%20c" and cannot split the path.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool BackendClient::isUuidText(const QString &text)
{
    return jsonkit::uuidFromText(text).has_value();
}

QNetworkRequest BackendClient::networkRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The transfer time-out aborts when no data moves for 60 seconds, which surfaces as
    // OperationCanceledError in the reply.
    request.setTransferTimeout(transferTimeoutMs);
    // A redirect would carry the key, the user's token and the body (a
    // password or refresh token) to wherever it points; a 3xx answer is
    // handed back like any other refused answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("apikey", m_config.publishableKey.toUtf8());
    return request;
}

BackendRequest BackendClient::base(const QStringList &pathSegments, const QString &encodedQuery) const
{
    BackendRequest r;
    // An unusable configuration yields a request with only its refusal set; send turns that into a
    // refused reply without touching the network.
    if (!m_config.usable()) {
        r.refusal = m_config.problem;
        return r;
    }
    QStringList encoded;
    for (const QString &s : pathSegments)
        encoded << encodedComponent(s);
    QUrl url = m_config.origin;
    // Tolerant mode reads the joined text as already encoded, so an escaped slash %2F stays %2F
    // rather than becoming %252F; the path replaces anything the origin held.
    url.setPath(QLatin1Char('/') + encoded.join(QLatin1Char('/')), QUrl::TolerantMode);
    if (!encodedQuery.isEmpty())
        url.setQuery(encodedQuery, QUrl::TolerantMode);
    r.request = networkRequest(url);
    // Rest and storage requests start with the publishable key as bearer; authRequest below sets
    // no Authorization header.
    r.request.setRawHeader("Authorization", "Bearer " + m_config.publishableKey.toUtf8());
    return r;
}

BackendRequest BackendClient::withJsonBody(BackendRequest r, const Json &body) const
{
    // Method and body are set even on a refused request; only the header needs a built network
    // request.
    r.method = "POST";
    r.body = jsonkit::dumpJson(body);
    if (!r.refused())
        r.request.setRawHeader("Content-Type", "application/json");
    return r;
}

BackendRequest BackendClient::authRequest(const QString &endpoint, const Json &body) const
{
    BackendRequest r;
    r.method = "POST";
    // The body goes on before the usability check, so a refused auth request still carries it, as
    // in withJsonBody.
    r.body = jsonkit::dumpJson(body);
    if (!m_config.usable()) {
        r.refusal = m_config.problem;
        return r;
    }
    // Joined as text: the endpoint may carry its own query ("token?grant_type=password").
    const QUrl url(m_config.origin.toString(QUrl::FullyEncoded) + QStringLiteral("/auth/v1/") + endpoint, QUrl::StrictMode);
    // Strict parsing turns a malformed endpoint, such as one with a space, into a refusal instead
    // of a request.
    if (!url.isValid()) {
        r.refusal = QStringLiteral("Bad request URL");
        return r;
    }
    r.request = networkRequest(url);
    r.request.setRawHeader("Content-Type", "application/json");
    return r;
}

BackendRequest BackendClient::readNamedRow(const QString &table, const QString &rowName, const QString &columns) const
{
    // The filter value "eq.<rowName>" and the column list are each fully encoded, so the commas of
    // "id,first_name" become %2C; base keeps those escapes in tolerant mode.
    const QString query = QStringLiteral("id=") + encodedComponent(QStringLiteral("eq.") + rowName) + QStringLiteral("&select=")
        + encodedComponent(columns);
    return base({ QStringLiteral("rest"), QStringLiteral("v1"), table }, query);
}

BackendRequest BackendClient::readRow(const QString &table, const QString &rowId, const QString &columns) const
{
    BackendRequest r = readNamedRow(table, rowId, columns);
    // The UUID check runs only when the configuration did not already refuse, so a configuration
    // problem stays the reported reason.
    if (!r.refused() && !isUuidText(rowId))
        r.refusal = QStringLiteral("The row id is not a UUID.");
    return r;
}

BackendRequest BackendClient::upsertRow(const QString &table, const Json &row) const
{
    BackendRequest r = withJsonBody(base({ QStringLiteral("rest"), QStringLiteral("v1"), table }), row);
    if (!r.refused())
        r.request.setRawHeader("Prefer", "resolution=merge-duplicates,return=minimal");
    return r;
}

BackendRequest BackendClient::insertRow(const QString &table, const Json &row) const
{
    BackendRequest r = withJsonBody(base({ QStringLiteral("rest"), QStringLiteral("v1"), table }), row);
    if (!r.refused())
        r.request.setRawHeader("Prefer", "return=minimal");
    return r;
}

BackendRequest BackendClient::readObject(const QString &bucket, const QString &key) const
{
    QStringList segments { QStringLiteral("storage"), QStringLiteral("v1"), QStringLiteral("object"), bucket };
    // SkipEmptyParts drops leading, trailing and doubled slashes: "a//b/" gives segments a and b,
    // each encoded on its own.
    segments << key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return base(segments);
}

BackendRequest BackendClient::createObject(
    const QString &bucket, const QString &key, const QByteArray &bytes, const QString &contentType) const
{
    // Reuses the read request's URL and headers, then switches to POST with the raw bytes, not
    // JSON.
    BackendRequest r = readObject(bucket, key);
    r.method = "POST";
    r.body = bytes;
    if (!r.refused())
        r.request.setRawHeader("Content-Type", contentType.toUtf8());
    return r;
}

BackendRequest BackendClient::uploadObject(
    const QString &bucket, const QString &key, const QByteArray &bytes, const QString &contentType) const
{
    BackendRequest r = createObject(bucket, key, bytes, contentType);
    if (!r.refused())
        r.request.setRawHeader("x-upsert", "true");
    return r;
}

void BackendClient::send(const BackendRequest &request, QObject *context, std::function<void(const BackendReply &)> then)
{
    if (request.refused()) {
        if (!m_config.usable()) {
            // A configuration refusal is logged once per client, since every request would repeat
            // it; other refusals, such as a row id that is not a UUID, are logged each time.
            if (!m_originRefusalLogged)
                systemlog::logFailure(QStringLiteral("backend request"), request.refusal);
            m_originRefusalLogged = true;
        } else {
            systemlog::logFailure(QStringLiteral("backend request"), request.refusal);
        }
        // Delivered through a zero-delay timer on context, so then runs only after send returns,
        // and not at all if context is destroyed first.
        QTimer::singleShot(0, context, [then = std::move(then), why = request.refusal] { then(BackendReply::refusedWith(why)); });
        return;
    }
    // Any method other than POST goes out as GET.
    QNetworkReply *reply
        = request.method == "POST" ? m_network->post(request.request, request.body) : m_network->get(request.request);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // With context as receiver, Qt drops this continuation if context is destroyed before the
    // answer; the deleteLater connected above deletes the reply only after control returns to the
    // event loop, so the lambda can still read it.
    connect(reply, &QNetworkReply::finished, context,
        [reply, then = std::move(then)] { then(BackendReply::fromNetworkReply(*reply)); });
    // A request whose owner is gone is not needed any more. Queued, so the
    // answer can no longer reach the owner that is being destroyed.
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
