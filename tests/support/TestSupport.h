#pragma once

#include <QString>

namespace ksvtest {

// Root of the source tree, for fixtures kept beside the tests.
QString sourceDir();

// Runs fn with the process's C locale switched to a German UTF-8 locale
// (decimal comma) when the machine has one; returns false when it has none.
bool withGermanLocale(void (*fn)(void *), void *ctx);

} // namespace ksvtest
