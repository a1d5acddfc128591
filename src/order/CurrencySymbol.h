#pragma once

#include <QLocale>
#include <QString>

namespace currencysymbol {

// The symbol a currency-style number formatter shows for the ISO 4217 code in
// the locale ("£" for GBP in a British locale), or the code itself when the
// formatter has none.
QString currencySymbol(const QString &currencyCode, const QLocale &locale = QLocale());

} // namespace currencysymbol
