/*
 * Reserves a margin of ringRoom pixels on every side of a check box. It paints the style's control
 * inside that margin without the style's focus mark. When the box has focus, it draws its own
 * highlight ring around the indicator. The size hints grow by the margin so the ring is never
 * clipped, and the whole widget area accepts clicks.
 */
#include "FocusRingCheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

FocusRingCheckBox::FocusRingCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setFocusPolicy(Qt::TabFocus);
}

QSize FocusRingCheckBox::sizeHint() const
{
    // ringRoom on each side: a 20 by 20 hint becomes 26 by 26.
    return QCheckBox::sizeHint() + QSize(2 * ringRoom, 2 * ringRoom);
}

QSize FocusRingCheckBox::minimumSizeHint() const
{
    return QCheckBox::minimumSizeHint() + QSize(2 * ringRoom, 2 * ringRoom);
}

bool FocusRingCheckBox::hitButton(const QPoint &pos) const
{
    // The margin counts too, so a click on the ring's room toggles the box.
    return rect().contains(pos);
}

void FocusRingCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The control is drawn inside the margin, leaving room for the ring.
    option.rect = rect().adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    // The style's own focus mark is faint or absent without text: the ring replaces it.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_CheckBox, option);
    if (!focused)
        return;
    // Found with the same shrunken option, so the ring matches where the indicator was drawn.
    const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // 1.5 outward plus half the 2-pixel pen puts the ring just clear of the indicator.
    painter.drawRoundedRect(box.adjusted(-1.5, -1.5, 1.5, 1.5), 4, 4);
}
