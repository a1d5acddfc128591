/*
 * Paints the stored product image centred on black inside a view inset by the padding on every
 * side. The shape shadow is painted first so the image covers it.
 */
#include "PresentationProductView.h"

#include "RoomGeometry.h"

#include <QPainter>

namespace {

constexpr double padding = 60;

} // namespace

PresentationProductView::PresentationProductView(QImage image, QWidget *parent)
    : QWidget(parent)
    , m_image(std::move(image))
{
}

QRectF PresentationProductView::imageRect(const QSizeF &imageSize, const QSizeF &view)
{
    // Insetting by 60 on each side turns a 400 by 300 view into a 280 by 180 area, and fittedRect
    // places the image inside that area.
    return roomgeometry::fittedRect(imageSize, QRectF(QPointF(), view).adjusted(padding, padding, -padding, -padding));
}

void PresentationProductView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = imageRect(m_image.deviceIndependentSize(), QSizeF(size()));
    m_shadow.paint(painter, m_image, target);
    painter.drawImage(target, m_image);
}
