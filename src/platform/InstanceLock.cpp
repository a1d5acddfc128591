#include "InstanceLock.h"

#include "model/SystemLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr int knockAnswerMs = 1000;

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

QString InstanceLock::serverName() const
{
    const QByteArray folder = QDir(m_folder).canonicalPath().toUtf8();
    const QByteArray digest = QCryptographicHash::hash(folder.isEmpty() ? m_folder.toUtf8() : folder, QCryptographicHash::Sha256);
    return QStringLiteral("kestova-") + QString::fromLatin1(digest.toHex().left(24));
}

InstanceLock::Outcome InstanceLock::acquire()
{
    // tryLock(0) never blocks: a live holder is answered at once, and a stale
    // lock (its process gone) is removed and taken.
    if (m_lock.tryLock(0)) {
        listen();
        return Outcome::Held;
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return Outcome::HeldElsewhere;
    systemlog::logFailure(QStringLiteral("locking the data folder"),
        QStringLiteral("%1 could not be made; another copy of Kestova would not be noticed").arg(lockPath()));
    return Outcome::Unlockable;
}

void InstanceLock::listen()
{
    m_server = new QLocalServer(this);
    // Only this user's programs may knock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name left by a copy that was killed belongs to nobody: the lock is ours.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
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
    socket->connectToServer(serverName());
}
