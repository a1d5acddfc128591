#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// The bundled typefaces: a rounded sans (Comfortaa) for the wordmarks and
// slide texts, and a script face (Dancing Script) for the word "view".
// Sizes are in device-independent pixels, the unit of every layout size here.
// The first call registers the fonts with the application (a GUI application
// must exist).
namespace fonts {

QFont roundedFont(qreal size, QFont::Weight weight = QFont::Normal);
QFont scriptFont(qreal size);

// The font at factor times its size, never below minimum; in points when
// it is sized in points, else in pixels (a pixel-sized font's point size
// reads -1, which Qt refuses as a size).
QFont scaled(QFont font, qreal factor, qreal minimum = 1);
// The font smaller by that much, never below minimum, in the same units.
QFont shrunk(QFont font, qreal by, qreal minimum);
// The font at the size of another, in that one's units.
QFont sizedLike(QFont font, const QFont &like);

QString roundedFamily();
QString scriptFamily();

// Draws text with its baseline starting at baseline. The rounded face stops
// at Bold, so heavier weights are drawn thicker by outlining the glyphs.
void drawText(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font, const QColor &colour);

} // namespace fonts
