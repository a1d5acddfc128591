/*
 * These tests drive an ImageImporter from the event loop through a Session that stands in for the
 * store. Session connects to the importer's signals and records each appended item, the progress
 * seen at each arrival, the total and progress at each start, and the importing flag at each
 * finish. Session also passes the original paths it already holds as the set to skip. A test
 * builds a folder of JPEGs with the fixtures, imports it, spins the event loop until the importer
 * is idle, and then compares the recorded lists. The later tests swap in a read that blocks at a
 * TestGate, to check that a stuck read is given up without holding back the photos after it or the
 * importer's destruction.
 */
#include "store/ImageImporter.h"

#include "JpegFixtures.h"

#include "store/ImageImport.h"
#include "support/LogCapture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestFifo.h"
#include "support/TestGate.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Plays the store's part: appends items and records what it saw.
struct Session
{
    explicit Session(ImageImporter &importer)
        : importer(importer)
    {
        // The importer is the context object, so these lambdas run on its thread. Each start
        // records a (total, progress) pair, for example {5, 0.0} for a five-file import.
        QObject::connect(&importer, &ImageImporter::importStarted, &importer, [this] {
            starts.append({ this->importer.importTotal(), this->importer.importProgress() });
        });
        QObject::connect(&importer, &ImageImporter::imageImported, &importer, [this](const ImageItem &item) {
            items.push_back(item);
            progress.append(this->importer.importProgress());
        });
        QObject::connect(&importer, &ImageImporter::importFinished, &importer,
            [this] { importingAtFinish.append(this->importer.isImporting()); });
    }

    // The skip set is rebuilt from the items already received, so a file appended earlier is not
    // counted or queued again. The return value is the number of files this call queued.
    qint64 import(const QList<QUrl> &urls, const QString &cache, int maxDimension = 640)
    {
        QSet<QString> existing;
        for (const ImageItem &item : items)
            existing.insert(item.originalPath);
        return importer.importImages(urls, cache, maxDimension, existing);
    }

    // qWaitFor keeps processing events, which lets the queued signals reach the lambdas above. It
    // returns false if the importer is still busy after 60 seconds.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor([this] { return !importer.isImporting(); }, 60000);
    }

    QStringList filenames() const
    {
        QStringList out;
        for (const ImageItem &item : items)
            out.append(item.filename);
        return out;
    }

    ImageImporter &importer;
    std::vector<ImageItem> items;
    QList<double> progress;
    QList<QPair<qint64, double>> starts;
    QList<bool> importingAtFinish;
};

QStringList makePhotos(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        writeJpeg(folder + QLatin1Char('/') + name, { 900, 600 });
    return names;
}

} // namespace

