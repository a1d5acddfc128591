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
namespace makestyle {

// The section's accent, coral, fading to 78 % from the top leading to the bottom trailing corner of rect.
QLinearGradient coralGradient(const QRectF &rect);
// A soft shadow under a rounded rectangle: colour spread over radius and
// moved by offset, drawn as stacked translucent layers.
void paintShadow(QPainter &painter, const QRectF &rect, qreal cornerRadius, const QColor &colour, qreal radius, QPointF offset);
// The system font at a pixel size and weight.
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The fixed-width font at a pixel size.
QFont monospacedFont(int pixelSize);
// Green and orange of the status badges and the ready mark.
QColor green();
QColor orange();

// A plain-text label in a text style and colour.
QLabel *label(const QString &text, textstyle::Style style, const QColor &colour, QWidget *parent);
// The cards' divider: a hairline at 40 %.
QWidget *divider(QWidget *parent);

} // namespace makestyle
