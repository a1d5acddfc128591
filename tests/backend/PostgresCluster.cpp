/*
 * Builds a throwaway PostgreSQL server for a test. The constructor makes a private temporary
 * folder, checks for initdb, then runs pickServerUser, initialise and start in that order. Each
 * step stops the chain by filling m_error and returning false. prepare sets up every child process
 * the same way: the folder as working directory, merged output, a change of user when running as
 * root, and a signal on the parent's death. The server stays in m_server until the destructor
 * stops it, and every wait is bounded by kStepTimeoutMs.
 */
#include "PostgresCluster.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace ksvtest {

namespace {

// Bound for each wait on a child process, two minutes: initdb's run, the server's launch, its
// readiness, and its stop.
constexpr int kStepTimeoutMs = 120'000;

} // namespace

QString PostgresCluster::binDir()
{
    // KSV_POSTGRES_BINDIR is a macro that must expand to a string literal, since QStringLiteral
    // takes only literals.
    return QStringLiteral(KSV_POSTGRES_BINDIR);
}

// QTemporaryDir replaces the XXXXXX with random characters and creates the folder. The folder goes
// away with m_root, after the destructor's body has stopped the server.
PostgresCluster::PostgresCluster()
    : m_root(QDir::tempPath() + QStringLiteral("/kestova-postgres-XXXXXX"))
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary directory: ") + m_root.errorString();
        return;
    }
    // Checked before any process is run, so a missing install gives this message rather than a
    // failed start.
    if (!QFileInfo(binDir() + QStringLiteral("/initdb")).isExecutable()) {
        m_error = QStringLiteral("no initdb in %1 (scripts/install-deps.sh installs postgresql-15)").arg(binDir());
        return;
    }
    // Each step runs only if the one before succeeded. After a failure m_server is not running, so
    // the destructor returns at once.
    if (pickServerUser() && initialise())
        start();
}

PostgresCluster::~PostgresCluster()
{
    // Nothing to stop when start never ran, failed to launch, or the server has already exited.
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Fast shutdown: open sessions are ended, nothing waits for clients.
    ::kill(static_cast<pid_t>(m_server.processId()), SIGINT);
    // If SIGINT has not ended the server within the bound, QProcess::kill sends SIGKILL, followed
    // by a second bounded wait.
    if (!m_server.waitForFinished(kStepTimeoutMs)) {
        m_server.kill();
        m_server.waitForFinished(kStepTimeoutMs);
    }
}

bool PostgresCluster::isRunning() const
{
    // Both conditions are needed. A server that launched but never reported ready still runs, yet
    // has m_error set, so it counts as not running.
    return m_error.isEmpty() && m_server.state() == QProcess::Running;
}

QString PostgresCluster::errorString() const
{
    return m_error;
}

QString PostgresCluster::socketDir() const
{
    return m_root.path();
}

bool PostgresCluster::pickServerUser()
{
    // Only root needs another user; otherwise the server runs as the test's own user.
    if (::geteuid() != 0)
        return true;
    // "postgres" is tried first, and "nobody" only when no such user exists.
    const passwd *user = ::getpwnam("postgres");
    if (!user)
        user = ::getpwnam("nobody");
    if (!user) {
        m_error = QStringLiteral("running as root, and neither a postgres nor a nobody user to run the server as");
        return false;
    }
    // The ids are kept in members so that prepare can hand them to each child process.
    m_switchUser = true;
    m_uid = user->pw_uid;
    m_gid = user->pw_gid;
    // The folder stays private to the server's user (and root).
    if (::chown(QFile::encodeName(m_root.path()).constData(), m_uid, m_gid) != 0) {
        m_error = QStringLiteral("cannot hand %1 to the server's user").arg(m_root.path());
        return false;
    }
    return true;
}

void PostgresCluster::prepare(QProcess &process, int parentDeathSignal) const
{
    // With the channels merged, start() reads the server's log and initialise() reads initdb's
    // errors from one stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_root.path());
    // Copied into locals so the modifier captures plain values rather than this; it runs in the
    // forked child before the program starts.
    const bool switchUser = m_switchUser;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    process.setChildProcessModifier([switchUser, uid, gid, parentDeathSignal] {
        // Supplementary groups are dropped first, and the group is set before the user, because
        // once the user is no longer root the process cannot change its group. Any failure ends
        // the child with code 126.
        if (switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        // Set after the change of user, which would clear it: a test process
        // that dies takes the server with it.
        ::prctl(PR_SET_PDEATHSIG, parentDeathSignal);
    });
}

bool PostgresCluster::initialise()
{
    QProcess initdb;
    // initdb is killed outright if the test process dies while it runs.
    prepare(initdb, SIGKILL);
    // The data folder sits inside the temporary folder. Trust authentication lets the tests
    // connect as the superuser without a password, --no-sync skips flushing to disk, and UTF8 with
    // no locale fixes the encoding.
    initdb.start(binDir() + QStringLiteral("/initdb"),
        { QStringLiteral("-D"), m_root.filePath(QStringLiteral("data")), QStringLiteral("-U"), superuser(),
            QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"), QStringLiteral("--no-instructions"),
            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale") });
    // A timeout, a crash and a non-zero exit all count as failure, and the merged output goes into
    // the error text.
    if (!initdb.waitForFinished(kStepTimeoutMs) || initdb.exitStatus() != QProcess::NormalExit || initdb.exitCode() != 0) {
        m_error
            = QStringLiteral("initdb failed (exit code %1): ").arg(initdb.exitCode()) + QString::fromLocal8Bit(initdb.readAll());
        return false;
    }
    return true;
}

bool PostgresCluster::start()
{
    // SIGQUIT is the server's immediate shutdown, which ends its backends too.
    prepare(m_server, SIGQUIT);
    m_server.start(binDir() + QStringLiteral("/postgres"),
        { QStringLiteral("-D"), m_root.filePath(QStringLiteral("data")), QStringLiteral("-p"), QString::number(port()),
            // The socket only, in the private folder: nothing on TCP, nothing in the
            // system's socket folder, so a system PostgreSQL is never in the way.
            QStringLiteral("-c"), QStringLiteral("listen_addresses="), QStringLiteral("-c"),
            QStringLiteral("unix_socket_directories=") + m_root.path(), QStringLiteral("-c"),
            QStringLiteral("unix_socket_permissions=0700"), QStringLiteral("-c"), QStringLiteral("fsync=off"),
            QStringLiteral("-c"), QStringLiteral("max_connections=10"),
            // Statement errors stay out of the server's output, which is only read until it is ready.
            QStringLiteral("-c"), QStringLiteral("log_min_messages=log") });
    // This only confirms the program launched; readiness is judged below from the log line.
    if (!m_server.waitForStarted(kStepTimeoutMs)) {
        m_error = QStringLiteral("cannot start postgres: ") + m_server.errorString();
        return false;
    }
    // One deadline covers the whole wait for readiness, so many short reads cannot add up past
    // kStepTimeoutMs.
    QDeadlineTimer deadline(kStepTimeoutMs);
    QByteArray output;
    // Output accumulates across reads, so the ready line is still found when it arrives split over
    // two chunks.
    while (!output.contains("database system is ready to accept connections")) {
        // Gives up when the server has exited, the deadline has passed, or no output arrives in
        // the time left. The last output is read first so the error shows the server's final
        // words.
        if (m_server.state() != QProcess::Running || deadline.hasExpired()
            || !m_server.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            output += m_server.readAll();
            m_error = QStringLiteral("the server did not start: ") + QString::fromLocal8Bit(output);
            return false;
        }
        output += m_server.readAll();
    }
    return true;
}

} // namespace ksvtest
