/*
 * Paints the card's rounded face and hairline edge from the current palette.
 */
#include "CardBackground.h"

#include <QPainter>

CardBackground::CardBackground(qreal cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
}

void CardBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the edge lies inside the shape.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.08f);
    p.setPen(QPen(outline, 1));
    p.setBrush(palette().color(QPalette::Window));
    // The radius shrinks by the same half pixel as the rectangle, so the inset outline keeps the
    // full widget's corner curve.
    p.drawRoundedRect(r, m_cornerRadius - 0.5, m_cornerRadius - 0.5);
}
