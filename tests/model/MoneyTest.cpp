/*
 * Checks money rounding and bounds. roundedMoney rounds halves away from zero while allowing for
 * binary representation error, never gives minus zero, and leaves a rounded amount unchanged.
 * storedPrice, storedAdjustment and storedQuantity clamp to the allowed ranges and to whole minor
 * units. AppSettings priceText and vatIn round to the currency's own number of decimals.
 */
#include "model/Money.h"

#include "model/AppSettings.h"
#include "model/TextFormat.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(Money, RoundsHalvesAwayFromZeroAfterSheddingBinaryNoise)
{
    struct Case
    {
        double amount;
        int decimals;
        double rounded;
    };
    // An amount written as an exact half but held slightly below it in binary, such as 1.015,
    // still rounds up. 0.004999999 lies further below the half than that allowance and rounds
    // down.
    const Case cases[] = {
        { 1.015, 2, 1.02 }, // held a little below the half
        { 2.675, 2, 2.68 }, // likewise
        { 3.125, 2, 3.13 }, // an exact half in binary
        { -3.125, 2, -3.13 }, // away from zero on both sides
        { 9.99 * 0.2 / 1.2, 2, 1.67 },
        { 999.99 / 6, 2, 166.67 },
        { 0.004999999, 2, 0 }, // below the half by more than the noise
        { 9.995, 2, 10 }, // a carry through every digit
        { 999.5, 0, 1000 },
        { 1234.5, 0, 1235 },
        { -0.5, 0, -1 },
        { 0.0016, 3, 0.002 },
        { maxMoneyAmount * double(maxCartQuantity), 2, 9998999999900.01 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textformat::formatFixed(c.amount, 12).toStdString() + " to " + std::to_string(c.decimals));
        EXPECT_EQ(money::roundedMoney(c.amount, c.decimals), c.rounded);
        // Rounding a rounded amount changes nothing.
        EXPECT_EQ(money::roundedMoney(c.rounded, c.decimals), c.rounded);
    }
    // Infinity and NaN pass through unchanged.
    EXPECT_TRUE(std::isinf(money::roundedMoney(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isnan(money::roundedMoney(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(Money, RoundsToEveryAllowedNumberOfDecimals)
{
    struct Case
    {
        double amount;
        int decimals;
        double rounded;
    };
    // Most rows are an exact binary half at the last kept place, so rounding up is checked for
    // each number of decimals from 0 to 9.
    const Case cases[] = {
        { 2.5, 0, 3 },
        { 0.25, 1, 0.3 },
        { 0.125, 2, 0.13 },
        { 0.0625, 3, 0.063 },
        { 0.03125, 4, 0.0313 },
        { 0.015625, 5, 0.01563 },
        { 0.0078125, 6, 0.007813 },
        { 0.00390625, 7, 0.0039063 },
        { 0.001953125, 8, 0.00195313 },
        { 0.5, 9, 0.5 },
        { 1.123456789, 9, 1.123456789 },
        { 0.0000000004, 9, 0 },
        { 0.0000000006, 9, 0.000000001 },
        { maxMoneyAmount, 9, maxMoneyAmount },
        { -0.5, 9, -0.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textformat::formatFixed(c.amount, 12).toStdString() + " to " + std::to_string(c.decimals));
        // A call that writes more digits goes first: the rounding reads only
        // the digits of its own amount, never what an earlier call left.
        EXPECT_EQ(money::roundedMoney(5555555555555555.5, 9), 5555555555555555.5);
        EXPECT_EQ(money::roundedMoney(c.amount, c.decimals), c.rounded);
        EXPECT_EQ(money::roundedMoney(c.rounded, c.decimals), c.rounded);
    }
}

TEST(Money, AZeroIsNeverMinusZero)
{
    // Small negatives that round to zero come out as +0.
    for (const double zero : { -0.0, -0.004, -0.0049, -1e-12 }) {
        SCOPED_TRACE(zero);
        const double rounded = money::roundedMoney(zero, 2);
        EXPECT_EQ(rounded, 0);
        EXPECT_FALSE(std::signbit(rounded));
    }
    EXPECT_FALSE(std::signbit(money::storedPrice(-0.0)));
    EXPECT_FALSE(std::signbit(money::storedAdjustment(-0.0)));
    AppSettings settings;
    // With the en_GB locale, GBP prints with the pound sign and two decimals.
    EXPECT_EQ(settings.priceText(-0.0, QLocale(QStringLiteral("en_GB"))), QStringLiteral("£0.00"));
    EXPECT_EQ(settings.priceText(-0.004, QLocale(QStringLiteral("en_GB"))), QStringLiteral("£0.00"));
    settings.currencyCode = QStringLiteral("E1R"); // no currency: "%.2f"
    EXPECT_EQ(settings.priceText(-0.0), QStringLiteral("0.00"));
}

// One rounding for every currency: to its own minor unit.
TEST(Money, PriceTextAndTaxRoundByTheOneRule)
{
    struct Case
    {
        const char *code;
        double vatRate;
        double amount;
        const char *text; // en_GB
        double vat;
    };
    // The expected tax is the share of a gross amount at the given rate, amount × rate / (100 +
    // rate). For example, 9.99 × 20 / 120 is 1.665, which gives 1.67. A zero or negative rate
    // gives no tax. JPY rounds to whole yen, so 166.5 gives 167, and BHD rounds to three places,
    // so 0.20575 gives 0.206.
    const Case cases[] = {
        { "GBP", 20, 9.99, "£9.99", 1.67 }, // the tax is 1.665
        { "GBP", 20, 1.025, "£1.03", 0.17 }, // halves go up, never to the even digit
        { "GBP", 17.5, 999.99, "£999.99", 148.93 }, { "GBP", 0, 12.5, "£12.50", 0 }, { "GBP", -5, 12.5, "£12.50", 0 },
        { "JPY", 20, 999, "JP¥999", 167 }, // the tax is 166.5
        { "JPY", 20, 1234.5, "JP¥1,235", 206 }, { "BHD", 20, 1.2345, "BHD\u00A01.235", 0.206 }, // three places
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + textformat::formatFixed(c.amount, 4).toStdString());
        AppSettings s;
        s.currencyCode = QString::fromUtf8(c.code);
        s.vatRatePercent = c.vatRate;
        EXPECT_EQ(s.priceText(c.amount, QLocale(QStringLiteral("en_GB"))), QString::fromUtf8(c.text));
        EXPECT_EQ(s.vatIn(c.amount), c.vat);
    }
}

TEST(Money, BoundsOfWhatIsEnteredAndStored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double given;
        bool enterable;
        double price;
        double adjustment;
    };
    // isEnterableAmount is true only for finite amounts within ±maxMoneyAmount. storedPrice clamps
    // to 0 through maxMoneyAmount and storedAdjustment to ±maxMoneyAmount, while infinity and NaN
    // give 0 for both.
    const Case cases[] = {
        { maxMoneyAmount, true, maxMoneyAmount, maxMoneyAmount },
        { -maxMoneyAmount, true, 0, -maxMoneyAmount },
        { 1e9, false, maxMoneyAmount, maxMoneyAmount },
        { 1e308, false, maxMoneyAmount, maxMoneyAmount },
        { -1e308, false, 0, -maxMoneyAmount },
        { inf, false, 0, 0 },
        { nan, false, 0, 0 },
        { 12.5, true, 12.5, 12.5 },
        { -3, true, 0, -3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(money::isEnterableAmount(c.given), c.enterable);
        EXPECT_EQ(money::storedPrice(c.given), c.price);
        EXPECT_EQ(money::storedAdjustment(c.given), c.adjustment);
    }
    // storedQuantity clamps to 1 through 9999, so zero and negative quantities become 1.
    for (const auto &[given, stored] : std::vector<std::pair<qint64, qint64>> {
             { 9999, 9999 }, { 10000, 9999 }, { std::numeric_limits<qint64>::max(), 9999 }, { 0, 1 }, { -5, 1 } }) {
        SCOPED_TRACE(given);
        EXPECT_EQ(money::storedQuantity(given), stored);
    }
    // The largest line stays finite, and so does a sum of many of them.
    const double line = maxMoneyAmount * double(maxCartQuantity);
    // Even the largest line stays below 1e13, and a million of them still sum to a finite value.
    EXPECT_LT(line, 1e13);
    EXPECT_TRUE(std::isfinite(line * 1e6));
}

// What the store keeps is a whole number of the currency's minor units, within the bounds.
TEST(Money, StoredAmountsAreWholeMinorUnits)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double given;
        int decimals;
        double price;
        double adjustment;
    };
    // Amounts are rounded away from zero to the minor unit, so -2.345 gives -2.35. The bound
    // shrinks to a whole number of minor units: 999,999,999 for no decimals and 999,999,999.9 for
    // one.
    const Case cases[] = {
        { 10.004, 2, 10, 10 },
        { 9.995, 2, 10, 10 },
        { 0.004, 2, 0, 0 },
        { -0.004, 2, 0, 0 },
        { -2.345, 2, 0, -2.35 },
        { 100.5, 0, 101, 101 },
        { -100.5, 0, 0, -101 },
        { 1.0005, 3, 1.001, 1.001 },
        { maxMoneyAmount, 2, maxMoneyAmount, maxMoneyAmount },
        { maxMoneyAmount, 0, 999'999'999, 999'999'999 },
        { -maxMoneyAmount, 0, 0, -999'999'999 },
        { maxMoneyAmount, 1, 999'999'999.9, 999'999'999.9 },
        { 1e308, 0, 999'999'999, 999'999'999 },
        { nan, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(textformat::formatFixed(c.given, 4).toStdString() + " with " + std::to_string(c.decimals));
        const double price = money::storedPrice(c.given, c.decimals);
        const double adjustment = money::storedAdjustment(c.given, c.decimals);
        EXPECT_EQ(price, c.price);
        EXPECT_EQ(adjustment, c.adjustment);
        EXPECT_FALSE(std::signbit(price));
        EXPECT_EQ(money::roundedMoney(price, c.decimals), price);
        EXPECT_EQ(money::roundedMoney(adjustment, c.decimals), adjustment);
    }
    // For each number of decimals, maxAmount is at most maxMoneyAmount, within one unit of it, and
    // already rounded to that many places.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        SCOPED_TRACE(decimals);
        const double bound = money::maxAmount(decimals);
        EXPECT_LE(bound, maxMoneyAmount);
        EXPECT_GT(bound, maxMoneyAmount - 1);
        EXPECT_EQ(money::roundedMoney(bound, decimals), bound);
    }
}
