#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Geometry of the compare grid: how many columns show the compared photos
// largest, how the photos fall into rows and where each cell lies. All
// photos are on one page; there is no scrolling and no minimum size.
namespace comparelayout {

constexpr double cellSpacing = 6;
constexpr double cellChromeHeight = 18;
constexpr double padding = 8;
// Between the image area and its caption, inside the chrome height.
constexpr double captionGap = 2;

// The column count that gives the largest shown image for `count` photos
// of mean aspect ratio `meanAspect` in an area of `area` (the whole area,
// padding not taken off). On equal areas the smaller count wins; when no
// count fits, one column.
int columnCount(QSizeF area, qsizetype count, double meanAspect, double spacing = cellSpacing, double chrome = cellChromeHeight);
// The mean of width ÷ height over the sizes with both sides above 0; 1
// when there is none.
double meanAspectRatio(const QList<QSizeF> &sizes);
// The photos' positions cut into rows of `columns`, the last row padded
// with empty slots (-1); one row of one empty slot for no photos.
QList<QList<qsizetype>> rows(qsizetype count, int columns);

// One slot of the grid: the whole slot, its image area and caption line.
struct Cell
{
    qsizetype photo = -1;
    QRectF slot;
    QRectF image;
    QRectF caption;
};
// Every slot of rows(count, columns) laid out in `area`: padded by 8,
// rows and slots `cellSpacing` apart, all slots equally wide and high.
QList<Cell> cells(QSizeF area, qsizetype count, int columns);
// `image` fitted inside `box` keeping its aspect ratio, centred.
QRectF aspectFit(QSizeF image, const QRectF &box);

} // namespace comparelayout
