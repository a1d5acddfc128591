#include "ShellStyle.h"

#include <QPalette>
#include <QWidget>

QColor ShellStyle::withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QWidget *ShellStyle::hairline(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QWidget(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, withAlpha(palette.color(QPalette::WindowText), 0.12));
    line->setPalette(palette);
    return line;
}
