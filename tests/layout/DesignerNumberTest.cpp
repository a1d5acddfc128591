/*
 * Checks the two-way conversion between numbers and designer field text, in a US English and a
 * German locale. Display text drops floating-point noise and a vanishing negative, and uses the
 * locale's decimal and group separators. Parsing accepts the locale's own format with surrounding
 * spaces, and gives an empty result for text that is not one finite number.
 */
#include "layout/DesignerNumber.h"

#include <gtest/gtest.h>

TEST(DesignerNumber, ShowsPlainLocaleNumbers)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        double value;
        QString en, de;
    };
    // 22.860000000000003 shows as 22.86, so the text is rounded rather than printed in full;
    // -0.0001 shows as 0 with no minus sign.
    const Case cases[] = {
        { 508, QStringLiteral("508"), QStringLiteral("508") },
        { 22.860000000000003, QStringLiteral("22.86"), QStringLiteral("22,86") },
        { 1.5, QStringLiteral("1.5"), QStringLiteral("1,5") },
        { 16.875, QStringLiteral("16.875"), QStringLiteral("16,875") },
        { -0.0001, QStringLiteral("0"), QStringLiteral("0") },
        { 1234.5, QStringLiteral("1,234.5"), QStringLiteral("1.234,5") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(designernumber::designerNumberText(c.value, english), c.en);
        EXPECT_EQ(designernumber::designerNumberText(c.value, german), c.de);
    }
}

TEST(DesignerNumber, ParsesInTheLocaleAndRefusesTheRest)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(designernumber::parseDesignerNumber(QStringLiteral("254"), english), 254.0);
    EXPECT_EQ(designernumber::parseDesignerNumber(QStringLiteral(" 2.5 "), english), 2.5);
    EXPECT_EQ(designernumber::parseDesignerNumber(QStringLiteral("-3"), english), -3.0);
    EXPECT_EQ(designernumber::parseDesignerNumber(QStringLiteral("2,5"), german), 2.5);
    EXPECT_EQ(designernumber::parseDesignerNumber(QStringLiteral("1,234.5"), english), 1234.5);
    // Infinities, NaN, a value that overflows a double and a number followed by a unit all fail in
    // both locales.
    for (const QString &bad : { QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("inf"), QStringLiteral("-inf"),
             QStringLiteral("nan"), QStringLiteral("NaN"), QStringLiteral("1e999"), QStringLiteral("3 cm") }) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(designernumber::parseDesignerNumber(bad, english));
        EXPECT_FALSE(designernumber::parseDesignerNumber(bad, german));
    }
}
