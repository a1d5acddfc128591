/*
 * Builds a case-insensitive collator for the user's default locale, using US English when that
 * locale is C.
 */
#include "UserCollator.h"

namespace usercollator {

QCollator userCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace usercollator
