#pragma once

#include "ShapeShadow.h"

#include <QImage>
#include <QWidget>

// The customer display's product alone: the rendered product as large as fits
// inside 60 points on every side, with a soft shadow, on black.
class PresentationProductView : public QWidget
{
    Q_OBJECT
public:
    explicit PresentationProductView(QImage image, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // Where the image is drawn in a view of size.
    static QRectF imageRect(const QSizeF &imageSize, const QSizeF &view);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    // Cast by the product's own shape: each frame of a cluster, each panel of a Wall Art.
    ShapeShadow m_shadow { QColor(0, 0, 0, 128), 30, QPointF(0, 12) };
};
