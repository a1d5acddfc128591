#include "LocaleNumber.h"

#include <QLocale>

#include <cmath>

QString localeNumberText(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parseLocaleNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // Infinity and NaN would make an order no file could hold.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
