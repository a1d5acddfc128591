/*
 * Paints a room photo fitted into the widget, with the product centred on it at the photo's true
 * scale and moved by an offset. A floating header shows the room's name and an exit button.
 * setProduct, setRoom and setRoomOffset only store their value and repaint, and nothing is painted
 * unless the room is calibrated and its photo was read. Drags are not applied here: press, move
 * and release report the translation from the press point through dragChanged and dragEnded, and
 * the owner sends the resulting offset back through setRoomOffset.
 */
#include "RoomView.h"

#include "PreviewLayout.h"
#include "RoomGeometry.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

RoomView::RoomView(const QString &roomsFolder, QWidget *parent)
    : QWidget(parent)
    , m_roomsFolder(roomsFolder)
{
    m_header = new QWidget(this);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setObjectName(QStringLiteral("roomHeader"));
    // The #roomHeader selector matches only the header, so the labels and button inside do not
    // each get a rounded background.
    m_header->setStyleSheet(QStringLiteral("#roomHeader { background: %1; border-radius: 14px; }")
                                .arg(palette::lightMaterial().name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 7, 12, 7);
    row->setSpacing(8);
    auto *house = new QLabel(m_header);
    house->setPixmap(symbolicons::symbolPixmap(QStringLiteral("house.fill"), Qt::black, 12, devicePixelRatioF()));
    row->addWidget(house);
    QFont nameFont = textstyle::font(textstyle::Style::caption);
    nameFont.setWeight(QFont::Medium);
    m_roomName = new QLabel(m_header);
    // Plain text makes a room name containing markup show as typed.
    m_roomName->setTextFormat(Qt::PlainText);
    m_roomName->setFont(nameFont);
    row->addWidget(m_roomName);
    m_exit = new QToolButton(m_header);
    m_exit->setObjectName(QStringLiteral("exitButton"));
    m_exit->setAutoRaise(true);
    m_exit->setIcon(symbolicons::symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(0, 0, 0, 140), 14));
    m_exit->setIconSize(QSize(14, 14));
    m_exit->setToolTip(QStringLiteral("Exit room view"));
    row->addWidget(m_exit);
    // The header stays hidden until setRoom is given a room.
    m_header->hide();

    connect(m_exit, &QToolButton::clicked, this, &RoomView::roomExited);
}

void RoomView::setProduct(ProductPreview::Drawing drawing, bool shadow)
{
    m_drawing = std::move(drawing);
    m_shadow = shadow;
    update();
}

void RoomView::setRoom(const std::optional<RoomScene> &room)
{
    m_room = room;
    // With no room, the image is nulled, so showsRoom turns false and the view paints nothing.
    m_photo = room ? roomgeometry::readPhoto(roomgeometry::roomPhotoPath(m_roomsFolder, room->filename)) : QImage();
    if (room)
        m_roomName->setText(room->name);
    m_header->setVisible(room.has_value());
    // The header is placed again because its width follows the name just set.
    placeHeader();
    update();
}

void RoomView::setRoomOffset(const QSizeF &offset)
{
    // Drags report on every move, so an unchanged offset skips the repaint.
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

bool RoomView::showsRoom() const
{
    return m_room && roomgeometry::isCalibrated(*m_room) && !m_photo.isNull();
}

double RoomView::pointsPerInch() const
{
    if (!showsRoom())
        return 0;
    // showsRoom has already checked that a scale above 0 is present.
    return roomgeometry::roomPointsPerInch(*m_room->pixelsPerInch, QSizeF(m_photo.size()), QSizeF(size()));
}

void RoomView::paintEvent(QPaintEvent *)
{
    // Without a room to draw, the plain preview beneath shows through.
    if (!showsRoom())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The bands beside the photo stay empty: the window's own ground.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(roomgeometry::fittedRect(QSizeF(m_photo.size()), QRectF(rect())), m_photo);
    const double ppi = pointsPerInch();
    if (!m_drawing || ppi <= 0)
        return;
    const ProductDrawing view = m_drawing(ppi);
    const QSizeF productSize = productdrawing::productDrawingSize(view);
    // The offset is in widget points from the centre, so (0, 0) centres the product, and (40, −20)
    // puts it 40 points right and 20 points up.
    const QPointF centre = QRectF(rect()).center() + QPointF(m_offset.width(), m_offset.height());
    painter.translate(centre - QPointF(productSize.width() / 2, productSize.height() / 2));
    // Hung on the wall as in the preview, with the same shadow.
    if (m_shadow)
        previewlayout::paintProductShadow(painter, QRectF(QPointF(), productSize));
    productdrawing::paintProductDrawing(painter, view);
}

void RoomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHeader();
}

void RoomView::mousePressEvent(QMouseEvent *event)
{
    // A drag can start with any room chosen, calibrated or not, but never without one.
    if (event->button() == Qt::LeftButton && m_room)
        m_pressAt = event->position();
}

void RoomView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    // Each move reports the whole translation from the press, not a step; RoomDrag::changed adds
    // it to the offset held when the drag began.
    emit dragChanged(event->position() - *m_pressAt);
}

void RoomView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPointF translation = event->position() - *m_pressAt;
    // The final translation is sent before dragEnded, so the last position lands before the drag's
    // base offset is dropped.
    m_pressAt.reset();
    emit dragChanged(translation);
    emit dragEnded();
}

void RoomView::placeHeader()
{
    // The header may belong to a parent of the same size, to lie above its overlays.
    m_header->adjustSize();
    // Centred across the width and 10 points from the top, using the width adjustSize just gave
    // it.
    m_header->move((width() - m_header->width()) / 2, 10);
}
