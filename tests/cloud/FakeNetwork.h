#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <functional>
#include <optional>

// A network manager that never touches the network: each request is recorded
// and answered by a handler the test supplies.
class FakeNetwork : public QNetworkAccessManager
{
    Q_OBJECT
public:
    struct Sent
    {
        QByteArray method;
        QUrl url;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
        int transferTimeout = 0;
    };

    struct Answer
    {
        enum class Kind { http, noAnswer, notHttp };
        Kind kind = Kind::http;
        int status = 200;
        QByteArray body;

        static Answer json(int status, const QByteArray &body) { return { Kind::http, status, body }; }
        static Answer unreachable() { return { Kind::noAnswer, 0, {} }; }
        static Answer notHttp() { return { Kind::notHttp, 0, {} }; }
    };

    using Handler = std::function<Answer(const Sent &)>;

    explicit FakeNetwork(QObject *parent = nullptr);

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Sent> &sent() const { return m_sent; }
    // The requests sent to a path ("/auth/v1/token", "/rest/v1/profiles").
    QList<Sent> sentTo(const QString &path) const;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    Handler m_handler;
    QList<Sent> m_sent;
};
