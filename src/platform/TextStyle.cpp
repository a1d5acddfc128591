#include "TextStyle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

QFont TextStyle::font(Style style)
{
    QFont f = QApplication::font();
    switch (style) {
    case Style::title2:
        f.setPixelSize(17);
        break;
    case Style::title3:
        f.setPixelSize(15);
        break;
    case Style::headline:
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        break;
    case Style::body:
        f.setPixelSize(13);
        break;
    case Style::callout:
        f.setPixelSize(12);
        break;
    case Style::subheadline:
        f.setPixelSize(11);
        break;
    case Style::caption:
    case Style::caption2:
        f.setPixelSize(10);
        break;
    }
    return f;
}

static QColor labelColour(const QWidget *widget, double alpha)
{
    QColor c = widget->palette().color(QPalette::WindowText);
    c.setAlphaF(float(alpha));
    return c;
}

QColor TextStyle::primary(const QWidget *widget)
{
    return labelColour(widget, 0.85);
}

QColor TextStyle::secondary(const QWidget *widget)
{
    return labelColour(widget, 0.55);
}

QColor TextStyle::tertiary(const QWidget *widget)
{
    return labelColour(widget, 0.35);
}

QColor TextStyle::quaternary(const QWidget *widget)
{
    return labelColour(widget, 0.15);
}

QLabel *TextStyle::plainLabel(const QString &text, Style style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(style));
    return label;
}

void TextStyle::setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}
