#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <functional>
#include <list>
#include <optional>

// The in-memory cache of decoded images (display copies, thumbnails,
// swatches, textures) that the views draw from, keyed by file path and the
// size asked for. The program makes one (in main) and hands it to the views. It holds at most countLimit() images and at most
// byteLimit() bytes of decoded pixels, and drops the least recently used first. Files that cannot be decoded are not cached, so
// the next look-up tries again. Usable from any thread.
class ImageCache
{
public:
    static constexpr int defaultCountLimit = 200;
    static constexpr qint64 defaultByteLimit = qint64(512) << 20;

    // Reads the file at path, its longer side at most maxPixelSize (0: as
    // large as it is); a null image when it cannot be read.
    using Reader = std::function<QImage(const QString &path, int maxPixelSize)>;

    // Without a reader, files are read by readOutsidePicture (OutsidePicture.h).
    explicit ImageCache(int countLimit = defaultCountLimit, qint64 byteLimit = defaultByteLimit, Reader reader = {});
    ImageCache(const ImageCache &) = delete;
    ImageCache &operator=(const ImageCache &) = delete;

    // The cached image of `path`, upright; on a miss the file is decoded at
    // reduced size (longer side at most maxPixelSize, never upscaled; 0: full
    // size) and cached. A null image when it cannot be decoded.
    QImage image(const QString &path, int maxPixelSize = 0);

    // The cached image of `path` at that size, without decoding on a miss.
    std::optional<QImage> cached(const QString &path, int maxPixelSize = 0);

    bool contains(const QString &path, int maxPixelSize = 0) const;
    int count() const;
    int countLimit() const;
    qint64 byteLimit() const;
    // Decoded bytes held now.
    qint64 bytes() const;

private:
    struct Entry
    {
        QString key;
        QImage image;
        qint64 cost = 0;
    };

    static QString keyOf(const QString &path, int maxPixelSize);
    // Moves the entry to the front (most recently used).
    void touch(std::list<Entry>::iterator it);
    void evict();

    const Reader m_reader;
    mutable QMutex m_mutex;
    const int m_countLimit;
    const qint64 m_byteLimit;
    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
    qint64 m_bytes = 0;
};
