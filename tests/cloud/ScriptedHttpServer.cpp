/*
 * Serves HTTP on the local host, answering each request with raw bytes that a test's script
 * returns. serve takes each new connection and buffers its bytes until parse finds headers plus a
 * Content-Length body. It then records the request, writes the script's answer and closes the
 * connection. answer builds whole responses; cutAnswer declares the full length but carries fewer
 * bytes.
 */
#include "ScriptedHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {

// The request in the bytes so far, once all of it has arrived.
std::optional<ScriptedHttpServer::Request> parse(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    // Splitting on '\n' leaves a trailing '\r' on each line; trimmed removes it.
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    ScriptedHttpServer::Request r;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines with no header name are skipped. Names are lower-cased, and a later duplicate
        // replaces an earlier one.
        if (colon > 0)
            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or non-numeric Content-Length counts as 0.
    const qsizetype length = r.headers.value("content-length", "0").toLongLong();
    // Example: with the header end at 100, the body starts at 104, so a length of 10 needs at
    // least 114 bytes.
    if (bytes.size() - (end + 4) < length)
        return std::nullopt;
    r.body = bytes.mid(end + 4, length);
    return r;
}

QByteArray head(int status, const QByteArray &contentType, qsizetype length)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer(Script script, QObject *parent)
    : QObject(parent)
    , m_script(std::move(script))
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::serve);
    // Port 0 lets the system choose a port; origin reports it, and isListening shows whether the
    // listen failed.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString ScriptedHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QByteArray ScriptedHttpServer::answer(int status, const QByteArray &body, const QByteArray &contentType)
{
    return head(status, contentType, body.size()) + body;
}

QByteArray ScriptedHttpServer::cutAnswer(int status, const QByteArray &body, qsizetype sent)
{
    // Content-Length still names the whole body, so the client sees the connection close before
    // the declared length.
    return head(status, "application/octet-stream", body.size()) + body.left(sent);
}

void ScriptedHttpServer::serve()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Each socket gets its own buffer, captured by value and kept across readyRead calls.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer = QByteArray()]() mutable {
            buffer += socket->readAll();
            const std::optional<Request> request = parse(buffer);
            if (!request)
                return;
            buffer.clear();
            m_received << *request;
            socket->write(m_script(*request));
            socket->disconnectFromHost(); // after what was written has gone out
        });
    }
}
