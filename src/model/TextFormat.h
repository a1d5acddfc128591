#pragma once

#include <QString>

#include <optional>

// Number text that never depends on the process locale: Qt applications run
// with the C library locale taken from the environment, so printf-style
// formatting would write "1,5" under a German locale.

namespace textformat {

// Like "%.<decimals>f": correctly rounded, '.' as the decimal point.
QString formatFixed(double value, int decimals);

// Like "%g": six significant digits, correctly rounded, trailing zeros dropped.
QString formatGeneral(double value);

// Like "%d:%02d" for minutes and seconds.
QString formatMinutesSeconds(qint64 minutes, qint64 seconds);

// Rounds to the nearest integer, halves away from zero; none when the value is
// not finite or does not fit a 64-bit signed integer.
std::optional<qint64> roundToInt64(double value);

// The text without the given characters at either end (QString::trimmed
// removes all white space and line breaks; this removes only these).
QString trimmedOf(const QString &text, QStringView characters);

// White space is the tab and every Unicode space separator (the blank, the
// no-break space, the em space, ...); line breaks are line feed, vertical
// tab, form feed, carriage return, next line and the line and paragraph
// separators.
bool isWhiteSpace(QChar c);
bool isLineBreak(QChar c);
QString trimmedOfWhiteSpace(const QString &text);
QString trimmedOfWhiteSpaceAndLineBreaks(const QString &text);

} // namespace textformat
