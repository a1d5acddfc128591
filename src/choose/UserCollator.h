#pragma once

#include <QCollator>

namespace usercollator {

// A collator for comparing names as the user reads them, letter case ignored.
// The C locale has no collation of its own (Qt then compares code points and
// ignores the case and number settings), so it collates as English.
QCollator userCollator();

} // namespace usercollator
