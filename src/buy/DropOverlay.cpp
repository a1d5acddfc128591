/*
 * Paints the drop sign over its parent and keeps its size matched to the parent. coverParent
 * installs the overlay as an event filter on the parent and raises it; after that, every parent
 * resize resets the overlay's geometry. paintEvent draws the dashed frame first, then the centred
 * backing with its symbol and text.
 */
#include "DropOverlay.h"

#include "SymbolIcons.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal inset = 8;
constexpr qreal radius = 12;
constexpr qreal lineWidth = 3;
constexpr int symbolSize = 17;

} // namespace

DropOverlay::DropOverlay(const QString &text, const QColor &accent, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_accent(accent)
{
    // Mouse events go to the widgets beneath, so the overlay never takes a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no system background, only what paintEvent draws covers the view.
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("dropOverlay"));
}

void DropOverlay::coverParent()
{
    // Without a parent there is nothing to cover, so the call does nothing.
    if (!parentWidget())
        return;
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    // Raising puts the overlay above sibling widgets added before it.
    raise();
}

bool DropOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is always passed on; the filter never consumes it.
    return QWidget::eventFilter(watched, event);
}

void DropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QColor fill = m_accent;
    fill.setAlphaF(0.12f);
    QPen dashed(m_accent, lineWidth, Qt::DashLine, Qt::RoundCap);
    painter.setPen(dashed);
    painter.setBrush(fill);
    // A pen is centred on its path, so shrinking the frame by half the 3-point line width keeps
    // the whole stroke inside the 8-point inset.
    painter.drawRoundedRect(frame.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2), radius, radius);

    // The label with its symbol, padded, on a light translucent backing.
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const qreal gap = 6;
    const qreal padding = 12;
    // The content is the symbol, the gap and the text side by side; its height is the larger of
    // the symbol and the font's line height.
    const QSizeF content(symbolSize + gap + metrics.horizontalAdvance(m_text), std::max<qreal>(symbolSize, metrics.height()));
    // The backing is centred on the widget: content of 150 by 17 gives a 174 by 41 backing that
    // starts 87 left of and 20.5 above the centre.
    const QRectF backing(QPointF(rect().center()) - QPointF(content.width() / 2 + padding, content.height() / 2 + padding),
                         content + QSizeF(2 * padding, 2 * padding));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawRoundedRect(backing, 10, 10);
    const QColor ink = palette().color(QPalette::WindowText);
    // The symbol sits one padding in from the backing's left edge, centred vertically.
    const QRectF symbolRect(backing.left() + padding, backing.center().y() - symbolSize / 2.0, symbolSize, symbolSize);
    painter.drawPixmap(symbolRect.toRect(),
                       symbolPixmap(QStringLiteral("square.and.arrow.down.on.square"), ink, symbolSize, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(ink);
    // The text box runs from one gap after the symbol to one padding before the backing's right
    // edge, and spans the backing's full height.
    painter.drawText(QRectF(symbolRect.right() + gap, backing.top(), backing.right() - padding - symbolRect.right() - gap,
                            backing.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
