/*
 * Tests how ContentStore imports photos from chosen files and folders. The files are listed first
 * and a total is announced. Each readable photo is then appended as one row with a progress
 * update. At the end a new show order is drawn and the session is saved once. The helpers write
 * JPEG fixtures and pump the event loop until importUnderWay turns false. The last test swaps
 * StoreEnvironment's listing and shuffling steps for gated versions to show that both run off the
 * main thread while the event loop keeps turning.
 */
#include "JpegFixtures.h"
#include "StoreFixture.h"

#include "store/ImageImport.h"
#include "support/TestGate.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Writes one JPEG of the given size per name into the folder and returns the folder, so it can be
// passed straight to QUrl::fromLocalFile.
QString makePhotos(const QString &folder, const QStringList &names, QSize size = { 900, 600 })
{
    for (const QString &name : names)
        writeJpeg(folder + u'/' + name, size);
    return folder;
}

// Pumps the event loop until the store reports no import under way, giving up after 60 seconds;
// callers assert on the result so a stuck import fails instead of hanging.
bool waitUntilIdle(const ContentStore &store)
{
    return QTest::qWaitFor([&store] { return !store.importUnderWay(); }, 60000);
}

QStringList fileNamesOf(const std::vector<ImageItem> &items)
{
    QStringList out;
    for (const ImageItem &item : items)
        out.append(item.filename);
    return out;
}

// Takes the IDs by value and sorts the copy, so two lists holding the same IDs in different orders
// compare equal.
std::vector<QUuid> sortedIDs(std::vector<QUuid> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<QUuid> idsOf(const std::vector<ImageItem> &items)
{
    std::vector<QUuid> ids;
    for (const ImageItem &item : items)
        ids.push_back(item.id);
    return ids;
}

} // namespace

