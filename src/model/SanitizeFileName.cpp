#include "SanitizeFileName.h"

#include <algorithm>

namespace sanitizefilename {

QString sanitizeFileName(const QString &text)
{
    static constexpr QStringView forbidden = u"/\\:*?\"<>|";
    QString out = text;
    for (QChar &c : out) {
        // Control characters too: a NUL would end the name early on disk.
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    out = out.trimmed();
    const bool onlyDots = std::all_of(out.cbegin(), out.cend(), [](QChar c) { return c == QLatin1Char('.'); });
    if (onlyDots) // also true for an empty text
        return QStringLiteral("Untitled");
    return out;
}

} // namespace sanitizefilename
