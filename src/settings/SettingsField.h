#pragma once

#include "SettingsEdits.h"

#include "model/AppSettings.h"

#include <QUuid>

#include <functional>
#include <vector>

// One value inside the studio settings, read from and written into a
// settings value: what a settings control is bound to.
template <typename T> struct SettingsField
{
    std::function<T(const AppSettings &)> get;
    std::function<void(AppSettings &, const T &)> set;
};

namespace settingsfield {

// A field of the settings record.
template <typename T> SettingsField<T> settingsMember(T AppSettings::*member)
{
    return { [member](const AppSettings &settings) { return settings.*member; },
        [member](AppSettings &settings, const T &value) { settings.*member = value; } };
}

// A field of the list entry with that id: reads the default value once the
// entry is gone, and writes the first entry with the id only.
template <typename Entry, typename T>
SettingsField<T> entryMember(std::vector<Entry> AppSettings::*list, const QUuid &id, T Entry::*member)
{
    return { [list, id, member](const AppSettings &settings) {
                const Entry *entry = settingsedits::findEntry(settings.*list, id);
                return entry ? entry->*member : T {};
            },
        [list, id, member](AppSettings &settings, const T &value) {
            if (Entry *entry = settingsedits::findEntry(settings.*list, id))
                entry->*member = value;
        } };
}

// An inch value shown and typed in the settings' display unit; the unit is
// looked up at every read and write, so a change of unit shows at once.
inline SettingsField<double> lengthField(SettingsField<double> inches)
{
    return { [inches](const AppSettings &settings) { return settingsedits::displayLength(inches.get(settings), settings.units); },
        [inches](AppSettings &settings, const double &shown) {
            inches.set(settings, settingsedits::inchesFromDisplay(shown, settings.units));
        } };
}

} // namespace settingsfield
