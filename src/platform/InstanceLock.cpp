#include "InstanceLock.h"

#include "model/SystemLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int knockAnswerMs = 1000;

// A socket's path fits in sockaddr_un with its closing zero.
constexpr qsizetype longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A folder that no other user can have made or can enter: a folder itself,
// not a link that its maker could later point elsewhere, ours, and closed to
// everyone else.
Result<void> checkPrivate(const QString &folder)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return Failure { QStringLiteral("%1 is missing").arg(folder) };
    if (S_ISLNK(info.st_mode))
        return Failure { QStringLiteral("%1 is a link").arg(folder) };
    if (!S_ISDIR(info.st_mode))
        return Failure { QStringLiteral("%1 is not a folder").arg(folder) };
    if (info.st_uid != ::geteuid())
        return Failure { QStringLiteral("%1 belongs to another user").arg(folder) };
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return Failure { QStringLiteral("%1 is open to other users").arg(folder) };
    return {};
}

// The socket called name in folder, when the folder is private and the path
// fits.
Result<QString> socketIn(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return Failure { QStringLiteral("no runtime folder") };
    if (const Result<void> checked = checkPrivate(folder); !checked)
        return Failure { checked.error() };
    const QString path = folder + QLatin1Char('/') + name;
    if (QFile::encodeName(path).size() > longestSocketPath)
        return Failure { QStringLiteral("%1 is too long for a socket").arg(path) };
    return path;
}

// Our own folder for the socket, made for this user alone when missing.
QString ownSocketFolder()
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kestova/sockets");
    if (QDir().mkpath(QFileInfo(folder).path()))
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

InstanceLock::Outcome unlockable(const QString &lockPath)
{
    systemlog::logFailure(QStringLiteral("locking the data folder"),
        QStringLiteral("%1 could not be made; another copy of Kestova would not be noticed").arg(lockPath));
    return InstanceLock::Outcome::Unlockable;
}

// The lock names this computer when Qt checks its holder: Qt writes the
// computer's id under its name and trusts the id over the name, so this
// computer under an earlier name is still this one.
bool namesThisComputer(const QString &lockPath, const QString &hostName)
{
    QByteArray hostId;
    QFile file(lockPath);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (int line = 0; line < 4; ++line)
            hostId = file.readLine();
        hostId = hostId.trimmed();
    }
    const QByteArray ourId = QSysInfo::machineUniqueId();
    if (!hostId.isEmpty() && !ourId.isEmpty())
        return hostId == ourId;
    return hostName.isEmpty() || hostName == QSysInfo::machineHostName();
}

// How recently a lock file may have been made by a copy that is starting at
// this moment (see removeLockNamingNoHolder).
constexpr qint64 justMadeSeconds = 10;

// The same file: the path still names the one that fd has open.
bool pathNames(const QByteArray &path, const struct stat &opened)
{
    struct stat named = {};
    return ::lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A lock that names no holder: left empty by a power cut between making the
// file and writing it, or damaged. Qt cannot tell its holder, so it never
// takes it as stale; here it is removed when nobody holds it. True when it
// was removed.
//
// A copy that holds the lock holds the file's system lock (flock) for as long
// as it runs, also while it writes the holder in, so that is what is checked.
// Qt makes the file first and takes the system lock in the next instant: only
// in between does a starting copy's lock look unheld. Its file is then new,
// so a file made within the last seconds is left alone, its system lock not
// even tried (Qt would go on without its own). An older file that nobody has
// locked belongs to no running copy. Every remover, ours and Qt's, holds the
// system lock while it deletes, so while this one holds it the file at the
// path stays the one checked; a holder's own end deletes its file without it,
// but that file names its holder. The path is looked at before and after the
// contents are read, so what was read is that file's.
bool removeLockNamingNoHolder(const QLockFile &lock, const QString &lockPath)
{
    const QByteArray path = QFile::encodeName(lockPath);
    // Opened for writing, as Qt opens it to lock it: over NFS a lock needs it.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return false;
    // Either way from now: a clock set back leaves older files in the future.
    if (std::llabs(QDateTime::currentSecsSinceEpoch() - qint64(opened.st_mtime)) < justMadeSeconds)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    if (!pathNames(path, opened) || lock.getLockInfo(nullptr, nullptr, nullptr) || !pathNames(path, opened))
        return false;
    return ::unlink(path.constData()) == 0;
}

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_folder(QDir::cleanPath(dataFolder))
    , m_lock(m_folder + QLatin1Char('/') + lockFileName)
{
    // The lock lasts as long as the program runs: only a holder that is gone
    // makes it stale, never its age.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::lockPath() const
{
    return m_folder + QLatin1Char('/') + lockFileName;
}

Result<QString> InstanceLock::socketPath() const
{
    const QByteArray folder = QDir(m_folder).canonicalPath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(folder.isEmpty() ? m_folder.toUtf8() : folder, QCryptographicHash::Sha256);
    const QString name = QStringLiteral("kestova-") + QString::fromLatin1(digest.toHex().left(24));
    // Qt gives $XDG_RUNTIME_DIR, else <temp>/runtime-<user> (made for this
    // user when missing), and nothing when the one it would give is another
    // user's, open to others or a link.
    const Result<QString> inRuntime = socketIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), name);
    if (inRuntime)
        return inRuntime;
    const Result<QString> inOwn = socketIn(ownSocketFolder(), name);
    if (inOwn)
        return inOwn;
    return Failure { QStringLiteral("no private folder for the socket: %1; %2").arg(inRuntime.error(), inOwn.error()) };
}

