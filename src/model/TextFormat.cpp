/*
 * Formats numbers with std::to_chars, which uses no locale, and trims text by character class. NaN
 * and infinities are given fixed words before any formatting, and a failed conversion returns an
 * empty text. All the trimming functions share one helper that walks inward from both ends with a
 * predicate.
 */
#include "TextFormat.h"

#include <charconv>
#include <cmath>

namespace textformat {

QString formatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // In fixed notation the largest double has 309 integer digits, so a high decimals count may
    // not fit here. to_chars then reports an error, and an empty text is returned.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return QString();
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString formatGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    char buf[64];
    // Uses precision 6 in general form: 1234567 gives "1.23457e+06", and 0.5 gives "0.5".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (res.ec != std::errc())
        return QString();
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString formatMinutesSeconds(qint64 minutes, qint64 seconds)
{
    return QString::asprintf("%lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
}

std::optional<qint64> roundToInt64(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    const double r = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(r);
}

namespace {

template <typename Drop> QString trimmedWhere(const QString &text, Drop drop)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text.at(begin)))
        ++begin;
    // The second loop stops at begin, so text made only of dropped characters yields an empty text
    // without the two ends crossing.
    while (end > begin && drop(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString trimmedOf(const QString &text, QStringView characters)
{
    return trimmedWhere(text, [characters](QChar c) { return characters.contains(c); });
}

bool isWhiteSpace(QChar c)
{
    // The space-separator category covers the blank and the no-break space. The tab is a control
    // character, so it needs its own test.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString trimmedOfWhiteSpace(const QString &text)
{
    return trimmedWhere(text, isWhiteSpace);
}

QString trimmedOfWhiteSpaceAndLineBreaks(const QString &text)
{
    return trimmedWhere(text, [](QChar c) { return isWhiteSpace(c) || isLineBreak(c); });
}

} // namespace textformat
