#pragma once

#include <QString>

namespace sanitizefilename {

// A text made fit to be one file name: each of / \ : * ? " < > | and each
// control character (U+0000 to U+001F, U+007F) becomes a blank, white space and line breaks are trimmed from both ends, and an
// empty result, or one made only of dots ("." and ".." name folders), becomes "Untitled". Never fails.
QString sanitizeFileName(const QString &text);

} // namespace sanitizefilename
