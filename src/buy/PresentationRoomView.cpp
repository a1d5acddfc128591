/*
 * Shows a room photo fitted to the view, with the product painted over it. productRect places the
 * product from the view size, photo size, room PPI, product inches and offset fraction. paintEvent
 * draws the photo, then the product's shadow, then the product. The photo is read once, in the
 * constructor.
 */
#include "PresentationRoomView.h"

#include "RoomGeometry.h"

#include <QPainter>

PresentationRoomView::PresentationRoomView(const QString &roomPhoto, double roomPPI, QImage productImage,
    const QSizeF &productInches, const QSizeF &offsetFraction, QWidget *parent)
    : QWidget(parent)
    // Read when the content is built; every refresh of the display builds it afresh.
    , m_photo(roomgeometry::readPhoto(roomPhoto))
    , m_roomPPI(roomPPI)
    , m_product(std::move(productImage))
    , m_productInches(productInches)
    , m_offsetFraction(offsetFraction)
{
}

QRectF PresentationRoomView::productRect() const
{
    // Without both images there is nothing to place, and the empty rectangle makes paintEvent stop
    // after the photo.
    if (m_photo.isNull() || m_product.isNull())
        return {};
    const QRectF frame = roomgeometry::customerProductFrame(
        QSizeF(size()), QSizeF(m_photo.size()), m_roomPPI, m_productInches, m_offsetFraction);
    // The image keeps its proportions inside the frame.
    const QSizeF fitted = m_product.deviceIndependentSize().scaled(frame.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), fitted);
    // Centring the fitted size on the frame splits any leftover space evenly. For example, a 100
    // by 50 image in a 100 by 80 frame stays 100 by 50, with 15 free above and 15 below.
    rect.moveCenter(frame.center());
    return rect;
}

void PresentationRoomView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_photo.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(roomgeometry::fittedRect(QSizeF(m_photo.size()), QRectF(rect())), m_photo);
    const QRectF product = productRect();
    // Empty when the product image is null; the room photo still shows alone.
    if (product.isEmpty())
        return;
    m_shadow.paint(painter, m_product, product);
    painter.drawImage(product, m_product);
}
