#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file's time, as a copy that started an hour ago left it.
void ageLockFile(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
}

} // namespace

TEST(InstanceLock, ALockHeldByARunningCopyBlocksHoweverOldItIs)
{
    QTemporaryDir folder;
    InstanceLock running(folder.path());
    ASSERT_EQ(running.acquire(), InstanceLock::Outcome::Held);
    ageLockFile(running.lockPath());

    InstanceLock second(folder.path());
    EXPECT_EQ(second.acquire(), InstanceLock::Outcome::HeldElsewhere);
}

// A lock whose contents name no process: made empty by a power cut between
// making the file and writing it, or damaged. Nobody holding it, it is stale;
// held by a copy (its contents damaged while it runs, or a copy writing them
// in), or made just now by a copy that is starting, it still blocks, and is
// left as it is.
TEST(InstanceLock, ALockNamingNoProcessIsStaleOnlyWhenNoCopyCanHoldIt)
{
    struct Case
    {
        const char *what;
        QByteArray contents;
        bool old; // made an hour ago, not at this moment
        bool held; // a process holds the file's system lock
        InstanceLock::Outcome expected;
    };
    const QByteArray zeros(64, '\0');
    const QByteArray garbage("\x17\xfe\x01kestova?\n\n\x80");
    const std::vector<Case> cases {
        { "empty", {}, true, false, InstanceLock::Outcome::Held },
        { "zeros, as a crash can leave a file's blocks", zeros, true, false, InstanceLock::Outcome::Held },
        { "garbage", garbage, true, false, InstanceLock::Outcome::Held },
        { "empty, held by a copy writing it", {}, true, true, InstanceLock::Outcome::HeldElsewhere },
        { "garbage, held by a running copy", garbage, true, true, InstanceLock::Outcome::HeldElsewhere },
        { "empty, just made by a copy that is starting", {}, false, false, InstanceLock::Outcome::HeldElsewhere },
        { "garbage, just made", garbage, false, false, InstanceLock::Outcome::HeldElsewhere },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        InstanceLock start(folder.path());
        const QByteArray path = QFile::encodeName(start.lockPath());
        const int made = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(made, 0);
        const auto closeMade = qScopeGuard([made] { ::close(made); });
        if (c.held) {
            ASSERT_EQ(::flock(made, LOCK_EX | LOCK_NB), 0);
        }
        ASSERT_EQ(::write(made, c.contents.constData(), size_t(c.contents.size())), c.contents.size());
        if (c.old) {
            ASSERT_NO_FATAL_FAILURE(ageLockFile(start.lockPath()));
        }
        struct stat before = {};
        ASSERT_EQ(::fstat(made, &before), 0);

        EXPECT_EQ(start.acquire(), c.expected);
        if (c.expected == InstanceLock::Outcome::Held) {
            qint64 pid = 0;
            ASSERT_TRUE(QLockFile(start.lockPath()).getLockInfo(&pid, nullptr, nullptr));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
            // Later starts find it held here.
            InstanceLock later(folder.path());
            EXPECT_EQ(later.acquire(), InstanceLock::Outcome::HeldElsewhere);
        } else {
            struct stat after = {};
            ASSERT_EQ(::lstat(path.constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            QFile left(start.lockPath());
            ASSERT_TRUE(left.open(QIODevice::ReadOnly));
            EXPECT_EQ(left.readAll(), c.contents);
        }
    }
}

TEST(InstanceLock, AKnockReachesTheRunningCopy)
{
    QTemporaryDir folder;
    InstanceLock running(folder.path());
    ASSERT_EQ(running.acquire(), InstanceLock::Outcome::Held);
    QSignalSpy knocked(&running, &InstanceLock::anotherStartKnocked);

    InstanceLock second(folder.path());
    ASSERT_EQ(second.acquire(), InstanceLock::Outcome::HeldElsewhere);
    bool done = false;
    second.knock([&done] { done = true; });
    QTRY_VERIFY(done);
    QTRY_COMPARE(knocked.count(), 1);
}

TEST(InstanceLock, AKnockWithNobodyListeningStillEnds)
{
    QTemporaryDir folder;
    InstanceLock lonely(folder.path());
    bool done = false;
    lonely.knock([&done] { done = true; });
    QTRY_VERIFY(done);
}

TEST(InstanceLock, TheLockGoesWithItsHolder)
{
    QTemporaryDir folder;
    {
        InstanceLock first(folder.path());
        ASSERT_EQ(first.acquire(), InstanceLock::Outcome::Held);
    }
    InstanceLock next(folder.path());
    EXPECT_EQ(next.acquire(), InstanceLock::Outcome::Held);
}

namespace {

// An environment variable changed for one test and put back as it was.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char *name, const QString &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_was(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_was;
};

// A lock file as Qt writes it: the holder's process id, its program, its
// computer's name and, since Qt 5.10, that computer's id and its boot's id,
// one a line.
void writeLock(const QString &path, const QByteArrayList &lines)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(lines.join('\n') + '\n'), lines.join('\n').size() + 1);
}

