#include "Fonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

TEST(Fonts, BundledFacesAreRegisteredAndUsed)
{
    EXPECT_EQ(Fonts::roundedFamily(), "Comfortaa");
    EXPECT_EQ(Fonts::scriptFamily(), "Dancing Script");
    for (const char *file : {"Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf", "DancingScript-Regular.otf"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/kestova/fonts/") + QLatin1String(file)));
    }

    const QFont heavy = Fonts::roundedFont(34.56, QFont::Black);
    const QFontInfo heavyInfo(heavy);
    EXPECT_EQ(heavyInfo.family(), "Comfortaa");
    EXPECT_EQ(heavyInfo.pixelSize(), 35);
    EXPECT_GE(heavyInfo.weight(), int(QFont::Bold));

    const QFontInfo script(Fonts::scriptFont(28));
    EXPECT_EQ(script.family(), "Dancing Script");
    EXPECT_EQ(script.pixelSize(), 28);
}

TEST(Fonts, TinySizesStayDrawable)
{
    EXPECT_EQ(Fonts::roundedFont(0.2).pixelSize(), 1);
    EXPECT_EQ(Fonts::scriptFont(-3).pixelSize(), 1);
}
