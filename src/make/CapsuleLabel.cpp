/*
 * Draws a fixed-size pill: a fully rounded fill behind an optional symbol and one line of text, in
 * the two colours given by setColours. setText and setSymbol do nothing for an unchanged value;
 * otherwise they ask for a new layout and a repaint, since both change the width. The symbol is as
 * tall as a line of the font, and sizeHint and paintEvent share symbolSize and symbolGap, so the
 * measured and the painted widths agree.
 */
#include "CapsuleLabel.h"

#include "platform/SymbolIcons.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int symbolGap = 4;
}

CapsuleLabel::CapsuleLabel(const QFont &font, int paddingX, int paddingY, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_paddingX(paddingX)
    , m_paddingY(paddingY)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void CapsuleLabel::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    updateGeometry();
    update();
}

void CapsuleLabel::setColours(const QColor &content, const QColor &fill)
{
    m_content = content;
    m_fill = fill;
    update();
}

int CapsuleLabel::symbolSize() const
{
    return QFontMetrics(m_font).height();
}

QSize CapsuleLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // For example, text 50 px wide with paddingX 8, a symbol and a 14 px font height gives 50 + 16
    // + 14 + 4 = 84 px.
    int width = metrics.horizontalAdvance(m_text) + 2 * m_paddingX;
    if (!m_symbol.isEmpty())
        width += symbolSize() + symbolGap;
    return { width, metrics.height() + 2 * m_paddingY };
}

void CapsuleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // A radius of half the height turns both ends into semicircles, whatever the width.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    // The symbol and the text start at the left padding; the text moves right past the symbol and
    // its gap when there is one.
    qreal x = m_paddingX;
    if (!m_symbol.isEmpty()) {
        const int size = symbolSize();
        painter.drawPixmap(
            QPointF(x, (height() - size) / 2.0), symbolicons::symbolPixmap(m_symbol, m_content, size, devicePixelRatioF()));
        x += size + symbolGap;
    }
    painter.setFont(m_font);
    painter.setPen(m_content);
    painter.drawText(QRectF(x, 0, width() - x - m_paddingX + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
