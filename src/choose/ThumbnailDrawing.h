#pragma once

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

// The cell of one photo in the Show, Choose and Buy grids: the thumbnail
// filling the cell (or a spinner on a faint fill while it loads), a heart for
// a favourite, the tag chips and the decision badge. The container decides
// the cell's size, clipping and outline. Painting only: the image comes from
// ThumbnailLoader.
struct ThumbnailDrawing
{
    ImageItem item;
    bool showDecisionBadge = false;
    std::vector<TagDef> tags;

    // Draws into rect with the photo layer rounded by cornerRadius; a null
    // image shows the spinner at spinnerPhase (0 to 1). An image of exactly
    // the cell's size is taken as ready-made (cut and rounded) and copied.
    void paint(QPainter &painter, const QRectF &rect, const QImage &image, qreal cornerRadius = 0, double spinnerPhase = 0) const;

    // Where the marks go inside rect (empty rectangles for marks not drawn).
    struct Marks
    {
        QRectF heart;
        QRectF chips;
        QRectF badge;
    };
    Marks marks(const QRectF &rect) const;
};
