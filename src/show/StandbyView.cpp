/*
 * Paints the idle screen: a black fill with the wordmark in the bottom-right corner. The wordmark
 * is sized from the view's shorter side by layoutFor, and wordmarkRect and paintEvent share that
 * layout.
 */
#include "StandbyView.h"

#include "SlidePainting.h"

#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

StandbyView::Layout StandbyView::layoutFor(const QSizeF &size)
{
    const qreal s = std::min(size.width(), size.height());
    // For example, at 1920×1080, S is 1080, giving a font size of 34.56 and a margin of 54.
    return { 0.032 * s, 0.05 * s };
}

StandbyView::StandbyView(const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_coral(coral)
{
    // paintEvent fills every pixel black itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

QColor StandbyView::coral() const
{
    return m_coral;
}

QRectF StandbyView::wordmarkRect() const
{
    const Layout layout = layoutFor(size());
    const QFontMetricsF metrics(fonts::roundedFont(layout.fontSize, QFont::Black));
    const qreal width = slidepainting::wordmarkWidth(layout.fontSize);
    const qreal height = metrics.height();
    // The box's right and bottom edges sit one margin in from the view's edges; its height is the
    // font's line height.
    return QRectF(this->width() - layout.margin - width, this->height() - layout.margin - height, width, height);
}

void StandbyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const Layout layout = layoutFor(size());
    const QFontMetricsF metrics(fonts::roundedFont(layout.fontSize, QFont::Black));
    const QRectF box = wordmarkRect();
    // The wordmark is drawn from its baseline, so the font's ascent is added to the box's top.
    slidepainting::paintWordmark(painter, QPointF(box.left(), box.top() + metrics.ascent()), layout.fontSize, m_coral);
}
