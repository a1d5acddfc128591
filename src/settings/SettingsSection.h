#pragma once

#include "SettingsTab.h"

#include <QString>

#include <vector>

// The sections of the settings pane, in the order the pane lists them.
enum class SettingsSection {
    products,
    frames,
    mounts,
    digital,
    album,
    printSizes,
    canvasSizes,
    rooms,
    pricing,
    collections,
    orderPDF,
    units,
    slideshow,
    welcomeSlides,
    folios,
    compare,
    music,
    tags,
    import,
    library,
    account,
    sync,
    feedback,
};

// The anchor of the Welcome slides section, the only section that has one.
inline const QString introSlidesAnchor = QStringLiteral("introSlides");

namespace settingssection {

// The section's header title, exactly as shown.
QString settingsSectionTitle(SettingsSection section);
SettingsTab settingsSectionTab(SettingsSection section);
// The id the pane can be scrolled to; empty for a section without one.
QString settingsSectionAnchor(SettingsSection section);

// The sections of a tab, in order.
std::vector<SettingsSection> settingsSections(SettingsTab tab);

} // namespace settingssection
