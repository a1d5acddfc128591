#pragma once

#include <QString>

#include <array>
#include <optional>

// The two tabs of the Make section, in the order of their buttons.
enum class MakeTab { files, slideshow };

inline constexpr std::array<MakeTab, 2> allMakeTabs { MakeTab::files, MakeTab::slideshow };

namespace maketab {

// The button text: "Export files", "Export slideshow".
QString makeTabText(MakeTab tab);
// The symbol of the button and the header tile.
QString makeTabSymbol(MakeTab tab);
// The header's line under the title.
QString makeTabDescription(MakeTab tab);
// The tab of a button text; none for any other text.
std::optional<MakeTab> makeTabFromText(const QString &text);

} // namespace maketab
