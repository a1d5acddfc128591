/*
 * Table-driven unit tests of the plain text helpers behind the settings screen. They map tab and
 * section titles to and from enums, format numbers and values for labels, and parse what is typed
 * into inch fields and locale-aware number fields. Each case table pairs an input with the exact
 * expected output, and each row runs under SCOPED_TRACE so that a failing row names itself. No
 * widget or store is created; only AppSettings and MusicTrack values are built directly.
 */
#include "settings/SettingsText.h"

#include "settings/SettingsSection.h"
#include "settings/SettingsTab.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(SettingsTab, FromTextMatchesTitlesExactly)
{
    // Round trip: each tab's title maps back to the same tab.
    for (SettingsTab tab : allSettingsTabs)
        EXPECT_EQ(settingstab::settingsTabFromText(settingstab::settingsTabTitle(tab)), tab);
    EXPECT_EQ(settingstab::settingsTabFromText(QStringLiteral("Display & Presentation")), SettingsTab::display);
    // Matching is exact, so a different case, a shortened title, surrounding space or an empty
    // string all give no tab.
    for (const char *text : { "display & presentation", "display", "Display", "Products ", " Account", "" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(settingstab::settingsTabFromText(QString::fromUtf8(text)), std::nullopt);
    }
}

TEST(SettingsSection, TabsListTheirSectionsInOrderAndOnlyWelcomeSlidesHasAnAnchor)
{
    QStringList display;
    for (SettingsSection section : settingssection::settingsSections(SettingsTab::display))
        display << settingssection::settingsSectionTitle(section);
    EXPECT_EQ(display,
        (QStringList { "Measurements", "Slideshow", "Welcome slides", "Folios", "Review screen (Compare)", "Music",
            "Tags (Choose)", "Import", "Library" }));
    QStringList products;
    for (SettingsSection section : settingssection::settingsSections(SettingsTab::products))
        products << settingssection::settingsSectionTitle(section);
    EXPECT_EQ(products,
        (QStringList { "Products on Buy", "Frames", "Mount colours", "Digital options (Buy)", "Album (Buy)", "Print sizes",
            "Canvas / Block sizes" }));
    // Counts the sections with a non-empty anchor across every tab; the same loop checks that each
    // listed section reports the tab that lists it.
    int anchors = 0;
    for (SettingsTab tab : allSettingsTabs) {
        for (SettingsSection section : settingssection::settingsSections(tab)) {
            EXPECT_EQ(settingssection::settingsSectionTab(section), tab);
            if (!settingssection::settingsSectionAnchor(section).isEmpty()) {
                ++anchors;
                EXPECT_EQ(section, SettingsSection::welcomeSlides);
                EXPECT_EQ(settingssection::settingsSectionAnchor(section), "introSlides");
            }
        }
    }
    EXPECT_EQ(anchors, 1);
}

TEST(SettingsText, NumberText)
{
    // numberText prints the shortest text that reads back to the same double, with no trailing .0
    // on whole values and no sign on negative zero. Unrounded binary products are printed as they
    // are, for example 24 × 25.4 as 609.5999999999999.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        { 24.0, "24" },
        { 24.5, "24.5" },
        { -0.0, "0" },
        { -3, "-3" },
        { 24 * 25.4, "609.5999999999999" },
        { 24 * 2.54, "60.96" },
        { 24.5 / 2.54 * 2.54, "24.500000000000004" },
        { 1e18, "1000000000000000000" },
        { 1e19, "1e+19" }, // beyond a 64-bit integer: shortest double text
        { std::numeric_limits<double>::quiet_NaN(), "nan" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingstext::numberText(c.value), QString::fromLatin1(c.text));
    }
}

