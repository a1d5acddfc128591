/*
 * Holds the detail pane's state and sends every change through apply, which emits changed only
 * when at least one field differs from before.
 */
#include "ContentViewState.h"

std::optional<AppSection> ContentViewState::sidebarSelection() const
{
    if (m_showingSettings)
        return std::nullopt;
    return m_selection;
}

void ContentViewState::chooseSection(std::optional<AppSection> section)
{
    if (!section)
        return;
    // The settings tab and anchor are kept, so the settings pane can later reopen on the last tab.
    apply(*section, false, m_settingsTab, m_settingsScroll);
}

void ContentViewState::openSettings(SettingsTab tab)
{
    apply(m_selection, true, tab, std::nullopt);
}

void ContentViewState::handleOpenSettings(std::optional<SettingsTab> tab, const std::optional<QString> &scroll)
{
    // The scroll is taken as given, so a request without an anchor drops the one kept before.
    apply(m_selection, true, tab.value_or(m_settingsTab), scroll);
}

QString ContentViewState::settingsIdentity() const
{
    // With no anchor the identity ends in a bare "|", so the same tab without an anchor always
    // gives the same key.
    return settingstab::settingsTabTitle(m_settingsTab) + QLatin1Char('|') + m_settingsScroll.value_or(QString());
}

void ContentViewState::apply(AppSection selection, bool showingSettings, SettingsTab tab, std::optional<QString> scroll)
{
    if (selection == m_selection && showingSettings == m_showingSettings && tab == m_settingsTab && scroll == m_settingsScroll)
        return;
    m_selection = selection;
    m_showingSettings = showingSettings;
    m_settingsTab = tab;
    m_settingsScroll = std::move(scroll);
    emit changed();
}
