#pragma once

#include <QString>

#include <array>
#include <optional>

// The tabs of the settings pane, in the order the pane shows them.
enum class SettingsTab { products, rooms, pricing, display, account };

inline constexpr std::array<SettingsTab, 5> allSettingsTabs { SettingsTab::products, SettingsTab::rooms, SettingsTab::pricing,
    SettingsTab::display, SettingsTab::account };

namespace settingstab {

// The tab's title, also its identifying text: "Products", "Rooms", "Pricing",
// "Display & Presentation", "Account".
QString settingsTabTitle(SettingsTab tab);

// The tab whose title is exactly the text (letter case and spaces count);
// none for any other text.
std::optional<SettingsTab> settingsTabFromText(const QString &text);

} // namespace settingstab