TEST(SettingsText, InchesFieldCommit)
{
    // parseInchesFieldText accepts a comma or a point as the decimal mark, a leading sign and an
    // exponent. It refuses surrounding space, a unit suffix, more than one separator, a hex prefix
    // and non-finite input, and also 1e999, which is out of range for a double.
    const struct
    {
        const char *typed;
        std::optional<double> read;
    } cases[] = {
        { "24", 24.0 },
        { "24,5", 24.5 },
        { "24.5", 24.5 },
        { "-3", -3.0 },
        { "+2", 2.0 },
        { "1e2", 100.0 },
        { "0", 0.0 },
        { ".5", 0.5 },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { " 24", std::nullopt },
        { "24 ", std::nullopt },
        { "24 cm", std::nullopt },
        { "24cm", std::nullopt },
        { "1,2,3", std::nullopt },
        { "+-2", std::nullopt },
        { "0x10", std::nullopt },
        { "inf", std::nullopt },
        { "-infinity", std::nullopt },
        { "nan", std::nullopt },
        { "1e999", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(settingstext::parseInchesFieldText(QString::fromUtf8(c.typed)), c.read);
    }
}

TEST(SettingsText, LocaleFieldsReadTheLocaleAndRefuseNonFiniteValues)
{
    // With the German locale the comma is the decimal mark both when reading and when writing.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(settingstext::parseLocaleFieldText(QStringLiteral("24,5"), german), 24.5);
    EXPECT_EQ(settingstext::localeFieldText(24.5, german), "24,5");
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(settingstext::parseLocaleFieldText(QStringLiteral("12.75"), english), 12.75);
    EXPECT_EQ(settingstext::localeFieldText(25.4, english), "25.4");
    EXPECT_EQ(settingstext::localeFieldText(20.32, english), "20.32");
    // Unlike numberText, localeFieldText drops binary noise: 4 / 2.54 * 2.54 shows as 4, 1.5 *
    // 25.4 shows as 38.1, and -1e-9 shows as 0 with no sign.
    EXPECT_EQ(settingstext::localeFieldText(4 / 2.54 * 2.54, english), "4");
    EXPECT_EQ(settingstext::localeFieldText(1.5 * 25.4, english), "38.1");
    EXPECT_EQ(settingstext::localeFieldText(-1e-9, english), "0");
    for (const char *refused : { "abc", "", "inf", "nan", "1e999" }) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(settingstext::parseLocaleFieldText(QString::fromUtf8(refused), english), std::nullopt);
    }
}

TEST(SettingsText, TaxLabel)
{
    // An empty label falls back to VAT, but a single space is kept as it is: only an empty label
    // brings in the default, not a blank one.
    AppSettings settings;
    settings.vatLabel.clear();
    EXPECT_EQ(settingstext::taxLabel(settings), "VAT");
    settings.vatLabel = QStringLiteral("GST");
    EXPECT_EQ(settingstext::taxLabel(settings), "GST");
    settings.vatLabel = QStringLiteral(" ");
    EXPECT_EQ(settingstext::taxLabel(settings), " ");
}

TEST(SettingsText, ValueTexts)
{
    EXPECT_EQ(settingstext::secondsText(0.8), "0.8 s");
    EXPECT_EQ(settingstext::autosaveText(0), "Off");
    EXPECT_EQ(settingstext::autosaveText(0.5), "0.5 min");
    // slideSecondsText keeps one decimal and puts no space before the s, unlike secondsText.
    EXPECT_EQ(settingstext::slideSecondsText(6), "6.0s");
    EXPECT_EQ(settingstext::volumeText(0.7), "70%");
    // 0.29 gives 28%, not 29%: the percentage is cut down rather than rounded, and 0.29 * 100 in
    // binary lies just below 29.
    EXPECT_EQ(settingstext::volumeText(0.29), "28%");
    EXPECT_EQ(settingstext::volumeText(1), "100%");
    EXPECT_EQ(settingstext::frameCountText(0), "0 frames");
    EXPECT_EQ(settingstext::frameCountText(1), "1 frame");
    EXPECT_EQ(settingstext::frameCountText(12), "12 frames");
    EXPECT_EQ(settingstext::unitText(LengthUnit::centimetres), "cm");

    // 185 + 200 + 215.4 = 600.4 seconds shows as 10:00, so the fraction is dropped. Below, 30 + 35
    // = 65 seconds shows as 1:05, with the seconds padded to two digits.
    MusicTrack a, b, c;
    a.duration = 185;
    b.duration = 200;
    c.duration = 215.4;
    EXPECT_EQ(settingstext::musicTotalText({ a, b, c }), "3 songs · 10:00 total");
    a.duration = 30;
    b.duration = 35;
    EXPECT_EQ(settingstext::musicTotalText({ a, b }), "2 songs · 1:05 total");
}
