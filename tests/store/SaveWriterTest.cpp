// The save writer: one thread, the snapshots of a file written in the order
// handed, a waiting snapshot replaced by a newer one, failures reported back
// on the thread that made the writer.
#include "store/SaveWriter.h"

#include "RecordingDisk.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// One call of the writer's report callback: which file, the error text when the write failed, and
// whether the callback ran on the application object's thread.
struct Report
{
    SavedFile file;
    std::optional<QString> error;
    bool onMainThread = false;

    // The defaulted comparison covers all three fields, so each expected vector checks the thread
    // and the error as well as the file.
    bool operator==(const Report &) const = default;
};

// A writer over a recording disk in a temporary folder, with what it reported.
struct WriterFixture
{
    QTemporaryDir dir;
    RecordingDisk disk;
    QStringList events; // "written:<file>[:<error>]" and what the test adds
    std::vector<Report> reports;
    // Atomic because the snapshot function can be called from the writer's thread while the test
    // reads the count on its own.
    std::atomic<int> snapshotsTaken { 0 };
    // Declared after disk, events and reports, so it is destroyed before them: its callback and
    // its disk's writer are never used after their members have gone.
    SaveWriter writer { disk.writer(), [this](SavedFile file, const Result<void> &written) {
                           const std::optional<QString> error = written ? std::nullopt : std::optional<QString>(written.error());
                           reports.push_back({ file, error, QThread::currentThread() == QCoreApplication::instance()->thread() });
                           events.append(QStringLiteral("written:") + name(file) + (error ? u':' + *error : QString()));
                       } };

