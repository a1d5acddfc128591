/*
 * Paints the sidebar's wordmark: "Kestova" in the window text colour, a coral full stop after it,
 * and "view" in grey script. wordmarkRect and viewRect derive both boxes from font metrics.
 * sizeHint and paintEvent both build on these boxes, so layout and drawing agree.
 */
#include "SidebarHeader.h"

#include "platform/Fonts.h"
#include "platform/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont wordmarkFont()
{
    return fonts::roundedFont(SidebarHeader::wordmarkSize, QFont::ExtraBold);
}

QFont viewFont()
{
    // The script face has no bold cut; the heavier weight makes drawText thicken it.
    QFont font = fonts::scriptFont(SidebarHeader::viewSize);
    font.setWeight(QFont::Black);
    return font;
}

const QString kName = QStringLiteral("Kestova");
const QString kStop = QStringLiteral(".");
const QString kView = QStringLiteral("view");

} // namespace

SidebarHeader::SidebarHeader(const QColor &coral, QWidget *parent)
    : QWidget(parent)
    , m_coral(coral)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF SidebarHeader::wordmarkRect() const
{
    const QFontMetricsF metrics(wordmarkFont());
    // The width includes the stop, so the box ends after the coral full stop.
    const qreal width = metrics.horizontalAdvance(kName + kStop);
    return { qreal(leftPadding), qreal(topPadding), width, metrics.height() };
}

QRectF SidebarHeader::viewRect() const
{
    const QFontMetricsF metrics(viewFont());
    const QRectF mark = wordmarkRect();
    const qreal width = metrics.horizontalAdvance(kView);
    // The corner is moved 6 right and 16 down from the wordmark's bottom-right, and "view" is
    // right-aligned and bottom-aligned to that point. It therefore hangs below the wordmark,
    // ending 6 px past the stop.
    const QPointF bottomRight = mark.bottomRight() + QPointF(viewOffsetX, viewOffsetY);
    return { bottomRight.x() - width, bottomRight.y() - metrics.height(), width, metrics.height() };
}

QSize SidebarHeader::sizeHint() const
{
    const QRectF mark = wordmarkRect();
    // With a wordmark box 100 wide and 28 high, the hint is 14+100+6+14 = 134 by 16+28+22 = 66.
    // "View" ends 16 below the mark, inside the 22 of bottom padding.
    return { qCeil(mark.right() + viewOffsetX + rightPadding), qCeil(mark.bottom() + bottomPadding) };
}

QSize SidebarHeader::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never squeezes the wordmark.
    return sizeHint();
}

void SidebarHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont mark = wordmarkFont();
    const QFontMetricsF markMetrics(mark);
    const QRectF markRect = wordmarkRect();
    // The baseline sits one ascent below the box's top, matching the height used in wordmarkRect.
    const QPointF baseline(markRect.left(), markRect.top() + markMetrics.ascent());
    fonts::drawText(painter, baseline, kName, mark, palette().color(QPalette::WindowText));
    // The stop starts where the name's advance ends, so it joins "Kestova" with no gap.
    fonts::drawText(painter, baseline + QPointF(markMetrics.horizontalAdvance(kName), 0), kStop, mark, m_coral);

    const QFont view = viewFont();
    const QFontMetricsF viewMetrics(view);
    const QRectF viewBox = viewRect();
    fonts::drawText(painter, QPointF(viewBox.left(), viewBox.top() + viewMetrics.ascent()), kView, view, palette::wordmarkGrey());
}
