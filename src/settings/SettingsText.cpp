/*
 * Formats settings values as the texts the settings pane shows, and reads typed field text back
 * into numbers. Editing numbers use integer form or the shortest round-trip form. Inch fields are
 * parsed with C-locale rules and accept a comma as the decimal point. Locale fields go through
 * QLocale in both directions, and any text that is rejected or not finite becomes std::nullopt.
 */
#include "SettingsText.h"

#include "show/SoundtrackPlan.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace settingstext {

QString numberText(double value)
{
    // 2^63 as a double: the first whole value beyond a 64-bit integer.
    constexpr double int64Limit = 9223372036854775808.0;
    // A whole finite value in [-2^63, 2^63) converts to qint64 exactly; -0.0 equals its own
    // rounding and prints as "0". Fractions, NaN, infinities and larger values fall through to
    // to_chars.
    if (std::isfinite(value) && std::round(value) == value && value >= -int64Limit && value < int64Limit)
        return QString::number(static_cast<qint64>(value));
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double;
    // it adds no terminator, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString taxLabel(const AppSettings &settings)
{
    // Any non-empty label is used as it stands, even one made only of blanks.
    return settings.vatLabel.isEmpty() ? QStringLiteral("VAT") : settings.vatLabel;
}

QString taxCaption(const AppSettings &settings)
{
    const QString tax = taxLabel(settings);
    return QStringLiteral("The price you enter for each item includes ") + tax + QStringLiteral("; the ") + tax
        + QStringLiteral(" portion is shown deducted on the cart and order.");
}

QString unitText(LengthUnit unit)
{
    return QString::fromLatin1(jsonkit::enumText(unit));
}

std::optional<double> parseInchesFieldText(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Works on the UTF-8 bytes, so "2,5" reads as 2.5; any other non-ASCII byte later stops
    // from_chars and fails the parse.
    bytes.replace(',', '.');
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars reads no leading plus; a single one is still a sign.
    if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-' && begin[1] != '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // A partial read such as "3 in" fails because ptr stops before " in"; "1e400" fails with an
    // out-of-range error; "inf" and "nan" parse but are refused by isfinite.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString localeFieldText(double value, const QLocale &locale)
{
    // Lengths come back from inches through a unit factor: six decimals hide
    // the conversion's last-digit noise (4 cm, not 3.9999999999999996).
    const double shown = std::isfinite(value) && std::abs(value) < 1e15 ? std::round(value * 1e6) / 1e6 : value;
    // Rounding can leave -0.0 (for example, -0.0000001), which is shown as "0" rather than "-0";
    // 'f' with FloatingPointShortest gives the fewest digits without an exponent.
    return locale.toString(shown == 0 ? 0.0 : shown, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> parseLocaleFieldText(const QString &text, const QLocale &locale)
{
    bool ok = false;
    // Unlike inch fields, surrounding blanks are trimmed first, and the locale's own decimal and
    // group separators apply.
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString secondsText(double seconds)
{
    return QString::asprintf("%.1f s", seconds);
}

QString autosaveText(double minutes)
{
    return minutes == 0 ? QStringLiteral("Off") : QString::asprintf("%.1f min", minutes);
}

QString slideSecondsText(double seconds)
{
    return QString::asprintf("%.1fs", seconds);
}

QString volumeText(double volume)
{
    // The cast truncates, so 0.29 * 100, which is 28.999… in binary, shows as 28%.
    return QString::number(static_cast<qint64>(volume * 100)) + QLatin1Char('%');
}

QString roomCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" room") : QStringLiteral(" rooms"));
}

QString roomScaleText(const std::optional<double> &pixelsPerInch)
{
    return pixelsPerInch ? QString::asprintf("Scale: %.1f px/in", *pixelsPerInch) : QStringLiteral("Not calibrated");
}

QString frameCountText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" frame") : QStringLiteral(" frames"));
}

QString musicTotalText(const std::vector<MusicTrack> &tracks)
{
    double total = 0;
    for (const MusicTrack &track : tracks)
        total += track.duration;
    // Sums the seconds of every track; the count is the list's size.
    return QString::number(tracks.size()) + QStringLiteral(" songs · ") + soundtrackplan::formatMinutesSeconds(total)
        + QStringLiteral(" total");
}

} // namespace settingstext
