#include "StandbyView.h"

#include "Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

const QString kName = QStringLiteral("kestova");
const QString kDot = QStringLiteral(".");
constexpr qreal kNameOpacity = 0.85;

} // namespace

StandbyView::Layout StandbyView::layoutFor(const QSizeF &size)
{
    const qreal s = std::min(size.width(), size.height());
    return {0.032 * s, 0.05 * s};
}

StandbyView::StandbyView(const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_coral(coral)
{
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
    const QFontMetricsF metrics(Fonts::roundedFont(layout.fontSize, QFont::Black));
    const qreal width = metrics.horizontalAdvance(kName) + metrics.horizontalAdvance(kDot);
    const qreal height = metrics.height();
    return QRectF(this->width() - layout.margin - width, this->height() - layout.margin - height, width, height);
}

void StandbyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const Layout layout = layoutFor(size());
    const QFont font = Fonts::roundedFont(layout.fontSize, QFont::Black);
    const QFontMetricsF metrics(font);
    const QRectF box = wordmarkRect();
    const QPointF baseline(box.left(), box.top() + metrics.ascent());

    QColor white(Qt::white);
    white.setAlphaF(kNameOpacity);
    Fonts::drawText(painter, baseline, kName, font, white);
    Fonts::drawText(painter, baseline + QPointF(metrics.horizontalAdvance(kName), 0), kDot, font, m_coral);
}
