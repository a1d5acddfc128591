#pragma once

#include <QString>

#include <optional>

namespace localenumber {

// Amounts as the cart's number fields show and read them: a plain decimal
// number in the user's locale, without a currency symbol, never in the
// exponent form ("100,000", not "1E+05").
QString localeNumberText(double value);
// The widest text an amount the store keeps (model/Money.h) takes in those
// fields, in a currency of decimals places: the largest amount with every
// place written, "999,999,999.99" with 2 in a British locale, and its
// negative when negative is true.
QString largestNumberText(int decimals, bool negative);
// None when the text is not a finite number, or is one beyond the bounds of
// model/Money.h (isEnterableAmount); "-0" reads as 0.
std::optional<double> parseLocaleNumber(const QString &text);

} // namespace localenumber
