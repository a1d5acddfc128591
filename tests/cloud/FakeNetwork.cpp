#include "FakeNetwork.h"

#include <QTimer>

namespace {

class FakeReply : public QNetworkReply
{
public:
    FakeReply(
        QNetworkAccessManager::Operation op, const QNetworkRequest &request, const FakeNetwork::Answer &answer, QObject *parent)
        : QNetworkReply(parent)
        , m_body(answer.body)
    {
        setOperation(op);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this, answer] {
            switch (answer.kind) {
            case FakeNetwork::Answer::Kind::http:
                setAttribute(QNetworkRequest::HttpStatusCodeAttribute, answer.status);
                if (answer.status >= 400)
                    setError(QNetworkReply::UnknownContentError, QStringLiteral("HTTP error"));
                break;
            case FakeNetwork::Answer::Kind::noAnswer:
                setError(QNetworkReply::HostNotFoundError, QStringLiteral("Host not found"));
                m_body.clear();
                break;
            case FakeNetwork::Answer::Kind::notHttp:
                break;
            }
            setFinished(true);
            if (error() != NoError)
                emit errorOccurred(error());
            emit readyRead();
            emit finished();
        });
    }

    void abort() override { }
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_pos);
        if (n <= 0)
            return isFinished() ? -1 : 0;
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

} // namespace

FakeNetwork::FakeNetwork(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

QList<FakeNetwork::Sent> FakeNetwork::sentTo(const QString &path) const
{
    QList<Sent> out;
    for (const Sent &s : m_sent) {
        if (s.url.path() == path)
            out << s;
    }
    return out;
}

QNetworkReply *FakeNetwork::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    Sent s;
    switch (op) {
    case GetOperation:
        s.method = "GET";
        break;
    case PostOperation:
        s.method = "POST";
        break;
    case PutOperation:
        s.method = "PUT";
        break;
    case DeleteOperation:
        s.method = "DELETE";
        break;
    case HeadOperation:
        s.method = "HEAD";
        break;
    default:
        s.method = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        break;
    }
    s.url = request.url();
    const auto names = request.rawHeaderList();
    for (const QByteArray &name : names)
        s.headers.insert(name, request.rawHeader(name));
    if (outgoingData)
        s.body = outgoingData->readAll();
    s.transferTimeout = request.transferTimeout();
    m_sent << s;
    const Answer answer = m_handler ? m_handler(s) : Answer::unreachable();
    return new FakeReply(op, request, answer, this);
}
