/*
 * A narrow divider widget that turns a left-button drag into signals. A press records the global
 * x. Each move and the release report the offset from that x. The release then clears it and
 * announces the end.
 */
#include "PhotosDivider.h"

#include <QMouseEvent>
#include <QPainter>

PhotosDivider::PhotosDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(9);
    setCursor(Qt::SizeHorCursor);
}

void PhotosDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A one-pixel line in the strip's middle, at x 4 of 9.
    painter.fillRect(QRect(width() / 2, 0, 1, height()), palette().color(QPalette::Mid));
}

void PhotosDivider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressX = event->globalPosition().x();
    emit dragChanged(0);
}

void PhotosDivider::mouseMoveEvent(QMouseEvent *event)
{
    // Moves with no recorded left press report nothing.
    if (m_pressX)
        emit dragChanged(event->globalPosition().x() - *m_pressX);
}

void PhotosDivider::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons, and releases with no drag in progress, go on to QWidget.
    if (!m_pressX || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    emit dragChanged(event->globalPosition().x() - *m_pressX);
    m_pressX.reset();
    emit dragEnded();
}
