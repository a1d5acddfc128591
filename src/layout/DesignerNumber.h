#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace designernumber {

// The designer's number fields: a plain number in the given locale, with at
// most three decimals and no trailing zeros ("22.86", "22,86", "508").
QString designerNumberText(double value, const QLocale &locale = QLocale());

// A typed number in the given locale; none for text that is no number, and
// for infinities and not-a-number ("inf", "nan"), which no length can hold.
std::optional<double> parseDesignerNumber(const QString &text, const QLocale &locale = QLocale());

} // namespace designernumber
