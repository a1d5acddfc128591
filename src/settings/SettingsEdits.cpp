/*
 * Plain edits on settings values used by the settings pane. They toggle and rename product
 * categories, keyed by the category's enum text, and switch a mount's keyline on or off. They also
 * make the default new list entries, derive a tag key from typed text, and convert lengths between
 * inches and the display unit. Each function works only on the value passed in and touches no
 * store.
 */
#include "SettingsEdits.h"

#include <QStringView>
#include <QTextBoundaryFinder>

namespace {

QString categoryKey(ProductCategory category)
{
    // The same enum-text key is used in the enabled list and in the names map.
    return QString::fromLatin1(jsonkit::enumText(category));
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

namespace settingsedits {

void setCategoryEnabled(AppSettings &settings, ProductCategory category, bool enabled)
{
    std::vector<QString> &list = settings.enabledProductCategories;
    const QString key = categoryKey(category);
    if (enabled) {
        // Enabling a category that is already listed changes nothing, so no duplicate is added.
        if (std::find(list.begin(), list.end(), key) == list.end())
            list.push_back(key);
        return;
    }
    // With two or more entries the key is erased. A list holding only this category's key
    // therefore keeps it.
    if (list.size() >= 2)
        std::erase(list, key);
}

QString categoryName(const AppSettings &settings, ProductCategory category)
{
    const auto found = settings.productCategoryNames.find(categoryKey(category));
    return found == settings.productCategoryNames.end() ? QString() : found->second;
}

void setCategoryName(AppSettings &settings, ProductCategory category, const QString &text)
{
    // Only spaces and tabs count as blank here, so a name made of other whitespace, such as a
    // newline, still counts as non-empty.
    QStringView trimmed(text);
    while (!trimmed.isEmpty() && isBlank(trimmed.front()))
        trimmed = trimmed.mid(1);
    while (!trimmed.isEmpty() && isBlank(trimmed.back()))
        trimmed.chop(1);
    // The stored name is the untrimmed text, so leading and trailing blanks are kept.
    if (trimmed.isEmpty())
        settings.productCategoryNames.erase(categoryKey(category));
    else
        settings.productCategoryNames[categoryKey(category)] = text;
}

bool hasKeyline(const MountColour &mount)
{
    return mount.keylineHex.has_value();
}

void setKeyline(MountColour &mount, bool on)
{
    if (on)
        mount.keylineHex = QStringLiteral("#FFFFFF");
    else
        mount.keylineHex.reset();
}

SizePreset newSizePreset()
{
    SizePreset size;
    size.widthInches = 10;
    size.heightInches = 8;
    return size;
}

DigitalOption newDigitalOption()
{
    DigitalOption option;
    option.name = QStringLiteral("New digital");
    option.perImage = false;
    option.price = 0;
    option.enabled = true;
    return option;
}

AlbumColour newAlbumColour()
{
    AlbumColour colour;
    colour.name = QStringLiteral("New colour");
    colour.hex = QStringLiteral("#888888");
    colour.material = QStringLiteral("Cloud Leatherette");
    return colour;
}

MountColour newMountColour()
{
    MountColour mount;
    mount.name = QStringLiteral("New mount");
    mount.fillHex = QStringLiteral("#FFFFFF");
    return mount;
}

CollectionPreset newCollectionPreset()
{
    CollectionPreset preset;
    preset.name = QStringLiteral("New collection");
    preset.price = 0;
    return preset;
}

TagDef newTagDef()
{
    TagDef tag;
    tag.name = QStringLiteral("New tag");
    tag.key.clear();
    tag.colorHex.reset();
    return tag;
}

QString tagKeyFromText(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Starting from position 0, the next grapheme boundary ends the first user-perceived
    // character, so a base letter with a combining mark stays whole. A result of -1 means no
    // boundary was found, and the whole text is kept.
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : text.size()).toLower();
}

double displayLength(double inches, LengthUnit unit)
{
    // Multiplying here and dividing in inchesFromDisplay make the two functions inverses for the
    // same unit.
    return inches * lengthunit::lengthUnitFactor(unit);
}

double inchesFromDisplay(double shown, LengthUnit unit)
{
    return shown / lengthunit::lengthUnitFactor(unit);
}

} // namespace settingsedits
