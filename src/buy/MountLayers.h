#pragma once

#include "MountStyle.h"

#include <QRectF>

class QPainter;

// The layers that make a mount look real, drawn round one photo opening (a
// rectangle in the painter's points). ppi is the drawing's points per inch:
// every width here is a real length, with a floor of 1 point so it never
// vanishes on a small drawing.
namespace mountlayers {

double bevelDepth(double ppi); // of an opening: 0.06 inch
double revealWidth(double ppi); // under-board round the opening: 0.3 inch, no floor
double revealBevelDepth(double ppi); // at the top board's edge: 0.05 inch
double keylineWidth(double ppi); // 0.06 inch

// Outer edge of the double mount's under-board (opening grown by the reveal).
QRectF revealRect(const QRectF &opening, double ppi);
// Outer edge of the keyline ring (opening grown by the keyline width).
QRectF keylineRect(const QRectF &opening, double ppi);

// Only for a double mount: the light under-board (white 0.95) round the
// opening with its own bevel shadow; drawn over the board, under the photo.
void paintMountReveal(QPainter &painter, const QRectF &opening, const MountStyle &style, double ppi);

// Only with a keyline colour: the ring just outside the opening.
void paintMountKeyline(QPainter &painter, const QRectF &opening, const MountStyle &style, double ppi);

} // namespace mountlayers