// The session already holds one image at row 0, so imported photos must land from row 1 onwards,
// after it.
TEST(StoreImport, AppendsInFileOrderThenReshufflesAndSaves)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem earlier = f.makeImage(QStringLiteral("earlier.jpg"));
    store->setItems({ earlier });
    store->setShuffledOrder({ earlier.id });
    AppSettings settings = store->settings();
    // Set before the import starts: the 900 by 600 fixtures are expected to come out with their
    // longer side at 300, as checked further down.
    settings.displayMaxDimension = 300;
    store->setSettings(settings);

    const QString photos = makePhotos(f.tmp.path() + QStringLiteral("/photos"),
        { QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") });
    const QByteArray good = readFile(photos + QStringLiteral("/p1.jpg"));
    // p3 holds only the first third of a valid JPEG, so it is listed and counted in the total but
    // fails to import.
    writeFile(photos + QStringLiteral("/p3.jpg"), good.left(good.size() / 3));

    // What observers see while photos arrive: progress, and whether anything was saved yet.
    QList<double> progress;
    QList<int> savesSoFar;
    QObject::connect(
        store.get(), &ContentStore::importProgressChanged, store.get(), [&] { progress.append(store->importProgress()); });
    QList<int> appendedRows;
    // Each photo is announced alone, and always as the new last row; the count of saves at that
    // moment is recorded to prove nothing is written mid-import.
    QObject::connect(store.get(), &ContentStore::itemsAppended, store.get(), [&](int first, int count) {
        savesSoFar.append(int(f.events.size()));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(first + count, int(store->items().size()));
        appendedRows.append(first);
    });
    QSignalSpy wholeList(store.get(), &ContentStore::itemsChanged);
    QSignalSpy importing(store.get(), &ContentStore::isImportingChanged);
    // The progress fields as the import starts (the files are listed on
    // another thread first).
    QList<QPair<qint64, double>> starts;
    // Records the total together with the progress at the moment the total becomes known.
    QObject::connect(store.get(), &ContentStore::importTotalChanged, store.get(), [&] {
        starts.append({ store->importTotal(), store->importProgress() });
    });

    f.settle(*store);
    store->importImages({ QUrl::fromLocalFile(photos) });
    // Checked straight after importImages returns: the import has started but the session has not
    // been written.
    EXPECT_TRUE(f.events.isEmpty()) << "an import saves only once it is over";
    EXPECT_TRUE(store->importUnderWay());
    // Later changes of the setting leave the running import alone.
    settings.displayMaxDimension = 2560;
    store->setSettings(settings);
    f.settle(*store);
    ASSERT_TRUE(waitUntilIdle(*store));

    EXPECT_EQ(fileNamesOf(store->items()),
        (QStringList { QStringLiteral("earlier.jpg"), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"),
            QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") }));
    // One announcement of all five listed files, the broken p3 included, made while progress is
    // still zero.
    EXPECT_EQ(starts, (QList<QPair<qint64, double>> { { 5, 0.0 } }));
    // Progress appears to follow each appended photo's place in the five-file list: p1 gives 1/5 =
    // 0.2, p2 gives 0.4, p3 fails and reports nothing, so p4 gives 4/5 = 0.8 and 0.6 never
    // appears.
    EXPECT_EQ(progress, (QList<double> { 0.2, 0.4, 0.8, 1.0 }));
    EXPECT_EQ(savesSoFar, (QList<int> { 0, 0, 0, 0 }));
    // Told row by row, never to rebuild the whole list.
    EXPECT_EQ(appendedRows, (QList<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(wholeList.count(), 0);
    // Two changes: on when the total is known, off when the import ends.
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(store->importTotal(), 5);
    EXPECT_EQ(store->importProgress(), 1.0);
    for (const ImageItem &item : store->items()) {
        SCOPED_TRACE(item.filename.toStdString());
        if (item.id == earlier.id)
            continue;
        EXPECT_EQ(item.originalPath, photos + u'/' + item.filename);
        EXPECT_TRUE(item.displayPath.startsWith(f.paths.cacheFolder() + u'/'));
        // A 900 by 600 photo scaled so its longer side is 300 becomes 300 by 200.
        EXPECT_EQ(std::max(item.pixelWidth, item.pixelHeight), 300);
        EXPECT_EQ(item.decision, Decision::yes);
    }

    // The end: the show order covers every image, and the session is saved,
    // once, at the next pass of the event loop.
    EXPECT_EQ(sortedIDs(store->shuffledOrder()), sortedIDs(idsOf(store->items())));
    // The save is queued rather than written during the import, so the test waits for the store's
    // writer before reading the disk.
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved") }));
    EXPECT_EQ(f.disk.files(), QStringList { QStringLiteral("library.json") });
    const FolioData saved = FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile())));
    EXPECT_EQ(saved, store->folioData());

    // Photos already in the session, again: nothing changes at all.
    f.events.clear();
    const std::vector<QUuid> order = store->shuffledOrder();
    QSignalSpy total(store.get(), &ContentStore::importTotalChanged);
    // Both files were imported above, so this second import finds nothing new.
    store->importImages(
        { QUrl::fromLocalFile(photos + QStringLiteral("/p4.jpg")), QUrl::fromLocalFile(photos + QStringLiteral("/p2.jpg")) });
    ASSERT_TRUE(waitUntilIdle(*store));
    // Still two from the first import: an import with nothing new never turns isImporting on,
    // announces no total and saves nothing.
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(total.count(), 0);
    EXPECT_EQ(store->shuffledOrder(), order);
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(StoreImport, AnImportWhereEveryFileFailsStillReshufflesAndSaves)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem earlier = f.makeImage(QStringLiteral("earlier.jpg"));
    store->setItems({ earlier });
    f.settle(*store);
    const QString broken = f.makeFile(f.tmp.path() + QStringLiteral("/photos"), QStringLiteral("broken.jpg"), "no");

    // The only chosen file holds three bytes of text, not an image.
    store->importImages({ QUrl::fromLocalFile(broken) });
    ASSERT_TRUE(waitUntilIdle(*store));
    EXPECT_EQ(store->importTotal(), 1);
    EXPECT_EQ(store->items(), std::vector<ImageItem> { earlier });
    EXPECT_EQ(store->shuffledOrder(), std::vector<QUuid> { earlier.id });
    // No photo was appended, so progress never moved from zero, although the import still ends,
    // reshuffles and saves.
    EXPECT_EQ(store->importProgress(), 0.0);
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved") }));
}

TEST(StoreImport, AnOverlappingImportAddsOnlyNewFilesAndEndsOnce)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const QString first = makePhotos(f.tmp.path() + QStringLiteral("/first"),
        { QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg") });
    const QString second = makePhotos(f.tmp.path() + QStringLiteral("/second"), { QStringLiteral("s1.jpg") });
    QSignalSpy importing(store.get(), &ContentStore::isImportingChanged);

    store->importImages({ QUrl::fromLocalFile(first) });
    // Started while the first import still runs; the folder named again adds nothing, only s1.jpg
    // is new.
    store->importImages({ QUrl::fromLocalFile(second), QUrl::fromLocalFile(first) });
    ASSERT_TRUE(waitUntilIdle(*store));
    // Three files from the first folder plus the one new file; the repeated folder is not counted
    // a second time.
    EXPECT_EQ(store->importTotal(), 4);

    EXPECT_EQ(fileNamesOf(store->items()),
        (QStringList { QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("s1.jpg") }));
    // Set once at the start and cleared once, after the last photo.
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(store->importProgress(), 1.0);
    EXPECT_EQ(sortedIDs(store->shuffledOrder()), sortedIDs(idsOf(store->items())));
}

namespace {

// Lets the event loop come round once: the main thread is free.
bool mainThreadRuns()
{
    // A zero-delay timer only fires once the event loop runs, so reaching the flag within five
    // seconds shows the main thread is not blocked.
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; }, 5000);
}

} // namespace

// Listing the chosen folders and drawing the show order at the end run on
// threads of the store's own: held there, they leave the main thread free,
// and the import ends as it did when both ran on it.
TEST(StoreImport, TheListingAndTheEndsReshuffleRunOffTheMainThread)
{
    StoreFixture f;
    TestGate listing;
    TestGate reorder;
    QThread *const mainThread = QThread::currentThread();
    // Both start true so that a step which never ran cannot pass the off-main-thread checks at the
    // end.
    std::atomic<bool> listedOnMainThread { true };
    std::atomic<bool> shuffledOnMainThread { true };
    std::atomic<bool> shuffling { false };
    StoreEnvironment environment = f.environment();
    // Records the thread, blocks at the listing gate, then lists the chosen folders as the store
    // would.
    environment.listImportFiles = [&, wait = listing.waiter()](const QList<QUrl> &chosen) {
        listedOnMainThread = QThread::currentThread() == mainThread;
        wait();
        return imageimport::collectImageURLs(chosen);
    };
    // Blocks at the reorder gate, then reverses the order instead of shuffling it, so the final
    // order is known in advance and can be compared exactly.
    environment.shuffleOrder = [&, wait = reorder.waiter()](std::vector<QUuid> &order) {
        shuffledOnMainThread = QThread::currentThread() == mainThread;
        shuffling = true;
        wait();
        std::reverse(order.begin(), order.end());
    };
    ContentStore store(environment);
    store.setOnGlobalsSaved([&f](SavedFiles) { f.events.append(QStringLiteral("saved")); });
    const ImageItem earlier = f.makeImage(QStringLiteral("earlier.jpg"));
    store.setItems({ earlier });
    f.settle(store);
    const QString photos = makePhotos(
        f.tmp.path() + QStringLiteral("/photos"), { QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("a.jpg") });

    store.importImages({ QUrl::fromLocalFile(photos) });
    // The listing thread is now blocked at the gate, yet the main thread's event loop still runs.
    ASSERT_TRUE(listing.reached(1));
    EXPECT_TRUE(mainThreadRuns());
    EXPECT_TRUE(store.importUnderWay());
    EXPECT_FALSE(store.isImporting()) << "nothing is known of the files yet";
    listing.open();

    // The photos come through the event loop, which runs meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shuffling.load(); }, 20000));
    EXPECT_TRUE(mainThreadRuns());
    // The files were written as b, c, a, yet they arrive in name order after the image already in
    // the session.
    EXPECT_EQ(fileNamesOf(store.items()),
        (QStringList {
            QStringLiteral("earlier.jpg"), QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg") }));
    EXPECT_TRUE(store.isImporting()) << "the import lasts until its show order is in place";
    // The earlier image was set without a show order, and the new one is still held at the reorder
    // gate.
    EXPECT_TRUE(store.shuffledOrder().empty());
    EXPECT_TRUE(f.events.isEmpty()) << "saved only once the order is in place";
    reorder.open();

    ASSERT_TRUE(waitUntilIdle(store));
    // Confirms that the test itself opened each gate and that neither gate let its step through on
    // its own.
    EXPECT_FALSE(listing.watchdogOpened());
    EXPECT_FALSE(reorder.watchdogOpened());
    EXPECT_FALSE(listedOnMainThread);
    EXPECT_FALSE(shuffledOnMainThread);
    // The stub reversed the whole order, so the expected order is every item's ID, last row first.
    std::vector<QUuid> reversed = idsOf(store.items());
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(store.shuffledOrder(), reversed);
    store.waitForSaves();
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved") }));
    const FolioData saved = FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile())));
    EXPECT_EQ(saved, store.folioData());
}
