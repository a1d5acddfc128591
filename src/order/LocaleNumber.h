#pragma once

#include <QString>

#include <optional>

namespace localenumber {

// Amounts as the cart's number fields show and read them: a plain decimal
// number in the user's locale, without a currency symbol.
QString localeNumberText(double value);
// None when the text is not a finite number, or is one beyond the bounds of
// model/Money.h (isEnterableAmount); "-0" reads as 0.
std::optional<double> parseLocaleNumber(const QString &text);

} // namespace localenumber
