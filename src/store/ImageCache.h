#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

// The one in-memory cache of decoded images (display copies, thumbnails,
// swatches, textures) that the views draw from, keyed by file path. It holds
// at most countLimit() images and drops the least recently used first. Files
// that cannot be decoded are not cached, so the next look-up tries again.
// Usable from any thread.
class ImageCache
{
public:
    static constexpr int defaultCountLimit = 200;

    explicit ImageCache(int countLimit = defaultCountLimit);
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    // The process-wide cache, created on first use.
    static ImageCache &shared();

    // The cached image of `path`; on a miss the file is decoded (upright, full
    // size) and cached. A null image when it cannot be decoded.
    QImage image(const QString &path);

    // The cached image of `path` without decoding on a miss.
    std::optional<QImage> cached(const QString &path);

    bool contains(const QString &path) const;
    int count() const;
    int countLimit() const;

private:
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_cache;
};
