/*
 * Paints a named symbol at a fixed size, centred in the button's fixed frame, with an optional
 * rounded backing and a set rotation. Each setter stores its value and calls update(), so the next
 * paint uses it.
 */
#include "SymbolButton.h"

#include "platform/ShellStyle.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QPainter>
#include <QPainterPath>

SymbolButton::SymbolButton(const QString &symbol, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
{
    setFixedSize(frameWidth, frameHeight);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void SymbolButton::setSymbol(const QString &symbol)
{
    // Equal values return early, so repeated calls cause no repaint.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolButton::setSymbolColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QColor SymbolButton::symbolColour() const
{
    if (m_colour.isValid())
        return m_colour;
    return textstyle::secondary(this);
}

void SymbolButton::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void SymbolButton::setRotation(qreal degrees)
{
    m_rotation = degrees;
    update();
}

QSize SymbolButton::sizeHint() const
{
    return { frameWidth, frameHeight };
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    // Highlight wins over the pressed state: highlighted uses the highlight colour at 20% alpha,
    // pressed alone the text colour at 8%, and otherwise transparent, which skips the fill below.
    const QColor backing = m_highlighted ? shellstyle::withAlpha(palette().color(QPalette::Highlight), 0.2)
        : isDown()                       ? shellstyle::withAlpha(palette().color(QPalette::WindowText), 0.08)
                                         : QColor(Qt::transparent);
    if (backing.alpha() > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(frame, 6, 6);
        painter.fillPath(rounded, backing);
    }
    const QPixmap pixmap = symbolicons::symbolPixmap(m_symbol, symbolColour(), symbolSize, devicePixelRatioF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translating to the frame's centre before rotating turns the symbol about its own middle;
    // drawing at minus half the symbol size (−8, −8 for 16) centres the pixmap there.
    painter.translate(frame.center());
    painter.rotate(m_rotation);
    painter.drawPixmap(QPointF(-symbolSize / 2.0, -symbolSize / 2.0), pixmap);
}
