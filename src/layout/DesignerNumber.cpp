/*
 * Formats and parses the designer's numbers in a locale: shown values are rounded to three
 * decimals, and typed text is accepted only as a finite number.
 */
#include "DesignerNumber.h"

#include <cmath>

namespace designernumber {

QString designerNumberText(double value, const QLocale &locale)
{
    if (!std::isfinite(value))
        return locale.toString(value);
    // Example: 1.23456 becomes 1234.56, then 1235, then 1.235. A value such as -0.0001 rounds to
    // -0, which is reset to 0.
    double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> parseDesignerNumber(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace designernumber
