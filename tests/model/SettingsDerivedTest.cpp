/*
 * Checks the texts AppSettings derives from its fields: category names, prices in the settings
 * currency, lengths in the chosen unit and the URL of the music to play. The length table runs
 * once as it is and once under a German process locale through ksvtest::withGermanLocale, which
 * takes a function and a pointer argument.
 */
#include "model/AppSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(SettingsDerived, CategoryDisplayName)
{
    AppSettings s;
    // Custom names lose surrounding spaces and tabs. A name made only of spaces and tabs falls
    // back to the built-in name, as does a category with no entry at all.
    s.productCategoryNames = {
        { QStringLiteral("Framed"), QStringLiteral(" \tFrames  ") },
        { QStringLiteral("Print"), QStringLiteral(" \t ") },
        { QStringLiteral("Canvas"), QStringLiteral("\nCanvases\n") },
    };
    EXPECT_EQ(s.categoryDisplayName(ProductCategory::framed), QStringLiteral("Frames"));
    EXPECT_EQ(s.categoryDisplayName(ProductCategory::print), QStringLiteral("Print"));
    EXPECT_EQ(s.categoryDisplayName(ProductCategory::canvas), QStringLiteral("\nCanvases\n")); // line breaks stay
    EXPECT_EQ(s.categoryDisplayName(ProductCategory::artPanel), QStringLiteral("Wall Art"));
}

TEST(SettingsDerived, PriceTextUsesTheSettingsCurrencyInTheGivenLocale)
{
    struct Case
    {
        const char *code;
        const char *locale;
        double amount;
        const char *text;
    };
    // U+00A0 stands between number and sign where the locale puts a space.
    const Case cases[] = {
        { "GBP", "en_GB", 1234.5, "£1,234.50" },
        { "EUR", "en_GB", 1234.5, "€1,234.50" },
        { "USD", "en_GB", 12, "US$12.00" },
        { "JPY", "en_GB", 1234.5, "JP¥1,235" }, // halves away from zero (model/Money.h)
        { "GBP", "de_DE", 1234.5, "1.234,50\u00A0£" },
        { "EUR", "de_DE", 0, "0,00\u00A0€" },
        { "USD", "de_DE", 12, "12,00\u00A0$" },
        { "JPY", "de_DE", 1234.5, "1.235\u00A0¥" },
        { "", "en_GB", 1234.5, "1234.50" },
        { "EURO", "de_DE", 1234.5, "1234.50" },
        { "E1R", "en_GB", -3.456, "-3.46" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.locale);
        AppSettings s;
        s.currencyCode = QString::fromUtf8(c.code);
        // A three-letter code is formatted with the locale's symbol and separators. An empty code,
        // a four-letter code or a code with a digit gives a bare number with a point and two
        // decimals, whatever the locale.
        EXPECT_EQ(s.priceText(c.amount, QLocale(QString::fromUtf8(c.locale))), QString::fromUtf8(c.text));
    }
}

TEST(SettingsDerived, PriceTextDefaultsToTheUsersLocale)
{
    // The default locale is saved first and restored at the end, because setDefault changes it for
    // the whole process and so for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    AppSettings s;
    s.currencyCode = QStringLiteral("GBP");
    // With no locale passed, priceText formats in the default locale, German here.
    EXPECT_EQ(s.priceText(9.99), QStringLiteral("9,99\u00A0£"));
    QLocale::setDefault(saved);
}

namespace {

struct LengthCase
{
    LengthUnit unit;
    double inches;
    const char *number;
    const char *text;
};

// Centimetres and inches show one decimal and millimetres none, so 0.25 inches (6.35 mm) shows as
// 6 and 7.96 inches rounds to 8.0.
const LengthCase kLengthCases[] = {
    { LengthUnit::centimetres, 10, "25.4", "25.4 cm" },
    { LengthUnit::millimetres, 10, "254", "254 mm" },
    { LengthUnit::inches, 10, "10.0", "10.0 in" },
    { LengthUnit::millimetres, 0.25, "6", "6 mm" }, // 6.35 to no decimals
    { LengthUnit::inches, 0, "0.0", "0.0 in" },
    { LengthUnit::inches, 7.96, "8.0", "8.0 in" },
    { LengthUnit::centimetres, 1234.5, "3135.6", "3135.6 cm" },
};

// The unused pointer parameter lets this function be passed to withGermanLocale.
void checkLengths(void *)
{
    for (const auto &c : kLengthCases) {
        SCOPED_TRACE(c.text);
        AppSettings s;
        s.units = c.unit;
        EXPECT_EQ(s.lengthNumberText(c.inches), QString::fromUtf8(c.number));
        EXPECT_EQ(s.lengthText(c.inches), QString::fromUtf8(c.text));
    }
}

} // namespace

TEST(SettingsDerived, LengthTexts)
{
    checkLengths(nullptr);
}

TEST(SettingsDerived, LengthTextsIgnoreTheProcessLocale)
{
    // withGermanLocale returns false when the German locale cannot be set; otherwise the same
    // table must still come out with decimal points.
    if (!ksvtest::withGermanLocale(&checkLengths, nullptr))
        GTEST_SKIP() << "no German locale on this machine";
}

TEST(SettingsDerived, CurrentMusicURL)
{
    const QString folder = QStringLiteral("/home/p/.local/share/Kestova/music");
    const auto inFolder
        = [&](const char *name) { return QUrl::fromLocalFile(folder + QLatin1Char('/') + QString::fromUtf8(name)); };

    AppSettings s;
    // With no tracks and no musicPath there is nothing to play.
    EXPECT_FALSE(s.currentMusicURL(folder).has_value());

    s.musicPath = QStringLiteral("/Users/p/Music/Old Song.mp3");
    // Only the file name part of musicPath is kept, and it is joined to the given folder.
    EXPECT_EQ(s.currentMusicURL(folder), inFolder("Old Song.mp3"));

    s.musicTracks = { MusicTrack { QUuid::createUuid(), QStringLiteral("First.m4a"), 100 },
        MusicTrack { QUuid::createUuid(), QStringLiteral("Second.mp3"), 90 } };
    // Once any tracks exist, the first track wins over musicPath.
    EXPECT_EQ(s.currentMusicURL(folder), inFolder("First.m4a"));

    // Names that are not one plain file name lead nowhere.
    s.musicTracks[0].filename = QStringLiteral("../../globals.json");
    // A bad first track gives no URL at all; there is no fallback to the second track or to
    // musicPath.
    EXPECT_FALSE(s.currentMusicURL(folder).has_value());
    s.musicTracks[0].filename.clear();
    EXPECT_FALSE(s.currentMusicURL(folder).has_value());
    s.musicTracks.clear();
    // "/" has no file name part, so it leads nowhere either.
    s.musicPath = QStringLiteral("/");
    EXPECT_FALSE(s.currentMusicURL(folder).has_value());
    s.musicPath = QString();
    EXPECT_FALSE(s.currentMusicURL(folder).has_value());
}
