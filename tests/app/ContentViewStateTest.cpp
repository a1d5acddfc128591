/*
 * Checks ContentViewState's navigation: the section it starts on, how settings requests choose a
 * tab and an anchor, the return to the section shown before settings, and that changed is emitted
 * only on a real change. Also checks that AppSection reads back exactly its own labels.
 * settingsIdentity is asserted as "<tab label>|<anchor>", with nothing after the bar when there is
 * no anchor.
 */
#include "app/ContentViewState.h"

#include "app/AppSection.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ContentViewState, StartsOnShowWithTheProductsTabRemembered)
{
    ContentViewState state;
    EXPECT_EQ(state.selection(), AppSection::show);
    EXPECT_EQ(state.sidebarSelection(), AppSection::show);
    EXPECT_FALSE(state.showingSettings());
    EXPECT_EQ(state.settingsTab(), SettingsTab::products);
    EXPECT_EQ(state.settingsIdentity(), "Products|");
    EXPECT_FALSE(state.settingsButtonHighlighted());
    EXPECT_FALSE(state.accountButtonHighlighted());
}

TEST(ContentViewState, SettingsRequestsChooseTabAndAnchor)
{
    ContentViewState state;
    state.chooseSection(AppSection::buy);

    state.openSettings(SettingsTab::account);
    EXPECT_TRUE(state.showingSettings());
    // While settings show, the sidebar selects nothing. The account tab lights the account button
    // and not the settings button.
    EXPECT_EQ(state.sidebarSelection(), std::nullopt);
    EXPECT_TRUE(state.accountButtonHighlighted());
    EXPECT_FALSE(state.settingsButtonHighlighted());

    // The Show section's request: a tab and an anchor.
    state.handleOpenSettings(SettingsTab::display, QStringLiteral("introSlides"));
    EXPECT_EQ(state.settingsIdentity(), "Display & Presentation|introSlides");
    EXPECT_TRUE(state.settingsButtonHighlighted());

    // The menu's request: no tab keeps the last one, the anchor goes.
    state.handleOpenSettings(std::nullopt, std::nullopt);
    // A missing tab keeps "Display & Presentation", and the missing anchor empties the part after
    // the bar.
    EXPECT_EQ(state.settingsIdentity(), "Display & Presentation|");

    // The settings button always opens on products.
    state.openSettings(SettingsTab::products);
    EXPECT_EQ(state.settingsIdentity(), "Products|");

    // Closing the pane returns to the section shown before.
    state.chooseSection(std::nullopt);
    EXPECT_TRUE(state.showingSettings());
    state.chooseSection(AppSection::buy);
    EXPECT_FALSE(state.showingSettings());
    EXPECT_EQ(state.sidebarSelection(), AppSection::buy);
    EXPECT_EQ(state.settingsTab(), SettingsTab::products);
}

TEST(ContentViewState, TellsChangesOnlyWhenSomethingChanged)
{
    ContentViewState state;
    QSignalSpy changed(&state, &ContentViewState::changed);
    // show is already the starting section, and no section changes nothing outside settings, so
    // neither call emits. Of the two identical openSettings calls only the first changes state, so
    // the count is 1.
    state.chooseSection(AppSection::show);
    state.chooseSection(std::nullopt);
    EXPECT_EQ(changed.count(), 0);
    state.openSettings(SettingsTab::products);
    state.openSettings(SettingsTab::products);
    EXPECT_EQ(changed.count(), 1);
}

TEST(AppSection, ReadsExactlyItsFourTexts)
{
    for (AppSection section : allAppSections)
        EXPECT_EQ(appsection::appSectionFromText(appsection::appSectionLabel(section)), section);
    // Lowercase, a trailing space and the empty text are each refused, so matching is exact.
    EXPECT_EQ(appsection::appSectionFromText("show"), std::nullopt);
    EXPECT_EQ(appsection::appSectionFromText("Show "), std::nullopt);
    EXPECT_EQ(appsection::appSectionFromText(""), std::nullopt);
}
