/*
 * Tests ImageCache, which decodes an image file on a miss and keeps the result keyed by path and
 * requested size. The tests check that a count limit of 200 and a byte budget both evict the least
 * recently used entry first. They check that a failed decode is neither cached nor remembered,
 * that concurrent lookups keep the count within the limit, and that a miss decodes upright at the
 * size asked for.
 */
#include "store/ImageCache.h"

#include "JpegFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

using namespace fixtures;

TEST(ImageCache, HoldsAtMostTwoHundredImagesDroppingTheLeastRecentlyUsed)
{
    QTemporaryDir dir;
    const QByteArray bytes = jpegBytes(markedImage({ 16, 8 }));
    QStringList paths;
    for (int i = 0; i < 205; ++i) {
        paths.append(dir.path() + QStringLiteral("/%1.jpg").arg(i));
        ASSERT_TRUE(writeFile(paths.back(), bytes));
    }
    ImageCache cache;
    EXPECT_EQ(cache.countLimit(), 200);
    EXPECT_EQ(cache.image(paths[0]).size(), QSize(16, 8));
    for (int i = 1; i < 205; ++i) {
        ASSERT_FALSE(cache.image(paths[i]).isNull());
        // Touching path 0 after each new load keeps it the most recently used, so 205 distinct
        // files through 200 slots evict exactly paths 1 to 5, leaving 0 and 204.
        cache.image(paths[0]); // kept in use
    }
    EXPECT_EQ(cache.count(), 200);
    EXPECT_TRUE(cache.contains(paths[0]));
    EXPECT_FALSE(cache.contains(paths[1]));
    EXPECT_TRUE(cache.contains(paths[204]));

    // A hit is served from memory.
    ASSERT_TRUE(QFile::remove(paths[204]));
    // The file is gone from disk, so a non-null image here can only come from the cached entry.
    EXPECT_FALSE(cache.image(paths[204]).isNull());
}

TEST(ImageCache, AFileThatCannotBeDecodedIsNotCachedAndIsTriedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/later.jpg");
    ImageCache cache;
    EXPECT_TRUE(cache.image(path).isNull());
    ASSERT_TRUE(writeFile(path, "not an image"));
    EXPECT_TRUE(cache.image(path).isNull());
    EXPECT_EQ(cache.count(), 0);

    ASSERT_TRUE(writeFile(path, jpegBytes(markedImage({ 20, 10 }))));
    EXPECT_EQ(cache.image(path).size(), QSize(20, 10));
    EXPECT_EQ(cache.count(), 1);
}

TEST(ImageCache, UsedFromManyThreadsAtOnce)
{
    QTemporaryDir dir;
    const QByteArray bytes = jpegBytes(markedImage({ 8, 8 }));
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        // i % 250 gives 250 distinct files over 300 lookups, so some paths are requested twice
        // from different threads and more distinct files arrive than the limit of 200.
        paths.append(dir.path() + QStringLiteral("/%1.jpg").arg(i % 250));
        writeFile(paths.back(), bytes);
    }
    ImageCache cache;
    QtConcurrent::blockingMap(paths, [&](const QString &p) { EXPECT_FALSE(cache.image(p).isNull()); });
    EXPECT_EQ(cache.count(), 200);
}

TEST(ImageCache, ABytesBudgetDropsTheLeastRecentlyUsedBeforeTheCountLimit)
{
    QTemporaryDir dir;
    // 100 x 100 RGB32: 40,000 bytes each; the budget holds three.
    const QByteArray bytes = jpegBytes(markedImage({ 100, 100 }));
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths.append(dir.path() + QStringLiteral("/%1.jpg").arg(i));
        ASSERT_TRUE(writeFile(paths.back(), bytes));
    }
    // The byte budget of 120,000 fits three of these images, far below the count limit, so the
    // byte budget is the one that evicts.
    ImageCache cache(200, 3 * 40000);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(cache.image(paths[i]).size(), QSize(100, 100));
        // Usage order after path 2 is 1, 2, 0; loading path 3 overflows the budget and evicts path
        // 1, and path 0 is then touched again.
        cache.image(paths[0]); // kept in use
    }
    EXPECT_EQ(cache.count(), 3);
    EXPECT_EQ(cache.bytes(), 3 * 40000);
    EXPECT_TRUE(cache.contains(paths[0]));
    EXPECT_FALSE(cache.contains(paths[1]));
    EXPECT_TRUE(cache.contains(paths[3]));
    // The default byte budget is 512 MiB.
    EXPECT_EQ(ImageCache().byteLimit(), qint64(512) << 20);
}

TEST(ImageCache, AMissDecodesAtTheSizeAskedForAndUpright)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/turned.jpg");
    // Stored 400 x 200 with orientation 6: shown 200 x 400, red top right.
    ASSERT_TRUE(writeFile(path, jpegBytes(markedImage({ 400, 200 }), 6)));
    ImageCache cache;
    const QImage small = cache.image(path, 100);
    // The bound of 100 applies to the longer side of the upright 200 x 400 picture, giving 50 x
    // 100.
    EXPECT_EQ(small.size(), QSize(50, 100));
    EXPECT_EQ(redCorner(small), QStringLiteral("TR"));
    EXPECT_EQ(cache.image(path).size(), QSize(200, 400));
    EXPECT_TRUE(cache.contains(path, 100));
    EXPECT_TRUE(cache.contains(path));
    // The same path at two sizes makes two separate entries, each counted.
    EXPECT_EQ(cache.count(), 2);
}