// The socket's name for the data folder, in the shared temporary folder,
// where any local user can take a name first.
QString nameInSharedTemporaryFolder(const QString &folder)
{
    const QByteArray digest = QCryptographicHash::hash(QDir(folder).canonicalPath().toUtf8(), QCryptographicHash::Sha256);
    return QDir::tempPath() + QStringLiteral("/kestova-") + QString::fromLatin1(digest.toHex().left(24));
}

// A second start's knock, and whether the running copy heard it.
void expectKnockHeard(InstanceLock &running, const QString &folder)
{
    QSignalSpy knocked(&running, &InstanceLock::anotherStartKnocked);
    InstanceLock second(folder);
    ASSERT_EQ(second.acquire(), InstanceLock::Outcome::HeldElsewhere);
    bool done = false;
    second.knock([&done] { done = true; });
    QTRY_VERIFY(done);
    QTRY_COMPARE(knocked.count(), 1);
}

} // namespace

// Another user can take the name in the shared temporary folder before the
// program starts: a program of theirs listening under it, or a folder, which
// nobody else can remove (root can remove another user's socket, but no one
// a folder by the name of a file).
TEST(InstanceLock, ANameTakenInTheSharedTemporaryFolderNeitherSilencesTheRunningCopyNorHearsTheKnock)
{
    for (const bool listening : { true, false }) {
        SCOPED_TRACE(listening ? "a program listening under the name" : "a folder by the name");
        QTemporaryDir folder;
        const QString taken = nameInSharedTemporaryFolder(folder.path());
        QLocalServer squatter;
        if (listening)
            ASSERT_TRUE(squatter.listen(taken)) << squatter.errorString().toStdString();
        else
            ASSERT_TRUE(QDir().mkdir(taken));
        const auto cleanUp = qScopeGuard([&] {
            squatter.close();
            QDir().rmdir(taken);
        });
        QSignalSpy squatterHeard(&squatter, &QLocalServer::newConnection);

        InstanceLock running(folder.path());
        ASSERT_EQ(running.acquire(), InstanceLock::Outcome::Held);
        expectKnockHeard(running, folder.path());
        EXPECT_EQ(squatterHeard.count(), 0);
        EXPECT_FALSE(squatter.hasPendingConnections());
    }
}

