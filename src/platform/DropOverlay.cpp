/*
 * Draws a translucent widget over its parent while a drag hovers: an accent wash, a dashed inset
 * frame and a centred capsule holding a symbol and the text. coverParent makes it its parent's
 * event filter, so that resizes keep it covering the parent. setShown and dismiss drive fades
 * through overlayfade, and m_shown records the intended state before the fade finishes. dismiss
 * deletes the widget once it has faded out.
 */
#include "DropOverlay.h"

#include "platform/OverlayFade.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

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
    // Mouse events pass through to the view beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("dropOverlay"));
    // Starts hidden; only setShown(true) shows it.
    hide();
}

void DropOverlay::setText(const QString &text)
{
    // Same text means no repaint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void DropOverlay::coverParent()
{
    // Without a parent there is nothing to cover or watch.
    if (!parentWidget())
        return;
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    raise();
}

void DropOverlay::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        overlayfade::fadeOut(*this);
        return;
    }
    show();
    // Raised again, since siblings may have been raised above it after coverParent.
    raise();
    overlayfade::fadeIn(*this);
}

void DropOverlay::dismiss()
{
    // A hidden overlay has nothing to fade, so it is deleted at once.
    if (!isVisible()) {
        deleteLater();
        return;
    }
    // Cleared before the fade starts, so isShown reads false while it runs.
    m_shown = false;
    overlayfade::fadeOut(*this, [this] { deleteLater(); });
}

bool DropOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on, never consumed, so the parent still sees its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = m_accent;
    wash.setAlphaF(0.12f);
    painter.fillRect(rect(), wash);

    // The dashed line lies inside the inset frame: 10 on, 6 off, square ends.
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen dashed(m_accent, lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // QPen dash lengths are in units of the pen width: at width 3, 10/3 and 6/3 give 10 pixels on
    // and 6 off.
    dashed.setDashPattern({ 10 / lineWidth, 6 / lineWidth });
    dashed.setMiterLimit(10);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    // The stroke straddles the path, so the rectangle moves in by half the width (1.5) to keep the
    // whole line inside the frame. The radius shrinks by the same amount to stay concentric.
    const qreal half = lineWidth / 2;
    painter.drawRoundedRect(frame.adjusted(half, half, -half, -half), radius - half, radius - half);

    // The label with its symbol, 16 by 10 points of padding, on a light capsule.
    const QFont font = textstyle::font(textstyle::Style::headline);
    const QFontMetricsF metrics(font);
    const qreal gap = 6;
    const QSizeF padding(16, 10);
    // Symbol, gap and text side by side: a 100-wide text gives 17 + 6 + 100 = 123, as tall as the
    // taller of symbol and line.
    const QSizeF content(symbolSize + gap + metrics.horizontalAdvance(m_text), std::max<qreal>(symbolSize, metrics.height()));
    const QSizeF backingSize = content + 2 * padding;
    // Centred on the widget: the content plus 16 and 10 of padding on each side.
    const QRectF backing(QPointF(rect().center()) - QPointF(backingSize.width() / 2, backingSize.height() / 2), backingSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    // A radius of half the height gives round capsule ends.
    painter.drawRoundedRect(backing, backing.height() / 2, backing.height() / 2);
    const QColor ink = palette().color(QPalette::WindowText);
    const QRectF symbolRect(backing.left() + padding.width(), backing.center().y() - symbolSize / 2.0, symbolSize, symbolSize);
    painter.drawPixmap(symbolRect.toRect(),
        symbolicons::symbolPixmap(QStringLiteral("square.and.arrow.down.on.square"), ink, symbolSize, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(ink);
    // The text fills from just past the symbol and gap to the capsule's right padding, so long
    // text is clipped there.
    painter.drawText(QRectF(symbolRect.right() + gap, backing.top(), backing.right() - padding.width() - symbolRect.right() - gap,
                         backing.height()),
        Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
