#pragma once

#include <QColor>
#include <QString>

// Every stored colour is text: "#" and six hexadecimal digits.

namespace colour {

// Trims "#" and blanks (U+0020 only) from both ends; anything but six
// characters then gives mid grey; the six are read as a hexadecimal number
// from their start (an optional "0x"), so text without digits gives black.
QColor colourFromHex(const QString &text);

// "#RRGGBB" with the sRGB components times 255, halves rounded away from zero.
// An invalid colour writes as white; components outside 0...1 are clamped.
QString hexFromColour(const QColor &colour);

} // namespace colour