// The runtime folder, the one Qt falls back to in the temporary folder and
// our own in the cache folder, each made the same wrong way: the lock still
// works, but nothing listens or knocks in any of them.
TEST(InstanceLock, AFolderThatIsNotPrivateIsNeverUsedForTheDoor)
{
    struct Wrong
    {
        const char *what;
        std::function<void(const QString &)> make;
        bool canHoldASocket;
        bool onlyRoot = false; // only root can give a folder away
    };
    const auto privateFolder = [](const QString &path) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    };
    const std::vector<Wrong> wrongs {
        { "open to other users",
            [](const QString &path) {
                ASSERT_TRUE(QDir().mkpath(path));
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
            },
            true },
        { "another user's",
            [&](const QString &path) {
                privateFolder(path);
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            },
            true, true },
        { "a link, which its maker could point elsewhere",
            [&](const QString &path) {
                privateFolder(path + QStringLiteral(".target"));
                ASSERT_TRUE(QFile::link(path + QStringLiteral(".target"), path));
            },
            true },
        { "a file",
            [](const QString &path) {
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            },
            false },
    };
    const passwd *user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    for (const Wrong &wrong : wrongs) {
        SCOPED_TRACE(wrong.what);
        if (wrong.onlyRoot && ::geteuid() != 0)
            continue;
        QTemporaryDir folder;
        QTemporaryDir scratch;
        const QString name = QFileInfo(InstanceLock(folder.path()).socketPath().valueOr(QString())).fileName();
        ASSERT_FALSE(name.isEmpty());
        const QStringList wrongFolders { scratch.filePath(QStringLiteral("runtime")),
            scratch.filePath(QStringLiteral("tmp/runtime-")) + QString::fromLocal8Bit(user->pw_name),
            scratch.filePath(QStringLiteral("cache/Kestova/sockets")) };
        for (const QString &path : wrongFolders) {
            ASSERT_NO_FATAL_FAILURE(wrong.make(path));
        }
        const EnvironmentOverride runtime("XDG_RUNTIME_DIR", wrongFolders.at(0));
        const EnvironmentOverride temporary("TMPDIR", scratch.filePath(QStringLiteral("tmp")));
        const EnvironmentOverride cache("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")));

        // Other users' programs listening in them.
        std::vector<std::unique_ptr<QLocalServer>> squatters;
        std::vector<std::unique_ptr<QSignalSpy>> squattersHeard;
        if (wrong.canHoldASocket) {
            for (const QString &path : wrongFolders) {
                squatters.push_back(std::make_unique<QLocalServer>());
                ASSERT_TRUE(squatters.back()->listen(path + QLatin1Char('/') + name));
                squattersHeard.push_back(std::make_unique<QSignalSpy>(squatters.back().get(), &QLocalServer::newConnection));
            }
        }
        const auto entries = [&] {
            QStringList all;
            for (const QString &path : wrongFolders)
                all << QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            return all;
        };
        const QStringList before = entries();

        InstanceLock running(folder.path());
        ASSERT_EQ(running.acquire(), InstanceLock::Outcome::Held);
        EXPECT_FALSE(running.socketPath().ok());
        InstanceLock second(folder.path());
        ASSERT_EQ(second.acquire(), InstanceLock::Outcome::HeldElsewhere);
        bool done = false;
        second.knock([&done] { done = true; });
        QTRY_VERIFY(done);
        for (const auto &heard : squattersHeard)
            EXPECT_EQ(heard->count(), 0);
        EXPECT_EQ(entries(), before);
    }
}

