/*
 * Helpers for the tests: the source root fixed at build time, and a runner that switches the whole
 * process's C locale to the first German name the machine accepts, then restores the previous
 * locale.
 */
#include "TestSupport.h"

#include <QtGlobal>

#include <clocale>
#include <string>

namespace ksvtest {

QString sourceDir()
{
    return QStringLiteral(KSV_TEST_SOURCE_DIR);
}

bool withGermanLocale(void (*fn)(void *), void *ctx)
{
    const char *current = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before any
    // switch; a null answer falls back to the C locale.
    const std::string saved = current ? current : "C";
    const char *candidates[] = { "de_DE.UTF-8", "de_DE.utf8", "de_DE" };
    bool switched = false;
    for (const char *name : candidates) {
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    }
    if (!switched)
        return false;
    fn(ctx);
    std::setlocale(LC_ALL, saved.c_str());
    return true;
}

} // namespace ksvtest
