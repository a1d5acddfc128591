/*
 * Paints the room photo fitted and centred on a dark fill, then the measuring line with round end
 * dots and a pill label giving its length in photo pixels. A left press records m_pressAt, and
 * moves count as a drag only once the pointer is minimumDrag points away from it. Every drag step
 * and the release go through dragTo. Because the length in photo pixels depends on the canvas
 * size, lineChanged fires on every drag step and on every resize.
 */
#include "RoomCalibrationCanvas.h"

#include "RoomGeometry.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

RoomCalibrationCanvas::RoomCalibrationCanvas(QImage photo, QWidget *parent)
    : QWidget(parent)
    , m_photo(std::move(photo))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

double RoomCalibrationCanvas::pixelLength(const QSizeF &size) const
{
    // Also 0 when the photo could not be read, so calibrated() refuses any scale built from it.
    if (!hasLine() || m_photo.isNull())
        return 0;
    return roomgeometry::imagePixelLength(*m_start, *m_end, QSizeF(m_photo.size()), size);
}

void RoomCalibrationCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    if (!m_photo.isNull())
        painter.drawImage(roomgeometry::fittedRect(QSizeF(m_photo.size()), QRectF(rect())), m_photo);
    if (!hasLine())
        return;

    const QColor accent = palette().color(QPalette::Highlight);
    painter.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(*m_start, *m_end);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(*m_start, 5, 5);
    painter.drawEllipse(*m_end, 5, 5);

    QFont font = fonts::scaled(this->font(), 0.85);
    font.setBold(true);
    painter.setFont(font);
    // %.0f rounds to whole pixels: a line of 123.6 photo pixels reads "124 px".
    const QString label = QString::asprintf("%.0f px", pixelLength());
    const QFontMetricsF metrics(font);
    QRectF box(0, 0, metrics.horizontalAdvance(label) + 12, metrics.height() + 4);
    // The label sits 16 points above the midpoint of the line.
    box.moveCenter(QPointF((m_start->x() + m_end->x()) / 2, (m_start->y() + m_end->y()) / 2 - 16));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
}

void RoomCalibrationCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_dragging = false;
}

void RoomCalibrationCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPointF at = event->position();
    if (!m_dragging) {
        // A click, or a move under 4 points, leaves an existing line as it was.
        if (std::hypot(at.x() - m_pressAt->x(), at.y() - m_pressAt->y()) < minimumDrag)
            return;
        m_dragging = true;
    }
    dragTo(at);
}

void RoomCalibrationCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressAt && m_dragging)
        dragTo(event->position());
    // Clearing the press means later moves without a button pressed are ignored.
    m_pressAt.reset();
    m_dragging = false;
}

void RoomCalibrationCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The line stays in points while the photo is drawn at a new size, so its measure changes.
    if (hasLine())
        emit lineChanged();
}

void RoomCalibrationCanvas::dragTo(const QPointF &at)
{
    // The start is taken from the press only on the first drag; later drags keep it and move only
    // the end, wherever they begin.
    if (!m_start)
        m_start = *m_pressAt;
    m_end = at;
    update();
    emit lineChanged();
}
