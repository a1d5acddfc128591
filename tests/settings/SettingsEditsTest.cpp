/*
 * Unit tests for the pure settings edits in settingsedits, and for the SettingsField accessors
 * that read and write one value inside AppSettings. They cover keeping at least one product
 * category enabled, custom category names and when they count as blank, list entries keyed by id,
 * mount keylines, length conversion between units, and tag keys taken from the first grapheme.
 * Each test builds a fresh AppSettings or entry, applies one edit, and compares the result field
 * by field.
 */
#include "settings/SettingsEdits.h"

#include "settings/SettingsField.h"

#include <gtest/gtest.h>

namespace {

// Turns Latin-1 literals into the QString vectors that enabledProductCategories holds.
std::vector<QString> texts(std::initializer_list<const char *> items)
{
    std::vector<QString> list;
    for (const char *item : items)
        list.push_back(QString::fromLatin1(item));
    return list;
}

} // namespace

// Categories are stored by their default names, and enabling one appends it at the end.
TEST(SettingsEdits, ProductsOnBuyKeepAtLeastOneCategory)
{
    const struct
    {
        std::vector<QString> before;
        ProductCategory category;
        bool on;
        std::vector<QString> after;
    } cases[] = {
        { texts({ "Framed", "Print", "Canvas", "Wall Art", "Album", "Digital" }), ProductCategory::album, false,
            texts({ "Framed", "Print", "Canvas", "Wall Art", "Digital" }) },
        { texts({ "Framed", "Print", "Canvas", "Wall Art", "Digital" }), ProductCategory::album, true,
            texts({ "Framed", "Print", "Canvas", "Wall Art", "Digital", "Album" }) },
        // The last one stays on.
        { texts({ "Print" }), ProductCategory::print, false, texts({ "Print" }) },
        { texts({ "Print", "Canvas" }), ProductCategory::framed, false, texts({ "Print", "Canvas" }) },
        { texts({}), ProductCategory::canvas, true, texts({ "Canvas" }) },
        { texts({}), ProductCategory::canvas, false, texts({}) },
        { texts({ "Print" }), ProductCategory::print, true, texts({ "Print" }) },
        // Every copy goes.
        { texts({ "Print", "Canvas", "Print" }), ProductCategory::print, false, texts({ "Canvas" }) },
    };
    for (const auto &c : cases) {
        AppSettings settings;
        settings.enabledProductCategories = c.before;
        settingsedits::setCategoryEnabled(settings, c.category, c.on);
        EXPECT_EQ(settings.enabledProductCategories, c.after);
    }
}

TEST(SettingsEdits, CategoryNamesAreStoredAsTypedAndBlankRemovesThem)
{
    AppSettings settings;
    // A custom name is kept under the category's default name as its key, here "Framed".
    settingsedits::setCategoryName(settings, ProductCategory::framed, QStringLiteral("Frames"));
    EXPECT_EQ(settings.productCategoryNames.at(QStringLiteral("Framed")), "Frames");
    EXPECT_EQ(settings.categoryDisplayName(ProductCategory::framed), "Frames");
    // A name of only spaces and tabs counts as blank: it removes the entry, and the display name
    // falls back to the default.
    settingsedits::setCategoryName(settings, ProductCategory::framed, QStringLiteral("  \t "));
    EXPECT_FALSE(settings.productCategoryNames.contains(QStringLiteral("Framed")));
    EXPECT_EQ(settingsedits::categoryName(settings, ProductCategory::framed), "");
    EXPECT_EQ(settings.categoryDisplayName(ProductCategory::framed), "Framed");

    // A name that is not blank is stored untrimmed.
    settingsedits::setCategoryName(settings, ProductCategory::print, QStringLiteral(" Prints "));
    EXPECT_EQ(settingsedits::categoryName(settings, ProductCategory::print), " Prints ");
    // A line break is not a blank.
    settingsedits::setCategoryName(settings, ProductCategory::canvas, QStringLiteral("\n"));
    EXPECT_EQ(settingsedits::categoryName(settings, ProductCategory::canvas), "\n");
    // An empty QString is blank too. Art panel's key is "Wall Art".
    settingsedits::setCategoryName(settings, ProductCategory::artPanel, QString());
    EXPECT_FALSE(settings.productCategoryNames.contains(QStringLiteral("Wall Art")));
}

