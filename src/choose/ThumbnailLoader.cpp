#include "ThumbnailLoader.h"

#include "ImageCache.h"

#include <QMetaObject>

ThumbnailLoader::ThumbnailLoader(ImageCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
{
    // Thumbnails are small; two readers keep up with scrolling without
    // taking the cores that an import or a show needs.
    m_pool.setMaxThreadCount(2);
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::image(const QString &path)
{
    if (path.isEmpty() || m_failed.contains(path))
        return {};
    if (std::optional<QImage> hit = m_cache.cached(path))
        return *hit;
    if (m_pending.contains(path))
        return {};
    m_pending.insert(path);
    // The destructor waits for the pool, so this outlives every task; a
    // reply still queued when this goes is dropped with it.
    m_pool.start([this, path] {
        const bool ok = !m_cache.image(path).isNull();
        QMetaObject::invokeMethod(
            this,
            [this, path, ok] {
                m_pending.remove(path);
                if (!ok)
                    m_failed.insert(path);
                emit loaded(path, ok);
            },
            Qt::QueuedConnection);
    });
    return {};
}

void ThumbnailLoader::forgetFailures()
{
    m_failed.clear();
}

void ThumbnailLoader::waitForDone()
{
    m_pool.waitForDone();
}
