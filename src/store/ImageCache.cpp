#include "ImageCache.h"

#include <QImageReader>
#include <QMutexLocker>

ImageCache::ImageCache(int countLimit)
    : m_cache(countLimit)
{
}

ImageCache &ImageCache::shared()
{
    static ImageCache instance;
    return instance;
}

QImage ImageCache::image(const QString &path)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (const QImage *hit = m_cache.object(path))
            return *hit;
    }
    // Decode outside the lock so other threads are not held up by a slow file.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const QMutexLocker lock(&m_mutex);
    // Another thread may have decoded the same file meanwhile.
    if (const QImage *hit = m_cache.object(path))
        return *hit;
    m_cache.insert(path, new QImage(decoded));
    return decoded;
}

std::optional<QImage> ImageCache::cached(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    if (const QImage *hit = m_cache.object(path))
        return *hit;
    return std::nullopt;
}

bool ImageCache::contains(const QString &path) const
{
    const QMutexLocker lock(&m_mutex);
    return m_cache.contains(path);
}

int ImageCache::count() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}

int ImageCache::countLimit() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_cache.maxCost());
}