TEST(SettingsEdits, ListEditsAddDefaultsAndRemoveEveryEntryOfAnId)
{
    AppSettings settings;
    settings.printSizes.clear();
    // A new size preset is 10 by 8 inches, with a fresh id each time.
    settings.printSizes.push_back(settingsedits::newSizePreset());
    settings.printSizes.push_back(settingsedits::newSizePreset());
    EXPECT_EQ(settings.printSizes[0].widthInches, 10);
    EXPECT_EQ(settings.printSizes[0].heightInches, 8);
    EXPECT_NE(settings.printSizes[0].id, settings.printSizes[1].id);
    const QUuid kept = settings.printSizes[1].id;
    settingsedits::removeEntries(settings.printSizes, settings.printSizes[0].id);
    ASSERT_EQ(settings.printSizes.size(), 1u);
    EXPECT_EQ(settings.printSizes[0].id, kept);

    DigitalOption twin = settingsedits::newDigitalOption();
    // twin appears twice. Removing its id drops both copies and leaves only the fresh option,
    // whose defaults are checked next.
    settings.digitalOptions = { twin, settingsedits::newDigitalOption(), twin };
    settingsedits::removeEntries(settings.digitalOptions, twin.id);
    ASSERT_EQ(settings.digitalOptions.size(), 1u);
    EXPECT_EQ(settings.digitalOptions[0].name, "New digital");
    EXPECT_FALSE(settings.digitalOptions[0].perImage);
    EXPECT_EQ(settings.digitalOptions[0].price, 0);
    EXPECT_TRUE(settings.digitalOptions[0].enabled);

    const AlbumColour colour = settingsedits::newAlbumColour();
    EXPECT_EQ(colour.name, "New colour");
    EXPECT_EQ(colour.hex, "#888888");
    EXPECT_EQ(colour.material, "Cloud Leatherette");
    EXPECT_TRUE(colour.code.isEmpty());
    EXPECT_TRUE(colour.texture.isEmpty());
}

TEST(SettingsEdits, EntryFieldsWriteTheFirstEntryOfTheirIdOnly)
{
    AppSettings settings;
    // second copies first's id, so two entries share one id.
    MountColour first = settingsedits::newMountColour();
    MountColour second = first;
    second.name = QStringLiteral("second");
    settings.mountColours = { first, second };
    const SettingsField<QString> name = settingsfield::entryMember(&AppSettings::mountColours, first.id, &MountColour::name);
    EXPECT_EQ(name.get(settings), "New mount");
    // Writing touches only the first entry with the id.
    name.set(settings, QStringLiteral("Black"));
    EXPECT_EQ(settings.mountColours[0].name, "Black");
    EXPECT_EQ(settings.mountColours[1].name, "second");
    settings.mountColours.clear();
    // With no matching entry, get returns an empty string and set adds nothing.
    EXPECT_EQ(name.get(settings), "");
    name.set(settings, QStringLiteral("gone"));
    EXPECT_TRUE(settings.mountColours.empty());
}

TEST(SettingsEdits, MountKeylineToggle)
{
    MountColour mount = settingsedits::newMountColour();
    EXPECT_EQ(mount.fillHex, "#FFFFFF");
    EXPECT_FALSE(settingsedits::hasKeyline(mount));
    // Turning the keyline on stores #FFFFFF, and turning it off clears it, so toJson omits the
    // key.
    settingsedits::setKeyline(mount, true);
    EXPECT_EQ(mount.keylineHex, QStringLiteral("#FFFFFF"));
    settingsedits::setKeyline(mount, false);
    EXPECT_EQ(mount.keylineHex, std::nullopt);
    EXPECT_FALSE(mount.toJson().contains("keylineHex"));

    // Any colour counts as a keyline; switching off and on makes it white.
    mount.keylineHex = QStringLiteral("#000000");
    EXPECT_TRUE(settingsedits::hasKeyline(mount));
    settingsedits::setKeyline(mount, false);
    settingsedits::setKeyline(mount, true);
    EXPECT_EQ(mount.keylineHex, QStringLiteral("#FFFFFF"));
}

