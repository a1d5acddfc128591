#include "platform/InstanceLock.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
