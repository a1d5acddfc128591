#pragma once

#include "ImageItem.h"
#include "TagDef.h"

#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;
class QWidget;

// The photo inside a Choose grid cell: the thumbnail filling the square (a
// faint fill while it loads), a heart for a favourite and the row of tag
// chips. The one place the grid draws a photo, so the shared thumbnail cell
// can take its place.
void paintChooseThumbnail(QPainter &painter, const QRectF &rect, const ImageItem &item,
                          const std::vector<TagDef> &tags, const QImage &image, const QWidget *style);
