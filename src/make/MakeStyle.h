#pragma once

#include "platform/TextStyle.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPointF>
#include <QRectF>

class QLabel;
class QPainter;
class QString;
class QWidget;

// The drawing pieces of the Make section.
class MakeStyle
{
public:
    // The section's accent, coral, fading to 78 % from the top leading to the bottom trailing corner of rect.
    static QLinearGradient coralGradient(const QRectF &rect);
    // A soft shadow under a rounded rectangle: colour spread over radius and
    // moved by offset, drawn as stacked translucent layers.
    static void paintShadow(QPainter &painter, const QRectF &rect, qreal cornerRadius, const QColor &colour,
                            qreal radius, QPointF offset);
    // The system font at a pixel size and weight.
    static QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
    // The fixed-width font at a pixel size.
    static QFont monospacedFont(int pixelSize);
    // Green and orange of the status badges and the ready mark.
    static QColor green();
    static QColor orange();

    // A plain-text label in a text style and colour.
    static QLabel *label(const QString &text, textstyle::Style style, const QColor &colour, QWidget *parent);
    // The cards' divider: a hairline at 40 %.
    static QWidget *divider(QWidget *parent);
};
