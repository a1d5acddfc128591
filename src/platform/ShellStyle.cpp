#include "ShellStyle.h"

#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace {

// Painted from the palette each time, so it stays visible after a switch
// between light and dark.
class Hairline : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), shellstyle::withAlpha(palette().color(QPalette::WindowText), 0.12));
    }
};

} // namespace

QColor shellstyle::withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QWidget *shellstyle::hairline(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new Hairline(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}
