/*
 * Paints its text on one line, elided at the width the layout gives with the mode fixed at
 * construction, and keeps the full text as the tool tip. It grows sideways but keeps a fixed
 * height.
 */
#include "ElidedLabel.h"

#include <QPainter>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

// A little taller than the font, so underscores below the descent still show.
QSize ElidedLabel::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(m_text), fontMetrics().height() + 2 };
}

QSize ElidedLabel::minimumSizeHint() const
{
    // At least the width of four ellipses, so even a squeezed layout shows a little text.
    return { fontMetrics().horizontalAdvance(QStringLiteral("…")) * 4, fontMetrics().height() + 2 };
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_text, m_mode, width()));
}
