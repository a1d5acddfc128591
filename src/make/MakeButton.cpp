/*
 * Paints the Make folder button: a rounded face inset by glow on every side, which leaves room in
 * the widget for the shadow, with a play symbol and the text centred together on it. sizeHint adds
 * the same paddings, symbol and gap that paintEvent lays out. The face depends on isEnabled, so
 * changeEvent repaints when that changes.
 */
#include "MakeButton.h"

#include "MakeStyle.h"

#include "platform/Palette.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int paddingX = 22;
constexpr int paddingY = 12;
constexpr int symbolSize = 13;
constexpr int gap = 6;
} // namespace

MakeButton::MakeButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("Make folder"));
    setFont(textstyle::font(textstyle::Style::headline));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MakeButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // With glow 10, padding 22, symbol 13 and gap 6, text 100 px wide gives 2 × 32 + 19 + 100 =
    // 183 px.
    return { 2 * (glow + paddingX) + symbolSize + gap + metrics.horizontalAdvance(text()),
        2 * (glow + paddingY) + std::max(symbolSize, metrics.height()) };
}

void MakeButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void MakeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(glow, glow, -glow, -glow);
    painter.setPen(Qt::NoPen);
    if (isEnabled()) {
        QColor shadow = palette::coral();
        // isDown holds only while pressed, so the glow fades for just that time.
        shadow.setAlphaF(isDown() ? 0.25f : 0.4f);
        makestyle::paintShadow(painter, face, 12, shadow, 9, QPointF(0, 4));
        painter.setBrush(makestyle::coralGradient(face));
    } else {
        painter.setBrush(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f));
    }
    painter.drawRoundedRect(face, 12, 12);
    const QFontMetrics metrics(font());
    const qreal contentWidth = symbolSize + gap + metrics.horizontalAdvance(text());
    // Symbol and text are centred as one block; x is where the symbol starts.
    const qreal x = face.center().x() - contentWidth / 2;
    painter.drawPixmap(QPointF(x, face.center().y() - symbolSize / 2.0),
        symbolicons::symbolPixmap(QStringLiteral("play.fill"), Qt::white, symbolSize, devicePixelRatioF()));
    painter.setPen(Qt::white);
    painter.setFont(font());
    // The text starts after the symbol and gap; its box is as wide as the face, since only its
    // left edge and vertical centre place it.
    painter.drawText(
        QRectF(x + symbolSize + gap, face.top(), face.width(), face.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
