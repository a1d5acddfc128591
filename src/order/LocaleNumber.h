#pragma once

#include <QString>

#include <optional>

// Amounts as the cart's number fields show and read them: a plain decimal
// number in the user's locale, without a currency symbol.
QString localeNumberText(double value);
// None when the text is not a finite number.
std::optional<double> parseLocaleNumber(const QString &text);
