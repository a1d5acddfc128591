#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

// What the album box drawing shows.
struct AlbumPreviewContent
{
    QImage cover; // null: the placeholder
    QColor boxColour;
    QImage boxTexture; // null: the colour fill
    QColor spineColour;
    QImage spineTexture;
    QColor ribbonColour;
    bool showRibbon = true;
};

namespace albumpreviewpainter {

// Draws the album box `width` points wide (and two thirds as high) with its
// top-left corner at `origin`, shadow included.
void paintAlbumPreview(QPainter &painter, QPointF origin, double width, const AlbumPreviewContent &content);

// The cart thumbnail: the 420-point box on a dark ground, at scale 2
// (896 × 616 pixels: a margin of 14 points around the box for its shadow).
QImage renderAlbumThumbnail(const AlbumPreviewContent &content);

} // namespace albumpreviewpainter
