#pragma once

#include <QString>

#include <array>
#include <optional>

// The sections of the sidebar, in the order it lists them.
enum class AppSection { show, choose, buy, make };

inline constexpr std::array<AppSection, 4> allAppSections { AppSection::show, AppSection::choose, AppSection::buy,
    AppSection::make };

namespace appsection {

// "Show", "Choose", "Buy", "Make": the row's label and the section's identity.
QString appSectionLabel(AppSection section);
// The named symbol of the section's row.
QString appSectionSymbol(AppSection section);
// The section whose label is exactly text (case-sensitive).
std::optional<AppSection> appSectionFromText(const QString &text);

} // namespace appsection
