/*
 * A fixed 44×24 push button that paints its colour as a rounded swatch inside the normal button
 * face. A click opens the colour dialog seeded with that colour; a cancelled dialog gives an
 * invalid colour and changes nothing. A valid pick goes through choose, which stores the colour
 * and emits colourChosen.
 */
#include "ColourWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

ColourWell::ColourWell(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(44, 24);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(m_colour, this);
        if (picked.isValid())
            choose(picked);
    });
}

void ColourWell::setColour(const QColor &colour)
{
    // setColour never emits, so setting the colour from code is not reported as a choice.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void ColourWell::choose(const QColor &colour)
{
    setColour(colour);
    emit colourChosen(colour);
}

void ColourWell::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(m_colour);
    // The half-pixel insets put the 1 px pen on pixel centres; on 44×24 they leave a 33×15 swatch.
    painter.drawRoundedRect(QRectF(rect()).adjusted(5.5, 4.5, -5.5, -4.5), 3, 3);
}
