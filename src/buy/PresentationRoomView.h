#pragma once

#include "ShapeShadow.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

// The customer display's room: the room photo fitted to the screen, and the
// product on it at the room's true scale, moved from the centre by the same
// fraction of the view as the photographer moved it on the preview. Only black
// when the room photo cannot be read.
class PresentationRoomView : public QWidget
{
    Q_OBJECT
public:
    // roomPhoto: the room photo's file; offsetFraction: the product's offset
    // from the centre as fractions of the view's width and height.
    PresentationRoomView(const QString &roomPhoto, double roomPPI, QImage productImage, const QSizeF &productInches,
        const QSizeF &offsetFraction, QWidget *parent = nullptr);

    bool hasPhoto() const { return !m_photo.isNull(); }
    // Where the product is drawn in the view as it is now; empty without a photo.
    QRectF productRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_photo;
    double m_roomPPI;
    QImage m_product;
    ShapeShadow m_shadow { QColor(0, 0, 0, 115), 16, QPointF(0, 8) };
    QSizeF m_productInches;
    QSizeF m_offsetFraction;
};
