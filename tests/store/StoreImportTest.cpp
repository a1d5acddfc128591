#include "JpegFixtures.h"
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace fixtures;

namespace {

QString makePhotos(const QString &folder, const QStringList &names, QSize size = { 900, 600 })
{
    for (const QString &name : names)
        writeJpeg(folder + u'/' + name, size);
    return folder;
}

bool waitUntilIdle(const ContentStore &store)
{
    return QTest::qWaitFor([&store] { return !store.isImporting(); }, 60000);
}

QStringList filenames(const std::vector<ImageItem> &items)
{
    QStringList out;
    for (const ImageItem &item : items)
        out.append(item.filename);
    return out;
}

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

TEST(StoreImport, AppendsInFileOrderThenReshufflesAndSaves)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem earlier = f.makeImage(QStringLiteral("earlier.jpg"));
    store->setItems({ earlier });
    store->setShuffledOrder({ earlier.id });
    AppSettings settings = store->settings();
    settings.displayMaxDimension = 300;
    store->setSettings(settings);

    const QString photos = makePhotos(f.tmp.path() + QStringLiteral("/photos"),
        { QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") });
    const QByteArray good = readFile(photos + QStringLiteral("/p1.jpg"));
    writeFile(photos + QStringLiteral("/p3.jpg"), good.left(good.size() / 3));

    // What observers see while photos arrive: progress, and whether anything was saved yet.
    QList<double> progress;
    QList<int> savesSoFar;
    QObject::connect(
        store.get(), &ContentStore::importProgressChanged, store.get(), [&] { progress.append(store->importProgress()); });
    QList<int> appendedRows;
    QObject::connect(store.get(), &ContentStore::itemsAppended, store.get(), [&](int first, int count) {
        savesSoFar.append(int(f.events.size()));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(first + count, int(store->items().size()));
        appendedRows.append(first);
    });
    QSignalSpy wholeList(store.get(), &ContentStore::itemsChanged);
    QSignalSpy importing(store.get(), &ContentStore::isImportingChanged);

    f.settle(*store);
    store->importImages({ QUrl::fromLocalFile(photos) });
    EXPECT_TRUE(f.events.isEmpty()) << "an import saves only once it is over";
    EXPECT_TRUE(store->isImporting());
    EXPECT_EQ(store->importTotal(), 5);
    EXPECT_EQ(store->importProgress(), 0.0);
    // Later changes of the setting leave the running import alone.
    settings.displayMaxDimension = 2560;
    store->setSettings(settings);
    f.settle(*store);
    ASSERT_TRUE(waitUntilIdle(*store));

    EXPECT_EQ(filenames(store->items()),
        (QStringList { QStringLiteral("earlier.jpg"), QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"),
            QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg") }));
    EXPECT_EQ(progress, (QList<double> { 0.2, 0.4, 0.8, 1.0 }));
    EXPECT_EQ(savesSoFar, (QList<int> { 0, 0, 0, 0 }));
    // Told row by row, never to rebuild the whole list.
    EXPECT_EQ(appendedRows, (QList<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(wholeList.count(), 0);
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(store->importTotal(), 5);
    EXPECT_EQ(store->importProgress(), 1.0);
    for (const ImageItem &item : store->items()) {
        SCOPED_TRACE(item.filename.toStdString());
        if (item.id == earlier.id)
            continue;
        EXPECT_EQ(item.originalPath, photos + u'/' + item.filename);
        EXPECT_TRUE(item.displayPath.startsWith(f.paths.cacheFolder() + u'/'));
        EXPECT_EQ(std::max(item.pixelWidth, item.pixelHeight), 300);
        EXPECT_EQ(item.decision, Decision::yes);
    }

    // The end: the show order covers every image, and the session is saved,
    // once, at the next pass of the event loop.
    EXPECT_EQ(sortedIDs(store->shuffledOrder()), sortedIDs(idsOf(store->items())));
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved") }));
    EXPECT_EQ(f.disk.files(), QStringList { QStringLiteral("library.json") });
    const FolioData saved = FolioData::fromJson(parseJson(StoreFixture::readBytes(f.paths.libraryFile())));
    EXPECT_EQ(saved, store->folioData());

    // Photos already in the session, again: nothing changes at all.
    f.events.clear();
    const std::vector<QUuid> order = store->shuffledOrder();
    QSignalSpy total(store.get(), &ContentStore::importTotalChanged);
    store->importImages(
        { QUrl::fromLocalFile(photos + QStringLiteral("/p4.jpg")), QUrl::fromLocalFile(photos + QStringLiteral("/p2.jpg")) });
    EXPECT_FALSE(store->isImporting());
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

    store->importImages({ QUrl::fromLocalFile(broken) });
    EXPECT_EQ(store->importTotal(), 1);
    ASSERT_TRUE(waitUntilIdle(*store));
    EXPECT_EQ(store->items(), std::vector<ImageItem> { earlier });
    EXPECT_EQ(store->shuffledOrder(), std::vector<QUuid> { earlier.id });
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
    store->importImages({ QUrl::fromLocalFile(second), QUrl::fromLocalFile(first) });
    EXPECT_EQ(store->importTotal(), 4);
    ASSERT_TRUE(waitUntilIdle(*store));

    EXPECT_EQ(filenames(store->items()),
        (QStringList { QStringLiteral("f1.jpg"), QStringLiteral("f2.jpg"), QStringLiteral("f3.jpg"), QStringLiteral("s1.jpg") }));
    // Set once at the start and cleared once, after the last photo.
    EXPECT_EQ(importing.count(), 2);
    EXPECT_EQ(store->importProgress(), 1.0);
    EXPECT_EQ(sortedIDs(store->shuffledOrder()), sortedIDs(idsOf(store->items())));
}
