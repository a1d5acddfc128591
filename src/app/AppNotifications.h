#pragma once

#include "settings/SettingsSection.h"
#include "settings/SettingsTab.h"

#include <QObject>
#include <QString>

#include <optional>

// The program's own requests between parts that do not know each other: the
// menu and the welcome guide ask the Show section to import, the menu, the
// welcome guide and the Show section ask the main window to open the settings,
// the settings ask it to reopen the welcome guide. One instance per run,
// handed to everyone who posts or observes.
class AppNotifications : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The anchor of the welcome-slides section of the display tab.
    static inline const QString &introSlidesAnchor = ::introSlidesAnchor;

    void postImportImages() { emit importImagesRequested(); }
    // No tab: the pane opens on the tab it showed last. scroll: a section
    // anchor to scroll to.
    void postOpenSettings(std::optional<SettingsTab> tab = std::nullopt, std::optional<QString> scroll = std::nullopt)
    {
        emit openSettingsRequested(tab, scroll);
    }
    void postShowWelcome() { emit showWelcomeRequested(); }

signals:
    void importImagesRequested();
    void openSettingsRequested(std::optional<SettingsTab> tab, std::optional<QString> scroll);
    void showWelcomeRequested();
};