TEST(InstanceLock, ARuntimeFolderTooDeepForASocketGivesWayToOurOwnFolder)
{
    QTemporaryDir scratch;
    // A socket's path holds 107 bytes.
    const QString deep = scratch.filePath(QString(100, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const EnvironmentOverride runtime("XDG_RUNTIME_DIR", deep);

    QTemporaryDir folder;
    InstanceLock running(folder.path());
    ASSERT_EQ(running.acquire(), InstanceLock::Outcome::Held);
    const Result<QString> door = running.socketPath();
    ASSERT_TRUE(door.ok()) << door.error().toStdString();
    EXPECT_TRUE(door->startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')))
        << door->toStdString();
    expectKnockHeard(running, folder.path());
}

// A lock made on another computer cannot be checked from here; one made on
// this computer under an earlier name is checked as Qt checks it, by the
// computer's id.
TEST(InstanceLock, ALockNamingAnotherComputerSaysWhichComputer)
{
    struct Case
    {
        const char *what;
        QByteArrayList lines;
    };
    const std::vector<Case> cases {
        { "as Qt wrote it before 5.10", { "4242", "kestova", "studio-mac" } },
        { "with that computer's id",
            { "4242", "kestova", "studio-mac", "0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        InstanceLock start(folder.path());
        writeLock(start.lockPath(), c.lines);
        EXPECT_EQ(start.acquire(), InstanceLock::Outcome::HeldOnAnotherComputer);
        EXPECT_EQ(start.holderComputer(), QStringLiteral("studio-mac"));
    }
}

TEST(InstanceLock, ALockFromThisComputerUnderAnEarlierNameIsChecked)
{
    const QByteArray thisComputer = QSysInfo::machineUniqueId();
    if (thisComputer.isEmpty())
        GTEST_SKIP() << "this computer has no id";
    const QByteArray alive = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray program = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    struct Case
    {
        const char *what;
        QByteArrayList lines;
        InstanceLock::Outcome expected;
    };
    const std::vector<Case> cases {
        { "its copy running", { alive, program, "old-name", thisComputer, QSysInfo::bootUniqueId() },
            InstanceLock::Outcome::HeldElsewhere },
        { "restarted since (a power cut)",
            { "4242", "kestova", "old-name", thisComputer, "01234567-89ab-cdef-0123-456789abcdef" },
            InstanceLock::Outcome::Held },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        InstanceLock start(folder.path());
        writeLock(start.lockPath(), c.lines);
        EXPECT_EQ(start.acquire(), c.expected);
        EXPECT_TRUE(start.holderComputer().isEmpty());
    }
}

TEST(InstanceLock, TakingOverALockFromAnotherComputerMakesItThisCopys)
{
    QTemporaryDir folder;
    InstanceLock start(folder.path());
    writeLock(start.lockPath(), { "4242", "kestova", "studio-mac" });
    ASSERT_EQ(start.acquire(), InstanceLock::Outcome::HeldOnAnotherComputer);

    EXPECT_EQ(start.takeOver(), InstanceLock::Outcome::Held);
    qint64 pid = 0;
    QString host;
    ASSERT_TRUE(QLockFile(start.lockPath()).getLockInfo(&pid, &host, nullptr));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(host, QSysInfo::machineHostName());
    // Later starts find it held here, and are heard.
    expectKnockHeard(start, folder.path());
}

// The other computer's copy ends, and another copy takes the folder, while
// the photographer reads the question: only the lock that was named is
// taken over.
TEST(InstanceLock, TakingOverLeavesALockThatAnotherCopyTookMeanwhile)
{
    struct Meanwhile
    {
        const char *what;
        qint64 pid;
        QString computer;
    };
    const std::vector<Meanwhile> cases {
        { "a copy on this computer", QCoreApplication::applicationPid(), QSysInfo::machineHostName() },
        { "a copy on a third computer", 5151, QStringLiteral("front-desk") },
    };
    for (const Meanwhile &meanwhile : cases) {
        SCOPED_TRACE(meanwhile.what);
        QTemporaryDir folder;
        InstanceLock start(folder.path());
        writeLock(start.lockPath(), { "4242", "kestova", "studio-mac" });
        ASSERT_EQ(start.acquire(), InstanceLock::Outcome::HeldOnAnotherComputer);
        ASSERT_TRUE(QFile::remove(start.lockPath()));
        std::unique_ptr<InstanceLock> here;
        if (meanwhile.pid == QCoreApplication::applicationPid()) {
            here = std::make_unique<InstanceLock>(folder.path());
            ASSERT_EQ(here->acquire(), InstanceLock::Outcome::Held);
        } else {
            writeLock(start.lockPath(), { QByteArray::number(meanwhile.pid), "kestova", meanwhile.computer.toUtf8() });
        }

        EXPECT_EQ(start.takeOver(), InstanceLock::Outcome::HeldElsewhere);
        qint64 pid = 0;
        QString computer;
        ASSERT_TRUE(QLockFile(start.lockPath()).getLockInfo(&pid, &computer, nullptr));
        EXPECT_EQ(pid, meanwhile.pid);
        EXPECT_EQ(computer, meanwhile.computer);
    }
}
