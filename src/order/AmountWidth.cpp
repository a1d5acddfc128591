/*
 * Turns an amount's text into its widest form in a given font, for reserving room.
 */
#include "AmountWidth.h"

namespace amountwidth {

QString withWidestDigits(QString text, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        // A tie keeps the earlier, lower digit.
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    for (QChar &c : text) {
        if (c.isDigit())
            c = widest;
    }
    return text;
}

} // namespace amountwidth
