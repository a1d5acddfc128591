#include "ImageCache.h"

#include "OutsidePicture.h"

#include <QMutexLocker>

#include <limits>
#include <new>

ImageCache::ImageCache(int countLimit, qint64 byteLimit, Reader reader)
    : m_reader(reader ? std::move(reader) : Reader([](const QString &path, int maxPixelSize) {
        return outsidepicture::readOutsidePicture(path, maxPixelSize).valueOr(QImage());
    }))
    , m_countLimit(countLimit)
    , m_byteLimit(byteLimit)
{
}

QString ImageCache::keyOf(const QString &path, int maxPixelSize)
{
    return QString::number(maxPixelSize > 0 ? maxPixelSize : 0) + QLatin1Char('|') + path;
}

void ImageCache::touch(std::list<Entry>::iterator it)
{
    m_entries.splice(m_entries.begin(), m_entries, it);
}

void ImageCache::evict()
{
    while (!m_entries.empty() && (int(m_entries.size()) > m_countLimit || m_bytes > m_byteLimit)) {
        const Entry &last = m_entries.back();
        m_bytes -= last.cost;
        m_index.remove(last.key);
        m_entries.pop_back();
    }
}

QImage ImageCache::image(const QString &path, int maxPixelSize)
{
    const QString key = keyOf(path, maxPixelSize);
    {
        const QMutexLocker lock(&m_mutex);
        const auto hit = m_index.constFind(key);
        if (hit != m_index.cend()) {
            touch(*hit);
            return (*hit)->image;
        }
    }
    // Decode outside the lock so other threads are not held up by a slow
    // file; at reduced size straight from the file, as the import does.
    // Out of memory too gives a null image, not cached: the next look-up tries again.
    const QImage decoded = m_reader(path, maxPixelSize);
    if (decoded.isNull())
        return {};
    const QMutexLocker lock(&m_mutex);
    // Another thread may have decoded the same file meanwhile.
    const auto hit = m_index.constFind(key);
    if (hit != m_index.cend()) {
        touch(*hit);
        return (*hit)->image;
    }
    const qint64 cost = decoded.sizeInBytes();
    if (cost > m_byteLimit)
        return decoded; // never held: it would push out everything else
    m_entries.push_front({ key, decoded, cost });
    m_index.insert(key, m_entries.begin());
    m_bytes += cost;
    evict();
    return decoded;
}

std::optional<QImage> ImageCache::cached(const QString &path, int maxPixelSize)
{
    const QMutexLocker lock(&m_mutex);
    const auto hit = m_index.constFind(keyOf(path, maxPixelSize));
    if (hit == m_index.cend())
        return std::nullopt;
    touch(*hit);
    return (*hit)->image;
}

bool ImageCache::contains(const QString &path, int maxPixelSize) const
{
    const QMutexLocker lock(&m_mutex);
    return m_index.contains(keyOf(path, maxPixelSize));
}

int ImageCache::count() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

int ImageCache::countLimit() const
{
    return m_countLimit;
}

qint64 ImageCache::byteLimit() const
{
    return m_byteLimit;
}

qint64 ImageCache::bytes() const
{
    const QMutexLocker lock(&m_mutex);
    return m_bytes;
}
