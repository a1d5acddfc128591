#pragma once

#include <QFontMetrics>
#include <QString>

namespace amountwidth {

// The text with every digit drawn as the font's widest one: measured, it is
// the room any amount written the same way takes, whatever its digits.
QString withWidestDigits(QString text, const QFontMetrics &metrics);

} // namespace amountwidth