TEST(SettingsEdits, LengthsInEachUnit)
{
    // Each row converts 1.5 inches for display in one unit, then converts a typed value back to
    // inches.
    const struct
    {
        LengthUnit unit;
        double inches;
        double shown;
        double typed;
        double stored;
    } cases[] = {
        { LengthUnit::inches, 1.5, 1.5, 2, 2 },
        { LengthUnit::centimetres, 1.5, 3.81, 4, 4 / 2.54 },
        { LengthUnit::millimetres, 1.5, 38.1, 40, 40 / 25.4 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        EXPECT_DOUBLE_EQ(settingsedits::displayLength(c.inches, c.unit), c.shown);
        EXPECT_DOUBLE_EQ(settingsedits::inchesFromDisplay(c.typed, c.unit), c.stored);

        AppSettings settings;
        settings.units = c.unit;
        settings.screenWidthInches = c.inches;
        const SettingsField<double> shown
            = settingsfield::lengthField(settingsfield::settingsMember(&AppSettings::screenWidthInches));
        EXPECT_DOUBLE_EQ(shown.get(settings), c.shown);
        shown.set(settings, c.typed);
        EXPECT_DOUBLE_EQ(settings.screenWidthInches, c.stored);
    }
    // 24,5 typed in centimetres.
    AppSettings settings;
    settings.units = LengthUnit::centimetres;
    settingsfield::lengthField(settingsfield::settingsMember(&AppSettings::screenWidthInches)).set(settings, 24.5);
    // EXPECT_EQ, not EXPECT_DOUBLE_EQ: the stored inches must equal this literal exactly.
    EXPECT_EQ(settings.screenWidthInches, 9.645669291338583);
}

TEST(SettingsEdits, TagKeyIsTheFirstCharacterLowerCased)
{
    const struct
    {
        QString typed;
        QString key;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("Q"), QStringLiteral("q") },
        { QStringLiteral("word"), QStringLiteral("w") },
        { QStringLiteral("ab"), QStringLiteral("a") },
        { QStringLiteral("É1"), QStringLiteral("é") },
        // e and a combining acute accent are one character
        { QStringLiteral("E\u0301x"), QStringLiteral("e\u0301") },
        // a flag of two regional indicators, then a thumbs-up with a skin tone
        { QStringLiteral("\U0001F1EC\U0001F1E7z"), QStringLiteral("\U0001F1EC\U0001F1E7") },
        { QStringLiteral("\U0001F44D\U0001F3FDy"), QStringLiteral("\U0001F44D\U0001F3FD") },
        { QStringLiteral("1"), QStringLiteral("1") },
        { QStringLiteral(" x"), QStringLiteral(" ") },
    };
    // The key is the first grapheme cluster, lower-cased: empty text gives an empty key, and a
    // digit or a leading space is kept as is.
    for (const auto &c : cases)
        EXPECT_EQ(settingsedits::tagKeyFromText(c.typed), c.key) << c.typed.toStdString();
}

TEST(SettingsEdits, NewCollectionsAndTagsHaveTheirDefaultsAndFreshIDs)
{
    // New collections and tags get their default names and a fresh id on each call. A tag starts
    // with no key and no colour.
    const CollectionPreset first = settingsedits::newCollectionPreset();
    EXPECT_EQ(first.name, QStringLiteral("New collection"));
    EXPECT_EQ(first.price, 0.0);
    EXPECT_NE(first.id, settingsedits::newCollectionPreset().id);
    const TagDef tag = settingsedits::newTagDef();
    EXPECT_EQ(tag.name, QStringLiteral("New tag"));
    EXPECT_TRUE(tag.key.isEmpty());
    EXPECT_FALSE(tag.colorHex.has_value());
    EXPECT_NE(tag.id, settingsedits::newTagDef().id);
}
