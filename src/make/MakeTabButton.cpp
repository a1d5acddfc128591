/*
 * Draws a checkable, capsule-shaped tab button with a symbol and its text. Its size comes from the
 * label font and fixed paddings, and being checked switches the fill to the coral gradient and the
 * content to white.
 */
#include "MakeTabButton.h"

#include "MakeStyle.h"

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QPainter>

namespace {
// sizeHint and paintEvent share these constants, so changing one keeps the hint and the drawing in
// step.
constexpr int paddingX = 16;
constexpr int paddingY = 9;
constexpr int gap = 7;
constexpr int symbolSize = 14;
} // namespace

MakeTabButton::MakeTabButton(const QString &symbol, const QString &text, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // With a fixed policy the button keeps exactly its sizeHint in the tab row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont MakeTabButton::labelFont() const
{
    QFont font = textstyle::font(textstyle::Style::callout);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize MakeTabButton::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // For example, a text 100 px wide and a font 16 px high give 32 + 14 + 7 + 100 = 153 px by 18
    // + 16 = 34 px.
    return { 2 * paddingX + symbolSize + gap + metrics.horizontalAdvance(text()),
        2 * paddingY + std::max(symbolSize, metrics.height()) };
}

void MakeTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // A corner radius of half the height makes both ends semicircular.
    const qreal radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    QColor content;
    if (isChecked()) {
        painter.setBrush(makestyle::coralGradient(box));
        content = Qt::white;
    } else {
        QColor faint = textstyle::primary(this);
        faint.setAlphaF(0.06f);
        painter.setBrush(faint);
        content = textstyle::secondary(this);
    }
    painter.drawRoundedRect(box, radius, radius);
    painter.drawPixmap(QPointF(paddingX, (height() - symbolSize) / 2.0),
        symbolicons::symbolPixmap(m_symbol, content, symbolSize, devicePixelRatioF()));
    painter.setPen(content);
    painter.setFont(labelFont());
    // The text starts after the left padding, the symbol and the gap, matching the widths summed
    // in sizeHint.
    painter.drawText(QRectF(paddingX + symbolSize + gap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
