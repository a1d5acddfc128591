// A second start of the built program on a data folder that a running copy
// holds, and a start after a copy was killed.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>
#include <optional>

#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

constexpr int startLimitMs = 60'000;

// Every file of the folder with its size, time and contents.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray digest;
        if (file.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        const QFileInfo info(path);
        files.insert(path,
            digest + ' ' + QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// The program as a photographer starts it, offscreen, its backend a closed
// port of this machine. It says in its log when its window is first shown.
class Program
{
public:
    Program()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kestova.startup.debug=true"));
        env.insert(QStringLiteral("KESTOVA_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
    }

    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGCONT);
            m_process.kill();
            m_process.waitForFinished(startLimitMs);
        }
    }

    void start() { m_process.start(QStringLiteral(KESTOVA_APP), {}); }

    // Reads what it logged until the text shows, or it ends, or the limit.
    bool waitForLog(const QString &text)
    {
        QElapsedTimer waited;
        waited.start();
        while (!log().contains(text)) {
            if (m_process.state() == QProcess::NotRunning || waited.elapsed() > startLimitMs)
                return false;
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    QString log()
    {
        m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_log;
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_log;
};

const QString firstShown = QStringLiteral("first window shown");

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kestova");
}

QString lockPath()
{
    return dataFolder() + QStringLiteral("/instance.lock");
}

// Lock contents that name no process: a power cut between making the file and
// writing it leaves it empty; a damaged disk, anything.
const QByteArray damaged("\x17\xfe\0\0kestova?\n\x80", 13);

// The lock file's contents made these, in the same file (whoever holds it
// keeps holding it), and its time an hour ago, as a start long past left it.
void rewriteLock(const QByteArray &contents)
{
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(lock.write(contents), contents.size());
    ASSERT_TRUE(lock.flush());
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

// Also when the running copy's lock names no process (emptied or damaged
// while it runs): the copy holds the file all the same.
TEST(SecondStart, EndsWithoutTouchingTheDataFolderAndBringsTheRunningCopyForward)
{
    const std::pair<const char *, std::optional<QByteArray>> locks[] = {
        { "the lock as the running copy wrote it", std::nullopt },
        { "emptied", QByteArray() },
        { "damaged", damaged },
    };
    for (const auto &[what, contents] : locks) {
        SCOPED_TRACE(what);
        const QString data = dataFolder();
        {
            Program running;
            running.start();
            ASSERT_TRUE(running.waitForLog(firstShown)) << running.log().toStdString();
            if (contents) {
                ASSERT_NO_FATAL_FAILURE(rewriteLock(*contents));
            }

            // Held still, the running copy writes nothing while the second start runs
            // (the system still queues the second start's knock for it).
            running.signal(SIGSTOP);
            const QMap<QString, QByteArray> before = snapshot(data);
            ASSERT_FALSE(before.isEmpty());

            Program second;
            second.start();
            ASSERT_TRUE(second.process().waitForFinished(startLimitMs)) << second.log().toStdString();
            EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(second.process().exitCode(), 0);
            EXPECT_TRUE(second.log().contains(QStringLiteral("already open"))) << second.log().toStdString();
            EXPECT_FALSE(second.log().contains(firstShown)) << second.log().toStdString();
            EXPECT_EQ(snapshot(data), before);

            running.signal(SIGCONT);
            EXPECT_TRUE(running.waitForLog(QStringLiteral("the window comes forward"))) << running.log().toStdString();
        }
        // The running copy was killed when its block ended, and left its lock
        // as the test made it: it goes too, as the program's other starts
        // share the data folder.
        if (contents)
            QFile::remove(lockPath());
    }
}

TEST(SecondStart, ACopyThatWasKilledLeavesNoLockThatBlocksTheNext)
{
    {
        Program killed;
        killed.start();
        ASSERT_TRUE(killed.waitForLog(firstShown)) << killed.log().toStdString();
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.process().waitForFinished(startLimitMs));
    }
    Program next;
    next.start();
    EXPECT_TRUE(next.waitForLog(firstShown)) << next.log().toStdString();
    EXPECT_FALSE(next.log().contains(QStringLiteral("already open"))) << next.log().toStdString();
}

// The lock of a copy on another computer (a home folder that two computers
// share) cannot be checked from here: the start asks the photographer, and
// touches nothing while it asks.
TEST(SecondStart, ALockFromAnotherComputerIsAskedAboutInsteadOfEndingTheStart)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kestova");
    ASSERT_TRUE(QDir().mkpath(data));
    const QString lockPath = data + QStringLiteral("/instance.lock");
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nkestova\nstudio-mac\n");
    }
    // The data folder serves the other tests of this program: the other
    // computer's lock goes with this test, after the start it asked.
    const auto removeLock = qScopeGuard([lockPath] { QFile::remove(lockPath); });
    const QMap<QString, QByteArray> before = snapshot(data);

    Program start;
    start.start();
    ASSERT_TRUE(start.waitForLog(QStringLiteral("asking whether to open anyway"))) << start.log().toStdString();
    EXPECT_TRUE(start.log().contains(QStringLiteral("studio-mac"))) << start.log().toStdString();
    EXPECT_EQ(start.process().state(), QProcess::Running);
    EXPECT_FALSE(start.log().contains(QStringLiteral("already open"))) << start.log().toStdString();
    EXPECT_EQ(snapshot(data), before);
}

// A lock that names no process and that no running copy holds (a power cut
// left it empty, or it was damaged) is stale: the start takes it over and
// opens, where it ended every start with "Kestova is already open."
TEST(SecondStart, ALockThatNamesNoProcessDoesNotBlockTheStart)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    const std::pair<const char *, QByteArray> locks[] = { { "empty", QByteArray() }, { "garbage", damaged } };
    for (const auto &[what, contents] : locks) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(rewriteLock(contents));

        Program start;
        start.start();
        EXPECT_TRUE(start.waitForLog(firstShown)) << start.log().toStdString();
        EXPECT_FALSE(start.log().contains(QStringLiteral("already open"))) << start.log().toStdString();
        // The folder is this start's now: its lock names it.
        qint64 holder = 0;
        ASSERT_TRUE(QLockFile(lockPath()).getLockInfo(&holder, nullptr, nullptr));
        EXPECT_EQ(holder, start.process().processId());
    }
}
