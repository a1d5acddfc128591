// Every path that takes outside input (opening and writing Folios, decoding,
// importing, the image cache) meets a failed allocation: it reports the
// failure and keeps what the user has.
#include "FailingAllocator.h"
#include "JpegFixtures.h"
#include "StoreFixture.h"

#include "store/ImageCache.h"
#include "store/ImageDecode.h"
#include "store/ImageImport.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr std::size_t kLarge = 64 * 1024;

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// Reduced-size decodes, with and without a scale left after the DCT scaling
// (2000 px to 500 is exactly 2/8; to 400 it is 3/8 and then a downscale).
TEST(OutOfMemory, ADecodeFailsWithAnErrorAndTheNextOneWorks)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(writeJpeg(photo, QSize(2000, 1000)));
    for (const int size : { 500, 400 }) {
        DecodeScratch scratch;
        Result<QImage> refused = Failure {};
        {
            const FailingAllocations failing(kLarge);
            refused = imagedecode::decodeImageScaled(photo, size, scratch);
            EXPECT_FALSE(refused.ok()) << size;
            EXPECT_GT(FailingAllocations::failures(), 0) << size;
        }
        ASSERT_FALSE(refused.ok()) << size;
        EXPECT_EQ(refused.error(), QStringLiteral("Out of memory")) << size;
        const QImage image = imagedecode::decodeImageScaled(photo, size, scratch).valueOr(QImage());
        EXPECT_EQ(image.width(), size);
    }
}

// The photo is skipped with a log line, nothing is left in the cache folder
// and the original is untouched.
TEST(OutOfMemory, AnImportSkipsThePhotoAndSaysSo)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(writeJpeg(photo, QSize(2000, 1000)));
    const QByteArray original = readFile(photo);
    const QString cache = dir.filePath(QStringLiteral("cache"));
    LogCapture log;
    {
        const FailingAllocations failing(kLarge);
        EXPECT_FALSE(imageimport::importImage(fileUrl(photo), 400, cache).has_value());
    }
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("display copy of")));
    EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral("Out of memory")));
    EXPECT_TRUE(QDir(cache).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(readFile(photo), original);
    EXPECT_TRUE(imageimport::importImage(fileUrl(photo), 400, cache).has_value());
}

// Through the store: the photos are skipped with a log line each, the import
// ends, and the photos the session had stay; with memory again they import.
TEST(OutOfMemory, AStoreImportEndsAndKeepsTheSession)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const ImageItem earlier = f.makeImage(QStringLiteral("earlier.jpg"));
    store->setItems({ earlier });
    AppSettings settings = store->settings();
    settings.displayMaxDimension = 300;
    store->setSettings(settings);
    const QString photos = f.tmp.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    for (const QString &name : { QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg") })
        ASSERT_TRUE(writeJpeg(photos + u'/' + name, QSize(900, 600)));
    const auto idle = [&] { return QTest::qWaitFor([&] { return !store->importUnderWay(); }, 60000); };

    LogCapture log;
    {
        const FailingAllocations failing(kLarge);
        store->importImages({ QUrl::fromLocalFile(photos) });
        ASSERT_TRUE(idle());
    }
    ASSERT_EQ(store->items().size(), 1u);
    EXPECT_EQ(store->items()[0].id, earlier.id);
    QStringList failures;
    for (const QString &line : log.lines())
        if (line.endsWith(QStringLiteral("Out of memory")))
            failures.append(line);
    EXPECT_EQ(failures.size(), 2);

    store->importImages({ QUrl::fromLocalFile(photos) });
    ASSERT_TRUE(idle());
    EXPECT_EQ(store->items().size(), 3u);
}

// Nothing is cached, and the next look-up decodes again.
TEST(OutOfMemory, TheImageCacheHoldsNothingAndTriesAgain)
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(writeJpeg(photo, QSize(2000, 1000)));
    ImageCache cache;
    {
        const FailingAllocations failing(1024); // the decoder's one row of memory
        EXPECT_TRUE(cache.image(photo, 400).isNull());
        EXPECT_GT(FailingAllocations::failures(), 0);
    }
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.image(photo, 400).width(), 400);
    EXPECT_EQ(cache.count(), 1);
}

// A Folio whose session cannot be read for lack of memory is refused and the
// open session stays; one that cannot be written leaves the earlier file.
TEST(OutOfMemory, AFolioOpenOrSaveFailsAndKeepsTheSessionAndTheFile)
{
    StoreFixture f;
    const auto store = f.makeStore();
    store->setItems({ f.makeImage(QStringLiteral("a.jpg")) });
    const QString bigName(100 * 1024, QLatin1Char('A')); // a manifest string over the limit below
    store->setCustomerName(bigName);
    const QString path = f.tmp.filePath(QStringLiteral("Ann.qfo"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, fileUrl(path)));
    const QByteArray saved = StoreFixture::readBytes(path);

    // Save: the write fails, the caller hears it, the earlier file stays.
    store->setCustomerName(bigName + QStringLiteral("B"));
    store->waitForSaves();
    {
        LogCapture log;
        std::optional<bool> result;
        {
            const FailingAllocations failing(kLarge);
            store->saveFolio(fileUrl(path), [&](bool ok) { result = ok; });
            store->waitForFolioWrites();
        }
        EXPECT_EQ(result, false);
        EXPECT_EQ(StoreFixture::readBytes(path), saved);
        ASSERT_FALSE(log.lines().isEmpty());
        EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: writeFolio failed: std::bad_alloc")));
    }

    // Open: refused, the session in memory is the one the user had.
    store->newFolio();
    store->setItems({ f.makeImage(QStringLiteral("b.jpg")) });
    store->setCustomerName(QStringLiteral("Walk-in"));
    store->waitForFolioWrites();
    {
        LogCapture log;
        const FailingAllocations failing(kLarge);
        EXPECT_EQ(store->openFolio(fileUrl(path)), FolioOpening::unreadable);
        store->waitForFolioWrites();
        EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("readFolio failed: out of memory")));
    }
    EXPECT_EQ(store->customerName(), QStringLiteral("Walk-in"));
    ASSERT_EQ(store->items().size(), 1);
    EXPECT_EQ(store->items()[0].filename, QStringLiteral("b.jpg"));

    // With memory, the same file opens.
    EXPECT_EQ(store->openFolio(fileUrl(path)), FolioOpening::opened);
    EXPECT_EQ(store->customerName(), bigName);
}
