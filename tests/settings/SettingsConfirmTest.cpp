/*
 * Checks that settingsconfirm::confirm shows a Continue/Cancel alert with the given title and
 * text, and is true only when the first button is chosen.
 */
#include "settings/SettingsConfirm.h"

#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

TEST(SettingsConfirm, OnlyContinueConfirms)
{
    const struct
    {
        int answer;
        bool confirmed;
    } cases[] = { { 0, true }, { 1, false }, { -1, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        FakeDialogs dialogs;
        dialogs.alertAnswers = { c.answer };
        EXPECT_EQ(settingsconfirm::confirm(dialogs, QStringLiteral("Upload?"), QStringLiteral("Replaces the studio's settings.")),
            c.confirmed);
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].title, "Upload?");
        EXPECT_EQ(dialogs.alerts[0].informativeText, "Replaces the studio's settings.");
        EXPECT_EQ(dialogs.alerts[0].buttons, (QStringList { "Continue", "Cancel" }));
    }
}
