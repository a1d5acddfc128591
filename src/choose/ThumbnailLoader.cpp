#include "ThumbnailLoader.h"

#include "store/ImageCache.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QString scaledKey(const QString &path, QSize pixels, qreal radius)
{
    return path + QStringLiteral("@%1x%2r%3").arg(pixels.width()).arg(pixels.height()).arg(radius);
}

// The picture scaled to fill pixels (keeping its aspect ratio), cut to them
// around its centre, with rounded corners.
QImage cellImage(const QImage &image, QSize pixels, qreal devicePixelRatio, qreal radius)
{
    if (image.isNull() || pixels.isEmpty())
        return image;
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage cell(pixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const qreal r = radius * devicePixelRatio;
        shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), r, r);
        painter.setClipPath(shape);
        painter.drawImage(QPointF((pixels.width() - scaled.width()) / 2.0, (pixels.height() - scaled.height()) / 2.0), scaled);
    }
    cell.setDevicePixelRatio(devicePixelRatio);
    return cell;
}

} // namespace

ThumbnailLoader::ThumbnailLoader(ImageCache &cache, QObject *parent)
    : QObject(parent)
    , m_cache(cache)
    , m_scaled(int(scaledBudgetBytes / 1024))
    // Thumbnails are small; two readers keep up with scrolling without
    // taking the cores that an import or a show needs.
    , m_readers(this, 2, readsEndWithin)
{
}

ThumbnailLoader::~ThumbnailLoader() = default;

QImage ThumbnailLoader::image(const QString &path, QSize cellSize, qreal devicePixelRatio, qreal cornerRadius)
{
    if (path.isEmpty() || m_failed.contains(path))
        return {};
    const QSize pixels = (QSizeF(cellSize) * devicePixelRatio).toSize();
    const QString key = scaledKey(path, pixels, cornerRadius);
    if (!pixels.isEmpty()) {
        if (const QImage *hit = m_scaled.object(key))
            return *hit;
    }
    const std::optional<QImage> decoded = m_cache.cached(path);
    if (decoded && pixels.isEmpty())
        return *decoded;
    if (!m_pending.contains(key)) {
        m_pending.insert(key);
        // The read itself uses only the cache, which outlives every loader;
        // its reply runs here only while this lives.
        m_readers.start([this, cache = &m_cache, path, key, pixels, devicePixelRatio, cornerRadius] {
            const QImage scaled = cellImage(cache->image(path), pixels, devicePixelRatio, cornerRadius);
            return DetachableWorkers::Reply { [this, path, key, pixels, scaled] { finish(path, key, pixels, scaled); }, {} };
        });
    }
    return {};
}

void ThumbnailLoader::finish(const QString &path, const QString &key, QSize pixels, const QImage &scaled)
{
    m_pending.remove(key);
    if (scaled.isNull())
        m_failed.insert(path);
    else if (!pixels.isEmpty())
        m_scaled.insert(key, new QImage(scaled), int(scaled.sizeInBytes() / 1024) + 1);
    emit loaded(path, !scaled.isNull());
}

void ThumbnailLoader::forgetFailures()
{
    m_failed.clear();
}
