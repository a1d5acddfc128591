#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace ksvtest {

// A throwaway PostgreSQL server for one test.
//
// The constructor runs initdb into a fresh temporary folder and starts the
// server on a Unix socket in that folder (no TCP), and returns once the
// server accepts connections (or has failed: check isRunning() /
// errorString()). The destructor stops the server and removes the folder; the
// server also goes down with the test process if that dies first. Under root
// (as CI runs) the server runs as the "postgres" user, or "nobody", because
// PostgreSQL refuses to run as root.
//
//   ksvtest::PostgresCluster cluster;
//   ASSERT_TRUE(cluster.isRunning()) << qPrintable(cluster.errorString());
//   ksvtest::PgConnection db(cluster.socketDir().toStdString(), cluster.port(), "postgres", "postgres");
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    bool isRunning() const;
    QString errorString() const;

    QString socketDir() const;
    int port() const { return 5432; }
    // The superuser initdb creates.
    static QString superuser() { return QStringLiteral("postgres"); }
    // Where initdb and postgres are found.
    static QString binDir();

private:
    bool pickServerUser();
    // Runs one of the server's programs as the server user.
    void prepare(QProcess &process, int parentDeathSignal) const;
    bool initialise();
    bool start();

    QTemporaryDir m_root;
    QProcess m_server;
    bool m_switchUser = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    QString m_error;
};

} // namespace ksvtest
