/*
 * Returns the program's fixed colours as fresh QColor values, built from 8-bit components or sRGB
 * fractions.
 */
#include "Palette.h"

namespace palette {

QColor coral()
{
    return QColor::fromRgbF(0.933f, 0.49f, 0.361f);
}

QColor windowCoral()
{
    return QColor::fromRgbF(0.93f, 0.49f, 0.36f);
}

QColor red()
{
    return QColor(255, 59, 48);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

QColor blue()
{
    return QColor(0, 122, 255);
}

QColor pink()
{
    return QColor(255, 45, 85);
}

QColor destructiveRed()
{
    return QColor(0xD9, 0x3A, 0x2B);
}

QColor warningOrange()
{
    return QColor(0xF2, 0x9D, 0x38);
}

QColor wordmarkGrey()
{
    return QColor::fromRgbF(0.54f, 0.54f, 0.54f);
}

QColor lightGrey()
{
    return QColor::fromRgbF(0.9f, 0.9f, 0.9f);
}

QColor grey(int alpha)
{
    return QColor(128, 128, 128, alpha);
}

QColor cardTint()
{
    return QColor(10, 132, 255);
}

QColor lightMaterial()
{
    return QColor(246, 246, 246, 215);
}

QString rgba(const QColor &colour, qreal opacity)
{
    // Only red, green and blue are taken from colour; its own alpha is dropped and opacity is used
    // instead. Example: blue() at 0.5 gives "rgba(0,122,255,0.5)".
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(opacity);
}

} // namespace palette
