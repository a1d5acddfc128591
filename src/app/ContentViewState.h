#pragma once

#include "AppSection.h"

#include "settings/SettingsTab.h"

#include <QObject>
#include <QString>

#include <optional>

// What the main window's detail pane shows: the selected section, or the
// settings pane on a tab, scrolled to an anchor. The section survives the
// settings pane, so closing the pane returns to it.
class ContentViewState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    AppSection selection() const { return m_selection; }
    bool showingSettings() const { return m_showingSettings; }
    SettingsTab settingsTab() const { return m_settingsTab; }
    const std::optional<QString> &settingsScroll() const { return m_settingsScroll; }

    // The sidebar's selected row: none while the settings pane is shown.
    std::optional<AppSection> sidebarSelection() const;
    // Choosing a row shows that section and closes the settings pane;
    // choosing nothing changes nothing.
    void chooseSection(std::optional<AppSection> section);

    // The settings and account buttons: that tab, no anchor.
    void openSettings(SettingsTab tab);
    // The open-settings request: the given tab, or the last one when none.
    void handleOpenSettings(std::optional<SettingsTab> tab, const std::optional<QString> &scroll);

    // The settings pane's identity: the tab's title, "|", the anchor (empty
    // when none). The pane is built anew only when it changes.
    QString settingsIdentity() const;

    bool settingsButtonHighlighted() const { return m_showingSettings && m_settingsTab != SettingsTab::account; }
    bool accountButtonHighlighted() const { return m_showingSettings && m_settingsTab == SettingsTab::account; }

signals:
    void changed();

private:
    void apply(AppSection selection, bool showingSettings, SettingsTab tab, std::optional<QString> scroll);

    AppSection m_selection = AppSection::show;
    bool m_showingSettings = false;
    SettingsTab m_settingsTab = SettingsTab::products;
    std::optional<QString> m_settingsScroll;
};