    static QString name(SavedFile file)
    {
        return file == SavedFile::globals ? QStringLiteral("globals.json") : QStringLiteral("library.json");
    }
    // Both files sit side by side in the temporary folder.
    QString path(SavedFile file) const { return dir.filePath(name(file)); }
    void hand(SavedFile file, const QByteArray &bytes)
    {
        // The writer gets a function rather than bytes, so the count shows which handed snapshots
        // it actually took.
        writer.hand(file, path(file), [this, bytes] {
            ++snapshotsTaken;
            return bytes;
        });
    }
    QByteArray onDisk(SavedFile file) const
    {
        QFile f(path(file));
        // A file that is missing or cannot be opened reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST(SaveWriter, TheSnapshotsOfAFileAreWrittenInOrderAndANewerOneReplacesAWaitingOne)
{
    WriterFixture f;
    // Held before the first hand, so "first" stalls inside the disk and the next three hands queue
    // behind it.
    f.disk.hold();
    f.hand(SavedFile::library, "first");
    ASSERT_TRUE(f.disk.waitUntilHeld()); // the writer is busy with it
    f.hand(SavedFile::library, "second");
    f.hand(SavedFile::globals, "studio");
    // The queue is library "second", then globals "studio"; "third" replaces the waiting library
    // snapshot in its place, so the writes come out as first, third, studio.
    f.hand(SavedFile::library, "third"); // takes the waiting second's place in line
    f.disk.release();
    ASSERT_TRUE(f.writer.waitUntilWritten(10s));

    std::vector<std::pair<QString, QByteArray>> written;
    for (const RecordingDisk::Write &w : f.disk.writes())
        written.emplace_back(w.file, w.bytes);
    EXPECT_EQ(written,
        (std::vector<std::pair<QString, QByteArray>> {
            { QStringLiteral("library.json"), "first" },
            { QStringLiteral("library.json"), "third" },
            { QStringLiteral("globals.json"), "studio" },
        }));
    // Four hands but three snapshots: the function for "second" was never called.
    EXPECT_EQ(f.snapshotsTaken, 3); // the replaced snapshot was never encoded
    // No two writes overlapped, as one writer thread implies.
    EXPECT_EQ(f.disk.mostAtOnce(), 1);
    EXPECT_EQ(f.onDisk(SavedFile::library), "third");
    EXPECT_EQ(f.onDisk(SavedFile::globals), "studio");
    EXPECT_EQ(f.reports,
        (std::vector<Report> {
            { SavedFile::library, {}, true }, { SavedFile::library, {}, true }, { SavedFile::globals, {}, true } }));
}

TEST(SaveWriter, AFailedWriteIsReportedOnTheMainThreadAndTheNextOneWritesAgain)
{
    struct Case
    {
        const char *name;
        // Sets up a first library write that fails, from the disk in one case and from the
        // snapshot in the other.
        std::function<void(WriterFixture &)> failFirst;
        QString error;
    };
    const std::vector<Case> cases {
        { "the disk refuses",
            [](WriterFixture &f) {
                f.disk.failNext(QStringLiteral("library.json"), QStringLiteral("No space left on device"));
                f.hand(SavedFile::library, "lost");
            },
            QStringLiteral("No space left on device") },
        { "the snapshot cannot be encoded",
            [](WriterFixture &f) {
                f.writer.hand(SavedFile::library, f.path(SavedFile::library),
                    []() -> QByteArray { throw std::runtime_error("cannot encode NaN"); });
            },
            QStringLiteral("cannot encode NaN") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriterFixture f;
        c.failFirst(f);
        bool flushed = false;
        f.writer.whenWritten([&flushed] { flushed = true; });
        // QTRY_VERIFY turns the event loop, which the report and the whenWritten callback need in
        // order to arrive on this thread.
        QTRY_VERIFY(flushed);
        EXPECT_EQ(f.reports, (std::vector<Report> { { SavedFile::library, c.error, true } }));
        EXPECT_FALSE(QFile::exists(f.path(SavedFile::library)));

        f.hand(SavedFile::library, "kept");
        ASSERT_TRUE(f.writer.waitUntilWritten(10s));
        // The failure leaves the writer usable: a later hand of the same file is written and
        // reported without an error.
        EXPECT_EQ(f.reports.size(), 2u);
        EXPECT_EQ(f.reports.back(), (Report { SavedFile::library, std::nullopt, true }));
        EXPECT_EQ(f.onDisk(SavedFile::library), "kept");
    }
}

TEST(SaveWriter, WhenWrittenWaitsForTheWritesHandedBeforeItAndTheirReports)
{
    WriterFixture f;
    f.disk.hold();
    f.hand(SavedFile::library, "session");
    f.writer.whenWritten([&f] { f.events.append(QStringLiteral("library done")); });
    f.hand(SavedFile::globals, "studio");
    f.writer.whenWritten([&f] { f.events.append(QStringLiteral("both done")); });
    // Gives any queued report a chance to arrive; since the disk is held, none can.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.events.isEmpty()); // held back: nothing is written yet

    f.disk.release();
    // Two "written" reports and two callbacks make four events.
    QTRY_COMPARE(f.events.size(), 4);
    const auto at = [&f](const char *event) { return f.events.indexOf(QString::fromLatin1(event)); };
    EXPECT_LT(at("written:library.json"), at("library done"));
    EXPECT_LT(at("written:globals.json"), at("both done"));
    EXPECT_LT(at("library done"), at("both done"));

    // With nothing left to write it runs at once.
    bool now = false;
    // With nothing pending the callback runs before whenWritten returns, with no event loop
    // needed.
    f.writer.whenWritten([&now] { now = true; });
    EXPECT_TRUE(now);
}

TEST(SaveWriter, GoingAwayFinishesTheWritesHandedToIt)
{
    QTemporaryDir dir;
    RecordingDisk disk;
    const QString path = dir.filePath(QStringLiteral("library.json"));
    {
        // An empty report callback; leaving the scope finishes all three writes before returning,
        // so the file holds the last bytes handed.
        SaveWriter writer(disk.writer(), {});
        for (const char *bytes : { "one", "two", "three" })
            writer.hand(SavedFile::library, path, [bytes] { return QByteArray(bytes); });
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "three");
}
