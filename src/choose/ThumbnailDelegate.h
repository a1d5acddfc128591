#pragma once

#include "ThumbnailDrawing.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class ThumbnailLoader;

// Paints grid cells with ThumbnailDrawing, the thumbnails coming from a
// ThumbnailLoader; a cell repaints when its thumbnail arrives. The container
// chooses the cell's corner radius and the outline of the selected cell.
class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The cell to draw for an index of the grid's model.
    using CellFor = std::function<ThumbnailDrawing(const QModelIndex &)>;

    ThumbnailDelegate(ThumbnailLoader &loader, CellFor cellFor, QObject *parent = nullptr);

    void setCornerRadius(qreal radius) { m_cornerRadius = radius; }
    // The selected cell's border, drawn inside the cell.
    void setSelectionBorder(const QColor &colour, qreal width);
    void setCellSize(QSize size) { m_cellSize = size; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ThumbnailLoader &m_loader;
    CellFor m_cellFor;
    qreal m_cornerRadius = 6;
    QColor m_selectionColour;
    qreal m_selectionWidth = 0;
    QSize m_cellSize { 150, 150 };
};
