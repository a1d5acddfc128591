#pragma once

#include <QJsonArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace ksvtest {

// Runs the local backend program (kestova-backend) for one test.
//
// The constructor starts the server on a free port of 127.0.0.1 with a fresh
// data folder inside a temporary directory, and returns once it accepts
// connections (or has failed: check isRunning() / errorString()). The
// destructor stops the server and removes the folder.
//
//   ksvtest::LocalBackendProcess backend;
//   ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
//   client.setOrigin(backend.origin());            // "http://127.0.0.1:<port>"
//   client.setPublishableKey(backend.publishableKey());
//   ...
//   const QJsonArray rows = backend.rows("profiles", userId);  // bypasses access rules
//
// Release rows can be seeded with extra arguments:
//   LocalBackendProcess backend({"--release", R"({"id":"kestovaviewer","latest_version":"1.5"})"});
class LocalBackendProcess
{
public:
    explicit LocalBackendProcess(const QStringList &extraArguments = {});
    ~LocalBackendProcess();
    LocalBackendProcess(const LocalBackendProcess &) = delete;
    LocalBackendProcess &operator=(const LocalBackendProcess &) = delete;

    bool isRunning() const;
    // Why starting failed; empty while running.
    QString errorString() const;

    // "http://127.0.0.1:<port>", no trailing slash.
    QString origin() const;
    // The key every request must send in `apikey` (and as the anonymous bearer).
    QString publishableKey() const;
    // A bearer token that passes every access rule; for assertions only.
    QString serviceKey() const;
    // The server's data folder (database and the "objects" folder).
    QString dataDir() const;
    // The temporary directory holding dataDir() and nothing the server should write outside it.
    QString rootDir() const;

    // Rows of a table as stored, all columns, optionally only the row with that id.
    // Empty when the request fails.
    QJsonArray rows(const QString &table, const QString &id = {}) const;
    // The bytes of a stored object; none when it does not exist.
    std::optional<QByteArray> object(const QString &bucket, const QString &key) const;

    // Stops the server now (for example to test an unreachable backend).
    void stop();

    // Path of the server program this helper runs.
    static QString serverProgram();

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace ksvtest
