/*
 * Gives each settings tab its display title, and maps a title back to its tab by trying every tab
 * in turn, so the two functions agree as long as the titles differ.
 */
#include "SettingsTab.h"

namespace settingstab {

QString settingsTabTitle(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::products:
        return QStringLiteral("Products");
    case SettingsTab::rooms:
        return QStringLiteral("Rooms");
    case SettingsTab::pricing:
        return QStringLiteral("Pricing");
    case SettingsTab::display:
        return QStringLiteral("Display & Presentation");
    case SettingsTab::account:
        return QStringLiteral("Account");
    }
    // Reached only for a value outside the five enumerators, which gets an empty title.
    return {};
}

// Compares whole titles, so "Display & Presentation" gives display, while "display" gives none.
std::optional<SettingsTab> settingsTabFromText(const QString &text)
{
    for (SettingsTab tab : allSettingsTabs) {
        if (settingsTabTitle(tab) == text)
            return tab;
    }
    return std::nullopt;
}

} // namespace settingstab
