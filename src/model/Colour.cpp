/*
 * Converts stored colour text to a QColor and back. colourFromHex trims the text, counts
 * user-perceived characters with a grapheme boundary finder, and parses the digits by hand.
 * hexFromColour converts to RGB and formats each channel as two upper-case hex digits.
 */
#include "Colour.h"

#include "TextFormat.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// Counts the boundaries after the start, which equals the number of grapheme clusters; for an
// empty string this is 0.
int graphemeCount(const QString &s)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

namespace colour {

QColor colourFromHex(const QString &text)
{
    const QString s = textformat::trimmedOf(text, u"# ");
    // The length test counts graphemes, so any non-hex characters among the six still reach the
    // parse below.
    if (graphemeCount(s) != 6)
        return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);

    // Scanner semantics: skip leading white space, accept "0x", then read
    // digits up to the first non-digit.
    qsizetype i = 0;
    while (i < s.size() && (s.at(i).isSpace()))
        ++i;
    // A "0x" prefix counts among the six characters, so "0x1234" reads as 0x1234, which gives red
    // 0, green 18 and blue 52.
    if (i + 1 < s.size() && s.at(i) == QLatin1Char('0') && (s.at(i + 1) == QLatin1Char('x') || s.at(i + 1) == QLatin1Char('X'))
        && i + 2 < s.size() && hexDigit(s.at(i + 2)) >= 0)
        i += 2;
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s.at(i));
        if (d < 0)
            break;
        // Each digit shifts in four bits, so "FF8000" gives 0xFF8000, which splits into r 255, g
        // 128 and b 0.
        value = (value << 4) | static_cast<quint64>(d);
    }
    const int r = static_cast<int>((value >> 16) & 0xFF);
    const int g = static_cast<int>((value >> 8) & 0xFF);
    const int b = static_cast<int>(value & 0xFF);
    return QColor(r, g, b);
}

QString hexFromColour(const QColor &colour)
{
    if (!colour.isValid())
        return QStringLiteral("#FFFFFF");
    const QColor rgb = colour.toRgb();
    // Scales each component to 0...255 and rounds it; for example 0.5 gives 127.5, which rounds to
    // 128.
    auto channel = [](float f) {
        const double v = std::round(static_cast<double>(f) * 255.0);
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    return QString::asprintf("#%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()));
}

} // namespace colour
