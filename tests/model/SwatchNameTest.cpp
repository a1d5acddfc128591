/*
 * Checks swatchname::parseSwatchName, which splits a swatch's base name into a display name and an
 * optional moulding width in inches. A table pairs each base name with the name and width
 * expected. A second test feeds in digits from outside ASCII, which must give no width.
 */
#include "model/SwatchName.h"

#include <cmath>

#include <gtest/gtest.h>

TEST(SwatchName, NameAndMouldingWidth)
{
    struct Case
    {
        const char *base;
        const char *name;
        double width; // NAN: none
    };
    // Millimetres are divided by 25.4, centimetres by 2.54, and inches are kept as they are; "2CM"
    // and "\t In" show the unit is matched whatever its case. "Moulding_10mm_20mm" shows that the
    // last size is the width and the rest stays in the name.
    const Case cases[] = {
        { "Oak_20mm", "Oak", 20 / 25.4 },
        { "Walnut_1.5in", "Walnut", 1.5 },
        { "Black_2CM_matte", "Black", 2 / 2.54 },
        { "Moulding_10mm_20mm", "Moulding_10mm", 20 / 25.4 },
        { "Maple 25 mm", "Maple 25 mm", NAN },
        { "_25mm", "_25mm", 25 / 25.4 },
        { "Ash - _12 mm", "Ash", 12 / 25.4 },
        { "Gold_30mmx", "Gold_30mmx", NAN },
        { "Gold_30mmX", "Gold_30mmX", NAN },
        { "Gold_30mm-wide", "Gold", 30 / 25.4 },
        { "Oak_20mm_Gold_30mmx", "Oak", 20 / 25.4 },
        { "Silver_1.in", "Silver_1.in", NAN },
        { "Pine_.5in", "Pine_.5in", NAN },
        { "Teak_2\t In", "Teak", 2 },
        { "", "", NAN },
        { "Plain", "Plain", NAN },
        { " Birch _ 3cm", " Birch _ 3cm", NAN },
        { " Birch _3cm", "Birch", 3 / 2.54 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        const SwatchName s = swatchname::parseSwatchName(QString::fromUtf8(c.base));
        EXPECT_EQ(s.name, QString::fromUtf8(c.name));
        // std::isnan picks out the cases with no width, because a NaN never compares equal, not
        // even to itself.
        if (std::isnan(c.width)) {
            EXPECT_FALSE(s.widthInches.has_value());
        } else {
            ASSERT_TRUE(s.widthInches.has_value());
            EXPECT_DOUBLE_EQ(*s.widthInches, c.width);
        }
    }
}

TEST(SwatchName, DigitsOutsideAsciiGiveNoWidth)
{
    // Arabic-Indic digits match the pattern's digit class but are no number.
    const QString base = QStringLiteral("Oak_10mm_\u0662\u0665mm");
    const SwatchName s = swatchname::parseSwatchName(base);
    EXPECT_EQ(s.name, base);
    EXPECT_FALSE(s.widthInches.has_value());
}