InstanceLock::Outcome InstanceLock::acquire()
{
    // tryLock(0) never blocks: a live holder is answered at once, and a stale
    // lock (its process gone) is removed and taken.
    for (bool removedOne = false;; removedOne = true) {
        if (m_lock.tryLock(0)) {
            listen();
            return Outcome::Held;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            return unlockable(lockPath());
        qint64 pid = 0;
        QString host;
        if (m_lock.getLockInfo(&pid, &host, nullptr)) {
            if (namesThisComputer(lockPath(), host))
                return Outcome::HeldElsewhere;
            m_holderPid = pid;
            m_holderComputer = host;
            return Outcome::HeldOnAnotherComputer;
        }
        // Once: a lock made again since is a starting copy's.
        if (removedOne || !removeLockNamingNoHolder(m_lock, lockPath()))
            return Outcome::HeldElsewhere;
        systemlog::logSystem(QStringLiteral("removed the data folder's lock, which named no running copy"));
    }
}

InstanceLock::Outcome InstanceLock::takeOver()
{
    if (m_lock.isLocked())
        return Outcome::Held;
    // Only the lock the photographer was told about. Qt takes the file's
    // system lock before it deletes the file, so a copy on this computer that
    // holds it keeps it.
    qint64 pid = 0;
    QString host;
    const bool asked = !m_holderComputer.isEmpty() && m_lock.getLockInfo(&pid, &host, nullptr) && pid == m_holderPid
        && host == m_holderComputer;
    if (asked && m_lock.removeStaleLockFile())
        systemlog::logSystem(QStringLiteral("took over the data folder's lock from \u201c%1\u201d").arg(host));
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::Held;
    }
    return m_lock.error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere : unlockable(lockPath());
}

QString InstanceLock::holderComputer() const
{
    return m_holderComputer;
}

void InstanceLock::listen()
{
    const Result<QString> path = socketPath();
    if (!path) {
        systemlog::logFailure(QStringLiteral("listening for other starts"), path.error());
        return;
    }
    m_server = new QLocalServer(this);
    // Only this user's programs may knock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that was killed belongs to nobody: the lock is ours.
    QLocalServer::removeServer(*path);
    if (!m_server->listen(*path)) {
        systemlog::logFailure(QStringLiteral("listening for other starts"), m_server->errorString());
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            // Whatever it says, a knock only asks for the window.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit anotherStartKnocked();
        }
    });
}

void InstanceLock::knock(std::function<void()> done)
{
    const Result<QString> path = socketPath();
    if (!path) {
        systemlog::logFailure(QStringLiteral("knocking on the running copy"), path.error());
        QTimer::singleShot(0, this, [done = std::move(done)] {
            if (done)
                done();
        });
        return;
    }
    auto *socket = new QLocalSocket(this);
    auto finished = std::make_shared<bool>(false);
    auto finish = [socket, finished, done = std::move(done)] {
        if (*finished)
            return;
        *finished = true;
        socket->abort();
        socket->deleteLater();
        if (done)
            done();
    };
    connect(socket, &QLocalSocket::connected, socket, [socket] { socket->write("show\n"); });
    connect(socket, &QLocalSocket::disconnected, this, finish);
    connect(socket, &QLocalSocket::errorOccurred, this, finish);
    QTimer::singleShot(knockAnswerMs, this, finish);
    socket->connectToServer(*path);
}
