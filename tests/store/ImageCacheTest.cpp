#include "ImageCache.h"
#include "JpegFixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

using namespace fixtures;

TEST(ImageCache, HoldsAtMostTwoHundredImagesDroppingTheLeastRecentlyUsed)
{
    QTemporaryDir dir;
    const QByteArray bytes = jpegBytes(markedImage({16, 8}));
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
        cache.image(paths[0]); // kept in use
    }
    EXPECT_EQ(cache.count(), 200);
    EXPECT_TRUE(cache.contains(paths[0]));
    EXPECT_FALSE(cache.contains(paths[1]));
    EXPECT_TRUE(cache.contains(paths[204]));

    // A hit is served from memory.
    ASSERT_TRUE(QFile::remove(paths[204]));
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

    ASSERT_TRUE(writeFile(path, jpegBytes(markedImage({20, 10}))));
    EXPECT_EQ(cache.image(path).size(), QSize(20, 10));
    EXPECT_EQ(cache.count(), 1);
}

TEST(ImageCache, SharedFromManyThreadsAtOnce)
{
    QTemporaryDir dir;
    const QByteArray bytes = jpegBytes(markedImage({8, 8}));
    QStringList paths;
    for (int i = 0; i < 300; ++i) {
        paths.append(dir.path() + QStringLiteral("/%1.jpg").arg(i % 250));
        writeFile(paths.back(), bytes);
    }
    ImageCache &cache = ImageCache::shared();
    EXPECT_EQ(&cache, &ImageCache::shared());
    QtConcurrent::blockingMap(paths, [&](const QString &p) { EXPECT_FALSE(cache.image(p).isNull()); });
    EXPECT_EQ(cache.count(), 200);
}
