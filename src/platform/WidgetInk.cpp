/*
 * Stateless helpers. faded and set read or replace a widget's WindowText colour, and sized returns
 * a copy of a font at a pixel size and weight. prominentButtonStyle fills a push button with the
 * accent's #rrggbb name, and with the grey through palette::rgba at 0.35 when disabled.
 */
#include "WidgetInk.h"

#include "platform/Palette.h"

#include <QPalette>
#include <QWidget>

QColor widgetink::faded(const QWidget *widget, float alpha)
{
    QColor ink = widget->palette().color(QPalette::WindowText);
    ink.setAlphaF(alpha);
    return ink;
}

void widgetink::set(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QFont widgetink::sized(const QFont &base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QString widgetink::prominentButtonStyle(const QColor &accent)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 5px 14px; }"
                          "QPushButton:disabled { background: %2; }")
        .arg(accent.name(), palette::rgba(palette::grey(), 0.35));
}
