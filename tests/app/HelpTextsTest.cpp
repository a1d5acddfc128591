/*
 * Checks the text helpers behind the sidebar's account and sync buttons, and the rule that picks
 * the standby screen, each against a table of cases.
 */
#include "app/HelpTexts.h"

#include "app/StandbyRule.h"

#include <gtest/gtest.h>

TEST(HelpTexts, AccountNamesTheSignedInAddress)
{
    EXPECT_EQ(helptexts::accountHelpText(std::nullopt), "Account");
    EXPECT_EQ(helptexts::accountHelpText(QStringLiteral("anna@studio.example")), "Account — anna@studio.example");
}

TEST(HelpTexts, SyncTellsTheStatus)
{
    // A fixed time and a UK English locale keep the expected "14:05" stable; the seconds are not
    // shown.
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5, 31));
    const struct
    {
        SyncStatus status;
        const char *text;
    } cases[] = {
        { { SyncStatus::Kind::synced, when, {} }, "Synced 14:05 — click to sync now" },
        { { SyncStatus::Kind::error, {}, QStringLiteral("HTTP 500: down") }, "Sync failed: HTTP 500: down — click to retry" },
        { { SyncStatus::Kind::idle, {}, {} }, "Sync now" },
        { { SyncStatus::Kind::syncing, {}, {} }, "Syncing…" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            helptexts::syncHelpText(c.status, QLocale(QLocale::English, QLocale::UnitedKingdom)), QString::fromUtf8(c.text));
    }
}

TEST(StandbyRule, UpOnlyWhileSignedInOnACustomerDisplayThatIsNotThePhotographers)
{
    const struct
    {
        bool signedIn;
        std::optional<quint32> presentation;
        std::optional<quint32> main;
        // A screen is expected only when signed in with a presentation screen that differs from
        // the main one; an unknown main screen counts as different.
        std::optional<quint32> expected;
    } cases[] = {
        { true, 2, 1, 2 }, { false, 2, 1, std::nullopt },
        { true, 1, 1, std::nullopt }, // one screen: the customer screen is the photographer's
        { true, std::nullopt, 1, std::nullopt }, // no screen at all
        { true, 2, std::nullopt, 2 }, // no known photographer's screen
    };
    for (const auto &c : cases) {
        // Empty screen IDs are traced as 0.
        SCOPED_TRACE(testing::Message() << c.signedIn << " " << c.presentation.value_or(0) << " " << c.main.value_or(0));
        EXPECT_EQ(standbyrule::standbyScreen(c.signedIn, c.presentation, c.main), c.expected);
    }
}
