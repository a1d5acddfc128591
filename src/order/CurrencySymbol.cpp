/*
 * Looks up a currency's display symbol for a Qt locale through ICU, falling back to the code
 * itself.
 */
#include "CurrencySymbol.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>

namespace currencysymbol {

QString currencySymbol(const QString &currencyCode, const QLocale &locale)
{
    // Anything but a three-letter code, an empty string included, is returned unchanged without
    // asking ICU.
    if (currencyCode.size() != 3)
        return currencyCode;
    const std::u16string code = currencyCode.toUpper().toStdU16String();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    // A tag ICU rejects falls back to Qt's underscore name, such as "en_GB".
    if (U_FAILURE(status))
        icuLocale = icu::Locale(locale.name().toLatin1().constData());
    // ICU calls do nothing when handed a failed status, so it must be cleared before the lookup.
    status = U_ZERO_ERROR;
    UBool isChoiceFormat = false;
    int32_t length = 0;
    const UChar *name = ucurr_getName(code.c_str(), icuLocale.getName(), UCURR_SYMBOL_NAME, &isChoiceFormat, &length, &status);
    if (U_FAILURE(status) || !name || length == 0)
        return currencyCode;
    return QString(reinterpret_cast<const QChar *>(name), length);
}

} // namespace currencysymbol
