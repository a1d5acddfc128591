#pragma once

#include "model/AppSettings.h"
#include "model/LengthUnit.h"
#include "model/ProductCategory.h"

#include <QString>
#include <QUuid>

#include <algorithm>
#include <vector>

// The edits the settings pane makes to the studio settings, as plain
// functions on a settings value.

namespace settingsedits {

// Switches a category on (appended when missing) or off. The last enabled
// category stays on: with one entry or none, switching off removes nothing.
void setCategoryEnabled(AppSettings &settings, ProductCategory category, bool enabled);

// The category's custom name as typed, or empty when there is none.
QString categoryName(const AppSettings &settings, ProductCategory category);
// Stores the text as typed; a text that is empty once blanks and tabs are
// trimmed removes the custom name, so the default name shows again.
void setCategoryName(AppSettings &settings, ProductCategory category, const QString &text);

// A mount colour has a keyline exactly when keylineHex is present; switching
// it on makes it white, switching it off removes it.
bool hasKeyline(const MountColour &mount);
void setKeyline(MountColour &mount, bool on);

// The new entries the add buttons append.
SizePreset newSizePreset(); // 10 × 8 inches
DigitalOption newDigitalOption(); // "New digital", one line, price 0, on
AlbumColour newAlbumColour(); // "New colour", #888888, Cloud Leatherette
MountColour newMountColour(); // "New mount", white, no keyline
CollectionPreset newCollectionPreset(); // "New collection", price 0
TagDef newTagDef(); // "New tag", no key, no colour

// A tag's shortcut from the text typed into its key field: the first
// user-perceived character, lower-cased; empty for an empty text.
QString tagKeyFromText(const QString &text);

// A length in inches shown in the unit, and a typed length in the unit stored in inches.
double displayLength(double inches, LengthUnit unit);
double inchesFromDisplay(double shown, LengthUnit unit);

// Removes every entry with that id.
template <typename Entry> void removeEntries(std::vector<Entry> &list, const QUuid &id)
{
    std::erase_if(list, [&id](const Entry &entry) { return entry.id == id; });
}

// The first entry with that id, or null.
template <typename Entry> Entry *findEntry(std::vector<Entry> &list, const QUuid &id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&id](const Entry &entry) { return entry.id == id; });
    return found == list.end() ? nullptr : &*found;
}

template <typename Entry> const Entry *findEntry(const std::vector<Entry> &list, const QUuid &id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&id](const Entry &entry) { return entry.id == id; });
    return found == list.end() ? nullptr : &*found;
}

// The ids of a list, in order: a list of rows is rebuilt when these change.
template <typename Entry> std::vector<QUuid> entryIDs(const std::vector<Entry> &list)
{
    std::vector<QUuid> ids;
    ids.reserve(list.size());
    for (const Entry &entry : list)
        ids.push_back(entry.id);
    return ids;
}

} // namespace settingsedits
