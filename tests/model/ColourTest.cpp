/*
 * Checks colour::colourFromHex and colour::hexFromColour from tables. Reading trims spaces and '#'
 * characters and needs exactly six characters, falling back to opaque mid grey otherwise. Writing
 * gives an upper-case "#RRGGBB" that reads back to the same colour.
 */
#include "model/Colour.h"

#include <gtest/gtest.h>

TEST(Colour, FromHexTable)
{
    struct Case
    {
        QString text;
        int r, g, b; // -1: mid grey
    };
    // Only surrounding spaces and extra '#' are dropped, and any other length gives grey. Six
    // characters that are not all hex digits are not refused: "12345Z" gives 0x012345, "0x12AB"
    // gives 0x0012AB and "GGGGGG" gives black.
    const Case cases[] = {
        { QStringLiteral("#FF8800"), 255, 136, 0 },
        { QStringLiteral("FF8800"), 255, 136, 0 },
        { QStringLiteral("  ff8800  "), 255, 136, 0 },
        { QStringLiteral("##FF8800#"), 255, 136, 0 },
        { QStringLiteral("#FFF"), -1, 0, 0 },
        { QStringLiteral("#FF880080"), -1, 0, 0 },
        { QString(), -1, 0, 0 },
        { QStringLiteral("#"), -1, 0, 0 },
        { QStringLiteral("\tFF8800"), -1, 0, 0 }, // tabs are not trimmed: seven characters
        { QStringLiteral("GGGGGG"), 0, 0, 0 },
        { QStringLiteral("12345Z"), 0x01, 0x23, 0x45 },
        { QStringLiteral("0x12AB"), 0x00, 0x12, 0xAB },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QColor col = colour::colourFromHex(c.text);
        if (c.r < 0) {
            EXPECT_NEAR(col.redF(), 0.5, 0.001);
            EXPECT_NEAR(col.greenF(), 0.5, 0.001);
            EXPECT_NEAR(col.blueF(), 0.5, 0.001);
        } else {
            EXPECT_EQ(col.red(), c.r);
            EXPECT_EQ(col.green(), c.g);
            EXPECT_EQ(col.blue(), c.b);
        }
        // Every result is opaque, including the grey fallback.
        EXPECT_EQ(col.alpha(), 255);
    }
}

TEST(Colour, ToHexTable)
{
    EXPECT_EQ(colour::hexFromColour(QColor::fromRgbF(1.0f, 0.2f, 0.0f)), QStringLiteral("#FF3300"));
    EXPECT_EQ(colour::hexFromColour(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("#808080")); // 127.5 rounds up
    EXPECT_EQ(colour::hexFromColour(QColor(Qt::black)), QStringLiteral("#000000"));
    // An invalid QColor writes as white.
    EXPECT_EQ(colour::hexFromColour(QColor()), QStringLiteral("#FFFFFF"));
}

TEST(Colour, RoundTripUpperCases)
{
    for (const char *t : { "#a1b2c3", "#000000", "#ffffff", "#7F7F80" }) {
        SCOPED_TRACE(t);
        // Reading and writing again gives the upper-case form of a lower-case input.
        EXPECT_EQ(colour::hexFromColour(colour::colourFromHex(QString::fromLatin1(t))), QString::fromLatin1(t).toUpper());
    }
}
