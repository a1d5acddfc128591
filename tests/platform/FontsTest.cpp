/*
 * Checks that the bundled font files are in the resources and that the font helpers give whole
 * pixel sizes of at least 1, while each size change stays in the font's own unit, pixels or
 * points.
 */
#include "platform/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(Fonts, BundledFacesAreRegisteredAndUsed)
{
    EXPECT_EQ(fonts::roundedFamily(), "Comfortaa");
    EXPECT_EQ(fonts::scriptFamily(), "Dancing Script");
    for (const char *file : { "Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf", "DancingScript-Regular.otf" }) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/kestova/fonts/") + QLatin1String(file)));
    }

    const QFont heavy = fonts::roundedFont(34.56, QFont::Black);
    const QFontInfo heavyInfo(heavy);
    EXPECT_EQ(heavyInfo.family(), "Comfortaa");
    // A size of 34.56 is rounded to 35 pixels.
    EXPECT_EQ(heavyInfo.pixelSize(), 35);
    EXPECT_GE(heavyInfo.weight(), int(QFont::Bold));

    const QFontInfo script(fonts::scriptFont(28));
    EXPECT_EQ(script.family(), "Dancing Script");
    EXPECT_EQ(script.pixelSize(), 28);
}

TEST(Fonts, TinySizesStayDrawable)
{
    // Sizes of 0.2 and -3 are both raised to the 1-pixel minimum.
    EXPECT_EQ(fonts::roundedFont(0.2).pixelSize(), 1);
    EXPECT_EQ(fonts::scriptFont(-3).pixelSize(), 1);
}

// Sizes change in the font's own unit: a pixel-sized font (whose point size
// reads -1) is never given a point size of its own, so Qt has nothing to refuse.
TEST(Fonts, SizesChangeInTheFontsOwnUnit)
{
    QFont pixels;
    pixels.setPixelSize(20);
    QFont points;
    points.setPointSizeF(10);

    // 20 pixels times 0.85 is 17 pixels, and 10 points times 0.85 is 8.5 points.
    EXPECT_EQ(fonts::scaled(pixels, 0.85).pixelSize(), 17);
    EXPECT_DOUBLE_EQ(fonts::scaled(points, 0.85).pointSizeF(), 8.5);
    EXPECT_EQ(fonts::scaled(pixels, 0.01).pixelSize(), 1);
    // Shrinking 20 pixels by 2 gives 18. Shrinking 10 points by 5 would give 5, which is below the
    // floor of 6, so the result is 6.
    EXPECT_EQ(fonts::shrunk(pixels, 2, 6).pixelSize(), 18);
    EXPECT_DOUBLE_EQ(fonts::shrunk(points, 5, 6).pointSizeF(), 6);
    // sizedLike copies the second font's size in that font's own unit.
    EXPECT_EQ(fonts::sizedLike(points, pixels).pixelSize(), 20);
    EXPECT_DOUBLE_EQ(fonts::sizedLike(pixels, points).pointSizeF(), 10);
    for (const QFont &font : { fonts::scaled(pixels, 1.5), fonts::shrunk(pixels, 1, 6), fonts::sizedLike(points, pixels) })
        EXPECT_GT(font.pixelSize(), 0);
}
