#include "store/FolioWriter.h"

#include "StoreFixture.h"

#include "platform/AtomicFile.h"
#include "store/FolioArchive.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A write that waits at the gate, then says whether it was given up.
FolioWriter::Write heldWrite(const TestGate &gate, std::shared_ptr<std::atomic<int>> givenUpSeen = {})
{
    return [wait = gate.waiter(), givenUpSeen](const WriteWatch &watch) {
        wait();
        if (givenUpSeen && watch.isGivenUp())
            ++*givenUpSeen;
        return !watch.isGivenUp();
    };
}

} // namespace

TEST(FolioWriter, OutcomesAndWaitersComeBackInTheOrderAskedFor)
{
    TestGate gate;
    ReadsLeftBehind end(gate);
    FolioWriter writer;
    QStringList heard;
    writer.afterWrites([&] { heard << QStringLiteral("idle"); });
    EXPECT_EQ(heard, QStringList { "idle" }); // nothing queued: at once

    writer.write(heldWrite(gate), [&](bool ok) { heard << QStringLiteral("first %1").arg(ok); });
    writer.afterWrites([&] { heard << QStringLiteral("after first"); });
    writer.write([](const WriteWatch &) { return false; }, [&](bool ok) { heard << QStringLiteral("second %1").arg(ok); });
    writer.afterWrites([&] { heard << QStringLiteral("after second"); });
    ASSERT_TRUE(gate.reached(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, QStringList { "idle" });
    EXPECT_FALSE(writer.idle());

    gate.open();
    QTRY_VERIFY(writer.idle());
    EXPECT_EQ(heard, (QStringList { "idle", "first 1", "after first", "second 0", "after second" }));
}

TEST(FolioWriter, AWriteThatReadsNothingForTooLongIsGivenUpAndTheNextOneRuns)
{
    TestGate gate;
    ReadsLeftBehind end(gate);
    FolioWriter writer(std::chrono::milliseconds(300));
    auto givenUpSeen = std::make_shared<std::atomic<int>>(0);
    QStringList heard;
    writer.write(heldWrite(gate, givenUpSeen), [&](bool ok) { heard << QStringLiteral("held %1").arg(ok); });
    writer.write([](const WriteWatch &) { return true; }, [&](bool ok) { heard << QStringLiteral("next %1").arg(ok); });
    bool removed = false;
    writer.afterWrites([&] { removed = true; });

    // The held write fails, and the next one is written while it still waits.
    QTRY_COMPARE(heard, (QStringList { "held 0", "next 1" }));
    EXPECT_TRUE(removed);
    EXPECT_TRUE(writer.idle());
    EXPECT_TRUE(gate.reached(1));

    // Released later, it hears that it was given up and answers nothing more.
    ASSERT_TRUE(end.end());
    QCoreApplication::processEvents();
    EXPECT_EQ(*givenUpSeen, 1);
    EXPECT_EQ(heard, (QStringList { "held 0", "next 1" }));
}

TEST(FolioWriter, AWriteThatKeepsReadingIsNeverGivenUp)
{
    // Signs of life for many times the limit: slow, not stuck.
    constexpr auto limit = std::chrono::milliseconds(300);
    FolioWriter writer(limit);
    std::optional<bool> outcome;
    writer.write(
        [limit](const WriteWatch &watch) {
            const auto start = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - start < 6 * limit) {
                watch.signOfLife();
                std::this_thread::sleep_for(limit / 30);
            }
            return !watch.isGivenUp();
        },
        [&](bool ok) { outcome = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    EXPECT_TRUE(*outcome);
}

TEST(FolioWriter, WaitingForTheWritesIsBoundedAndAStalledOneIsGivenUpThere)
{
    TestGate gate;
    ReadsLeftBehind end(gate);
    {
        // No stall in sight: the wait ends at its limit with the write still on.
        FolioWriter writer;
        std::optional<bool> outcome;
        writer.write(heldWrite(gate), [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(gate.reached(1));
        EXPECT_FALSE(writer.waitForWrites(std::chrono::milliseconds(30)));
        EXPECT_FALSE(outcome.has_value());
    } // going leaves the held write behind
    // A stalled write is given up within the wait, which then ends at once.
    FolioWriter writer(std::chrono::milliseconds(30));
    std::optional<bool> outcome;
    writer.write(heldWrite(gate), [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(writer.waitForWrites(std::chrono::seconds(20)));
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_FALSE(gate.watchdogOpened());
}

TEST(FolioWriter, AWriteThatClaimedItsLandingIsNotGivenUpAndOneGivenUpFirstNeverLands)
{
    // The two orders of the claim and the limit: the archive is complete and
    // the disk is slow to flush it (the claim first), or the limit passes just
    // before the write claims its landing.
    enum class Held { atTheFlush, beforeTheClaim };
    for (const Held held : { Held::atTheFlush, Held::beforeTheClaim }) {
        SCOPED_TRACE(held == Held::atTheFlush ? "held at the flush" : "held before the claim");
        constexpr auto limit = std::chrono::milliseconds(500);
        QTemporaryDir dir;
        const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
        const QString picture = dir.filePath(QStringLiteral("a_display.jpg"));
        StoreFixture::writeBytes(picture, QByteArray(300000, 'a'));
        StoreFixture::writeBytes(qfo, "the good old Folio");
        TestGate gate;
        ReadsLeftBehind end(gate);
        FolioWriter writer(limit);
        std::optional<bool> outcome;
        writer.write(
            [wait = gate.waiter(), held, qfo, picture](const WriteWatch &watch) {
                WriteWatch heldWatch = watch;
                if (held == Held::atTheFlush)
                    AtomicFile::beforeFileFlushesOnThisThreadForTests(wait);
                else
                    heldWatch.landing = [wait, watch] {
                        wait();
                        return watch.claimLanding();
                    };
                const bool written = bool(FolioArchive::write(qfo, "{}", { picture }, heldWatch));
                AtomicFile::beforeFileFlushesOnThisThreadForTests({});
                return written;
            },
            [&](bool ok) { outcome = ok; });
        ASSERT_TRUE(gate.reached(1));
        // Long past the limit: only the write that has not claimed is given up.
        EXPECT_EQ(writer.waitForWrites(2 * limit), held == Held::beforeTheClaim);
        EXPECT_EQ(outcome, held == Held::atTheFlush ? std::nullopt : std::optional<bool>(false));

        ASSERT_TRUE(end.end());
        QTRY_VERIFY(outcome.has_value());
        QCoreApplication::processEvents();
        EXPECT_EQ(*outcome, held == Held::atTheFlush);
        if (held == Held::atTheFlush) {
            const auto unpacked = FolioArchive::unpack(qfo);
            ASSERT_TRUE(unpacked);
            EXPECT_EQ(QDir(unpacked->assetsFolder()).entryList(QDir::Files), QStringList { QStringLiteral("a_display.jpg") });
        } else {
            EXPECT_EQ(StoreFixture::readBytes(qfo), QByteArray("the good old Folio"));
        }
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(AtomicFile::temporaryNamePattern())),
            QStringList {});
    }
}
