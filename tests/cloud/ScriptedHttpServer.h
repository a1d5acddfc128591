#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// An HTTP server on 127.0.0.1 whose answers a test writes byte for byte, so
// it can misbehave as real servers and networks do (a body cut off half way).
// One request per connection: it reads the request, writes the scripted
// bytes and closes the connection. Runs on the thread's event loop.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    // The raw answer to one request.
    using Script = std::function<QByteArray(const Request &)>;

    explicit ScriptedHttpServer(Script script, QObject *parent = nullptr);

    bool isListening() const { return m_server.isListening(); }
    QString origin() const;
    const QList<Request> &received() const { return m_received; }

    // A whole answer with Content-Length.
    static QByteArray answer(int status, const QByteArray &body, const QByteArray &contentType = "application/json");
    // An answer that declares the whole body but stops after `sent` bytes of it.
    static QByteArray cutAnswer(int status, const QByteArray &body, qsizetype sent);

private:
    void serve();

    Script m_script;
    QTcpServer m_server;
    QList<Request> m_received;
};
