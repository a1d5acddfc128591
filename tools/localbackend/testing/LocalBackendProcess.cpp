/*
 * Starts the kestova-backend program as a child process for one test and reads back what it
 * stored. The constructor makes a temporary root, starts the server with a data folder inside it,
 * port 0, the two fixed keys and a port file, waits for the server's "listening" line on stdout,
 * and then reads the chosen port from the file. Any failure sets m_error and stops the child.
 * rows() and object() send blocking HTTP GETs carrying the service key and need m_port to be set.
 * stop() ends the child, and the destructor calls it before QTemporaryDir removes the folder.
 */
#include "LocalBackendProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>

#include <httplib.h>

namespace ksvtest {

namespace {

// 46 characters, shaped like the platform's publishable keys.
const QString kPublishableKey = QStringLiteral("sb_publishable_kestovaTestKeyForLocalBackend01");
// The same value is passed to the server as --service-key, so requests bearing it pass every
// access rule.
const QString kServiceKey = QStringLiteral("kestova-local-backend-test-service-key");
constexpr int kStartTimeoutMs = 30000;

// Every request needs the publishable key in apikey; the bearer token selects the service caller.
httplib::Headers serviceHeaders()
{
    return { { "apikey", kPublishableKey.toStdString() }, { "Authorization", "Bearer " + kServiceKey.toStdString() } };
}

// Each path part is percent-encoded on its own, so a '/', '?' or space inside it cannot change the
// URL's structure: "a b/c" becomes "a%20b%2Fc".
std::string pathPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text)).toStdString();
}

} // namespace

// QTemporaryDir replaces the XXXXXX with a unique suffix and deletes the whole tree when it is
// destroyed.
LocalBackendProcess::LocalBackendProcess(const QStringList &extraArguments)
    : m_root(QDir::tempPath() + QStringLiteral("/kestova-backend-XXXXXX"))
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary directory: ") + m_root.errorString();
        return;
    }
    const QString portFile = m_root.filePath(QStringLiteral("port"));
    QStringList args { QStringLiteral("--data-dir"), dataDir(), QStringLiteral("--port"), QStringLiteral("0"),
        QStringLiteral("--publishable-key"), kPublishableKey, QStringLiteral("--service-key"), kServiceKey,
        QStringLiteral("--port-file"), portFile };
    args += extraArguments;

    // The request log goes to stderr and straight through to the test's output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program path comes from the KSV_LOCALBACKEND_SERVER build macro.
    m_process.start(serverProgram(), args);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start ") + serverProgram() + QStringLiteral(": ") + m_process.errorString();
        return;
    }

    // The server writes the port file and then its "listening" line; wait for the line.
    QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray out;
    // Waits until a whole line has arrived, giving up if the child exits or the deadline passes.
    // The wait is at least 1 ms, because remainingTime() returns 0 once expired and -1 would mean
    // waiting forever.
    while (!out.contains('\n')) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired()) {
            m_error = QStringLiteral("the backend did not start (exit code %1)").arg(m_process.exitCode());
            stop();
            return;
        }
        if (m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            out += m_process.readAllStandardOutput();
    }
    // The server writes this file before it prints the line, so at this point it is complete.
    QFile file(portFile);
    bool ok = false;
    if (file.open(QIODevice::ReadOnly))
        m_port = file.readAll().trimmed().toInt(&ok);
    // An empty or non-numeric file fails toInt(). Resetting m_port to 0 keeps isRunning() false.
    if (!ok || m_port <= 0) {
        m_error = QStringLiteral("no port in ") + portFile;
        stop();
        m_port = 0;
    }
}

LocalBackendProcess::~LocalBackendProcess()
{
    stop();
}

// Both conditions are needed, so a child that crashed or was stopped after startup also reports
// false.
bool LocalBackendProcess::isRunning() const
{
    return m_port > 0 && m_process.state() == QProcess::Running;
}

QString LocalBackendProcess::errorString() const
{
    return m_error;
}

QString LocalBackendProcess::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString LocalBackendProcess::publishableKey() const
{
    return kPublishableKey;
}

QString LocalBackendProcess::serviceKey() const
{
    return kServiceKey;
}

QString LocalBackendProcess::dataDir() const
{
    return m_root.filePath(QStringLiteral("data"));
}

QString LocalBackendProcess::rootDir() const
{
    return m_root.path();
}

QJsonArray LocalBackendProcess::rows(const QString &table, const QString &id) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(60, 0);
    // For example, rows("profiles", "42") requests "/rest/v1/profiles?id=eq.42".
    std::string path = "/rest/v1/" + pathPart(table);
    if (!id.isEmpty())
        path += "?id=" + pathPart(QStringLiteral("eq.") + id);
    const auto res = client.Get(path, serviceHeaders());
    // A transport error or any status other than 200 yields an empty array, as does a body that is
    // not a JSON array.
    if (!res || res->status != 200)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).array();
}

std::optional<QByteArray> LocalBackendProcess::object(const QString &bucket, const QString &key) const
{
    httplib::Client client("127.0.0.1", m_port);
    client.set_read_timeout(60, 0);
    std::string path = "/storage/v1/object/" + pathPart(bucket);
    // Empty segments are dropped, so the key "a//b.png" becomes "/a/b.png" after the bucket.
    for (const QString &part : key.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += "/" + pathPart(part);
    const auto res = client.Get(path, serviceHeaders());
    if (!res || res->status != 200)
        return std::nullopt;
    return QByteArray::fromStdString(res->body);
}

void LocalBackendProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // On Unix, terminate() sends SIGTERM, which the server's signal thread turns into a clean
    // stop. kill() is used only if the server has not exited after 10 s.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QString LocalBackendProcess::serverProgram()
{
    return QStringLiteral(KSV_LOCALBACKEND_SERVER);
}

} // namespace ksvtest
