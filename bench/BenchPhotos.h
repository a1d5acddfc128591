#pragma once

// The photos the benchmarks fill a session with: a record named like a
// camera's card, its display copy and thumbnail in the cache folder, and a
// small JPEG to stand in for their files.
#include "model/ImageItem.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QUuid>

inline ImageItem benchPhoto(int index, const QString &cache)
{
    ImageItem item;
    item.id = QUuid::createUuid();
    const QString id = item.id.toString(QUuid::WithoutBraces).toUpper();
    item.filename = QStringLiteral("IMG_%1.JPG").arg(index + 1, 5, 10, QLatin1Char('0'));
    item.originalPath = QStringLiteral("/media/card/DCIM/") + item.filename;
    item.displayPath = cache + QLatin1Char('/') + id + QStringLiteral("_display.jpg");
    item.thumbnailPath = cache + QLatin1Char('/') + id + QStringLiteral("_thumb.jpg");
    return item;
}

inline QByteArray jpegBytes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    p.fillRect(picture.rect(), gradient);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 85);
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