TEST(ImageImporter, AppendsInFileOrderAndSkipsADamagedFile)
{
    for (int threads : { 1, 4 }) {
        SCOPED_TRACE(threads);
        QTemporaryDir dir;
        const QString photos = dir.path() + QStringLiteral("/photos");
        makePhotos(
            photos, { QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") });
        const QByteArray good = readFile(photos + QStringLiteral("/p1.jpg"));
        // p3 gets the first third of a valid JPEG's bytes, so it is counted when the folder is
        // scanned but fails to decode.
        writeFile(photos + QStringLiteral("/p3.jpg"), good.left(good.size() / 3));

        ImageImporter importer(threads);
        Session session(importer);
        LogCapture log;
        // The damaged p3 is included in the five files queued.
        EXPECT_EQ(session.import({ QUrl::fromLocalFile(photos) }, dir.path() + QStringLiteral("/cache")), 5);
        EXPECT_TRUE(importer.isImporting());
        EXPECT_TRUE(session.items.empty()) << "items arrive from the event loop, not inside the call";
        ASSERT_TRUE(session.waitUntilIdle());

        EXPECT_EQ(session.filenames(),
            (QStringList {
                QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") }));
        // Progress is taken per arrival against a total of 5: p1 gives 1/5 = 0.2 and p2 gives 0.4.
        // The failed p3 still uses up a slot, so p4 reports 4/5 = 0.8 and p5 reports 1.0.
        EXPECT_EQ(session.progress, (QList<double> { 0.2, 0.4, 0.8, 1.0 }));
        EXPECT_EQ(session.starts, (QList<QPair<qint64, double>> { { 5, 0.0 } }));
        EXPECT_EQ(session.importingAtFinish, QList<bool> { false });
        EXPECT_EQ(importer.importTotal(), 5);
        // The one log line is the one left by the damaged file.
        EXPECT_EQ(log.lines().size(), 1);
        for (const ImageItem &item : session.items) {
            EXPECT_TRUE(QFileInfo::exists(item.displayPath));
            EXPECT_TRUE(QFileInfo::exists(item.thumbnailPath));
            // The 900 x 600 sources are limited to the 640 passed as maxDimension on their long
            // side.
            EXPECT_EQ(item.pixelWidth, 640);
        }
    }
}

TEST(ImageImporter, FilesAlreadyInTheSessionAreNotImportedAgain)
{
    QTemporaryDir dir;
    const QString photos = dir.path() + QStringLiteral("/photos");
    makePhotos(photos, { QStringLiteral("a.jpg"), QStringLiteral("b.jpg") });
    ImageImporter importer;
    Session session(importer);
    const QString cache = dir.path() + QStringLiteral("/cache");
    ASSERT_EQ(session.import({ QUrl::fromLocalFile(photos) }, cache), 2);
    ASSERT_TRUE(session.waitUntilIdle());

    // The same folder again, and one of its files alone: nothing happens at all.
    QSignalSpy started(&importer, &ImageImporter::importStarted);
    // The folder and a.jpg are both in the skip set, so nothing is queued. The total and progress
    // keep the values from the finished import.
    EXPECT_EQ(session.import({ QUrl::fromLocalFile(photos), QUrl::fromLocalFile(photos + QStringLiteral("/a.jpg")) }, cache), 0);
    EXPECT_FALSE(importer.isImporting());
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(importer.importTotal(), 2);
    EXPECT_EQ(importer.importProgress(), 1.0);

    // A new file beside them is the only one taken.
    makePhotos(photos, { QStringLiteral("c.jpg") });
    EXPECT_EQ(session.import({ QUrl::fromLocalFile(photos) }, cache), 1);
    ASSERT_TRUE(session.waitUntilIdle());
    EXPECT_EQ(session.filenames(), (QStringList { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }));
}

TEST(ImageImporter, OverlappingImportsQueueBehindEachOtherWithoutDuplicates)
{
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/first");
    const QString second = dir.path() + QStringLiteral("/second");
    makePhotos(first, { QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f4.jpg") });
    makePhotos(second, { QStringLiteral("a9.jpg"), QStringLiteral("s1.jpg") });
    const QString cache = dir.path() + QStringLiteral("/cache");

    ImageImporter importer(2);
    Session session(importer);
    ASSERT_EQ(session.import({ QUrl::fromLocalFile(first) }, cache), 4);
    // Started while the first runs: the first's files are still queued, so
    // only the two new ones count.
    ASSERT_EQ(session.import({ QUrl::fromLocalFile(second), QUrl::fromLocalFile(first) }, cache), 2);
    // The second import adds its 2 files to the 4 still running, giving 6.
    EXPECT_EQ(importer.importTotal(), 6);
    ASSERT_TRUE(session.waitUntilIdle());

    // The first folder's files all come before the second's, although the second call names its
    // own folder first.
    EXPECT_EQ(session.filenames(),
        (QStringList { QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("f4.jpg"),
            QStringLiteral("a9.jpg"), QStringLiteral("s1.jpg") }));
    // The first import's end leaves the flag set while the second still runs.
    EXPECT_EQ(session.importingAtFinish, (QList<bool> { true, false }));
    EXPECT_EQ(session.progress.back(), 1.0);
    // Progress never goes backwards even though the total grows while the first import is running.
    EXPECT_TRUE(std::is_sorted(session.progress.begin(), session.progress.end()));
    EXPECT_EQ(session.starts.size(), 2);
}

TEST(ImageImporter, NothingToImportChangesNothing)
{
    QTemporaryDir dir;
    writeFile(dir.path() + QStringLiteral("/notes.txt"), "x");
    ImageImporter importer;
    QSignalSpy started(&importer, &ImageImporter::importStarted);
    // A folder holding only a text file yields no candidates, so the call returns 0 and no start
    // is signalled.
    EXPECT_EQ(importer.importImages({ QUrl::fromLocalFile(dir.path()) }, dir.path(), 2560, {}), 0);
    EXPECT_FALSE(importer.isImporting());
    EXPECT_EQ(importer.importTotal(), 0);
    EXPECT_EQ(started.count(), 0);
}

TEST(ImageImporter, ADrawingNamedJpgIsSkippedAndTheOtherPhotosComeAndTheImportEnds)
{
    QTemporaryDir dir;
    const QString photos = dir.path() + QStringLiteral("/photos");
    makePhotos(photos, { QStringLiteral("a.jpg"), QStringLiteral("c.jpg") });
    // An SVG saved as a photo, drawing a FIFO: read as SVG, it would never return.
    const QString fifoPath = dir.path() + QStringLiteral("/pipe.png");
    TestFifo fifo(fifoPath, std::chrono::seconds(5));
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(writeFile(photos + QStringLiteral("/b.jpg"), svgDrawing(fifoPath)));

    ImageImporter importer(2);
    Session session(importer);
    // b.jpg is counted with the others but must be skipped, while a.jpg and c.jpg still arrive in
    // order.
    EXPECT_EQ(session.import({ QUrl::fromLocalFile(photos) }, dir.path() + QStringLiteral("/cache")), 3);
    ASSERT_TRUE(session.waitUntilIdle());

    EXPECT_FALSE(fifo.watchdogFired()) << "the import opened the FIFO the drawing names";
    EXPECT_EQ(session.filenames(), (QStringList { QStringLiteral("a.jpg"), QStringLiteral("c.jpg") }));
    EXPECT_EQ(session.importingAtFinish, QList<bool> { false });
}

namespace {

// The import, but the read of a file named `stuck` (of every file when it is
// empty) waits at the gate first; `reads` counts the reads begun.
ImageImporter::PhotoImport stuckAt(const QString &stuck, const TestGate &gate, std::atomic<int> *reads = nullptr)
{
    // Each call counts itself in reads, waits at the gate when its file name matches (or always,
    // when stuck is empty), and then does the real importImage.
    return [stuck, wait = gate.waiter(), reads](const QUrl &source, int maxDimension, const QString &cache) {
        if (reads)
            ++*reads;
        if (stuck.isEmpty() || source.fileName() == stuck)
            wait();
        return imageimport::importImage(source, maxDimension, cache);
    };
}

} // namespace

TEST(ImageImporter, APhotoWhoseReadIsStuckIsGivenUpAndTheOnesAfterItCome)
{
    // One thread too: the stuck read's thread is let go and another reads on.
    for (int threads : { 1, 3 }) {
        SCOPED_TRACE(threads);
        TestGate gate;
        QTemporaryDir dir;
        const QString photos = dir.path() + QStringLiteral("/photos");
        const QString cache = dir.path() + QStringLiteral("/cache");
        makePhotos(
            photos, { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg") });
        ReadsLeftBehind leftBehind(gate);
        LogCapture log;
        {
            // The third setting, 2000 ms, is the time after which the read of b.jpg is given up,
            // so the gate's own watchdog must not have had to open.
            ImageImporter importer({ threads, stuckAt(QStringLiteral("b.jpg"), gate), std::chrono::milliseconds(2000) });
            Session session(importer);
            ASSERT_EQ(session.import({ QUrl::fromLocalFile(photos) }, cache), 4);
            ASSERT_TRUE(session.waitUntilIdle());

            EXPECT_FALSE(gate.watchdogOpened()) << "the import waited for the stuck read";
            EXPECT_EQ(
                session.filenames(), (QStringList { QStringLiteral("a.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg") }));
            // Against a total of 4, a.jpg gives 0.25. The given-up b.jpg uses up a slot, so c.jpg
            // reports 0.75 and d.jpg reports 1.0.
            EXPECT_EQ(session.progress, (QList<double> { 0.25, 0.75, 1.0 }));
            EXPECT_EQ(session.importingAtFinish, QList<bool> { false });
            EXPECT_EQ(log.lines().filter(QStringLiteral("b.jpg")).size(), 1) << log.lines().join(u'\n').toStdString();
        }
        // The stuck read ends after all, with nobody to hand its photo to:
        // its copies go.
        ASSERT_TRUE(leftBehind.end());
        // Six files are left: the display and thumbnail copies of a, c and d. Those of b are
        // removed.
        EXPECT_EQ(QDir(cache).entryList(QDir::Files).size(), 6);
    }
}

TEST(ImageImporter, GoingAwayWhileReadsAreStuckFinishesAndLeavesNoCopies)
{
    TestGate gate;
    QTemporaryDir dir;
    const QString photos = dir.path() + QStringLiteral("/photos");
    const QString cache = dir.path() + QStringLiteral("/cache");
    makePhotos(photos, { QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") });
    ReadsLeftBehind leftBehind(gate);
    std::atomic<int> reads { 0 };

    // The empty name makes every read wait, and two threads take the first two photos.
    auto importer = std::make_unique<ImageImporter>(ImageImporter::Setup { 2, stuckAt({}, gate, &reads) });
    ASSERT_EQ(importer->importImages({ QUrl::fromLocalFile(photos) }, cache, 640, {}), 3);
    // Both threads are blocked at the gate before the importer is destroyed.
    ASSERT_TRUE(gate.reached(2));
    importer.reset();
    EXPECT_FALSE(gate.watchdogOpened()) << "the importer waited for the stuck reads";

    ASSERT_TRUE(leftBehind.end());
    // Only the two reads that reached the gate began, because the third photo was never started.
    EXPECT_EQ(reads, 2) << "the photo not started is dropped";
    // Neither released read leaves a copy behind, since their importer is gone.
    EXPECT_EQ(QDir(cache).entryList(QDir::Files), QStringList());
}
