#include "LocaleNumber.h"

#include "model/Money.h"

#include <QLocale>

#include <algorithm>

namespace localenumber {

QString localeNumberText(double value)
{
    return QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

QString largestNumberText(int decimals, bool negative)
{
    const double largest = money::maxAmount(decimals);
    return QLocale().toString(negative ? -largest : largest, 'f', std::clamp(decimals, 0, 9));
}

std::optional<double> parseLocaleNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // Infinity and NaN would make an order no file could hold, and so would
    // the products and sums of an amount beyond the bounds.
    if (!ok || !money::isEnterableAmount(value))
        return std::nullopt;
    return value + 0.0; // never −0
}

} // namespace localenumber
