/*
 * Tests the Folio menu commands against a fake session and fake dialogs. Each test queues answers
 * on the dialogs, runs a command, then checks the recorded panel and alert requests and the
 * session's recorded call strings. The release check is passed in as a callable: the fixture only
 * counts calls to it, while the last test builds its own commands whose callable answers at once
 * with a chosen outcome. Requests for importing and settings are checked through signal spies on
 * the notifications object.
 */
#include "app/FolioCommands.h"

#include "FakeFolioSession.h"

#include "app/AppNotifications.h"
#include "cloud/VersionInfo.h"
#include "support/FakeDialogs.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The path every queued panel answer returns; the session records calls as "open <path>" or "save
// <path>" with it.
const QString kChosen = QStringLiteral("/tmp/client/Smith.qfo");

class FolioCommandsTest : public ::testing::Test
{
protected:
    FakeFolioSession m_session;
    FakeDialogs m_dialogs;
    AppNotifications m_notifications;
    int m_updateChecks = 0;
    // Declared after the members it refers to, so they are built first; the callable never calls
    // its answer, so no check here ends in an alert.
    FolioCommands m_commands { m_session, m_dialogs, m_notifications,
        [this](const std::function<void(UpdateChecker::Outcome)> &) { ++m_updateChecks; } };
};

} // namespace

TEST_F(FolioCommandsTest, NewFolioAsksFirstAndOnlyTheFirstButtonClears)
{
    struct Case
    {
        std::optional<int> answer; // none: the alert is closed without a choice
        bool clears;
    };
    // Button 0 is "New Folio" and 1 is "Cancel", as the buttons checked below show; only 0 clears
    // the session.
    const Case cases[] = { { 0, true }, { 1, false }, { std::nullopt, false } };
    for (const Case &c : cases) {
        // The case with no answer is traced as -1.
        SCOPED_TRACE(c.answer.value_or(-1));
        // The fixture is shared by all three cases, so the recorders are emptied on each pass.
        m_session.calls.clear();
        m_dialogs.alerts.clear();
        if (c.answer)
            m_dialogs.alertAnswers.push_back(*c.answer);
        m_commands.confirmNewFolio();
        ASSERT_EQ(m_dialogs.alerts.size(), 1u);
        const AlertRequest &alert = m_dialogs.alerts.front();
        EXPECT_EQ(alert.title, "Start a new Folio?");
        EXPECT_EQ(alert.informativeText,
            "Clears the current photos and cart. Your frame library and settings are kept. "
            "Save first if you want to keep this work.");
        EXPECT_EQ(alert.buttons, (QStringList { "New Folio", "Cancel" }));
        EXPECT_EQ(m_session.calls, c.clears ? QStringList { "new" } : QStringList {});
    }
}

TEST_F(FolioCommandsTest, OpenReplacesTheSessionWithoutAsking)
{
    // One queued answer holding a single path, matching a panel that allows no multiple selection.
    m_dialogs.openAnswers.push_back({ kChosen });
    m_commands.openFolio();

    ASSERT_EQ(m_dialogs.openRequests.size(), 1u);
    const OpenPanelRequest &panel = m_dialogs.openRequests.front();
    EXPECT_EQ(panel.message, "Open a Kestova Folio (.qfo)");
    EXPECT_FALSE(panel.multipleSelection);
    EXPECT_FALSE(panel.chooseFolders);
    EXPECT_EQ(panel.nameFilters, (QStringList { "Kestova Folio (*.qfo)" }));
    // Opening records its call with no confirming alert first, unlike a new Folio.
    EXPECT_EQ(m_session.calls, (QStringList { "open " + kChosen }));
    EXPECT_TRUE(m_dialogs.alerts.empty());
}

TEST_F(FolioCommandsTest, OpenThatFailsSaysSo)
{
    const struct
    {
        FolioOpening result;
        const char *text;
    } cases[] {
        { FolioOpening::unreadable, "That file could not be opened as a Folio." },
        { FolioOpening::stillBeingSaved, "That Folio is still being saved. Try again in a moment." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        m_dialogs.alerts.clear();
        // Set before the panel answers, so the fake session reports this failure for the chosen
        // path.
        m_session.openResult = c.result;
        m_dialogs.openAnswers.push_back({ kChosen });
        m_commands.openFolio();
        ASSERT_EQ(m_dialogs.alerts.size(), 1u);
        EXPECT_EQ(m_dialogs.alerts.front().title, "Folio");
        EXPECT_EQ(m_dialogs.alerts.front().informativeText, c.text);
        // Failure alerts carry no buttons of their own.
        EXPECT_TRUE(m_dialogs.alerts.front().buttons.isEmpty());
    }
}

TEST_F(FolioCommandsTest, CancelledPanelsChangeNothing)
{
    // No current Folio and no queued answers: each panel comes back cancelled, so open shows one
    // panel, save as and save show two save panels between them, and nothing reaches the session.
    m_session.current = QUrl();
    m_commands.openFolio();
    m_commands.saveFolioAs();
    m_commands.saveFolio();
    EXPECT_EQ(m_dialogs.openRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests.size(), 2u);
    EXPECT_TRUE(m_session.calls.isEmpty());
    EXPECT_TRUE(m_session.current.isEmpty());
    EXPECT_TRUE(m_dialogs.alerts.empty());
}

TEST_F(FolioCommandsTest, SaveWithoutAFolioIsSaveAsWithTheUntitledName)
{
    m_dialogs.saveAnswers.push_back(kChosen);
    m_commands.saveFolio();

    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    const SavePanelRequest &panel = m_dialogs.saveRequests.front();
    // The shown request must equal the static one, so every caller building this panel gets the
    // same fields.
    EXPECT_EQ(panel, FolioCommands::savePanelRequest());
    EXPECT_EQ(panel.proposedName, "Untitled.qfo");
    EXPECT_EQ(panel.message, "Save this Folio (images, frames, cart and settings)");
    EXPECT_EQ(panel.defaultSuffix, "qfo");
    EXPECT_EQ(m_session.calls, (QStringList { "save " + kChosen }));

    // Now there is a Folio: no panel, straight to its file.
    m_commands.saveFolio();
    // Still one panel: the second save went straight to the file the first save chose.
    EXPECT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_session.calls, (QStringList { "save " + kChosen, "save " + kChosen }));
    EXPECT_TRUE(m_dialogs.alerts.empty());
}

TEST_F(FolioCommandsTest, SaveAsAlwaysProposesUntitledAndFailuresSaySo)
{
    // A current Folio exists, but every save fails.
    m_session.current = QUrl::fromLocalFile(kChosen);
    m_session.saveResult = false;
    m_dialogs.saveAnswers.push_back(QStringLiteral("/tmp/other.qfo"));
    m_commands.saveFolioAs();
    m_commands.saveFolio();

    ASSERT_EQ(m_dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs.saveRequests.front().proposedName, "Untitled.qfo");
    // Save as asked for a path through its panel; save then went straight to the current file.
    EXPECT_EQ(m_session.calls, (QStringList { "save /tmp/other.qfo", "save " + kChosen }));
    // The failed save as leaves the current Folio where it was, not at the path chosen in the
    // panel.
    EXPECT_EQ(m_session.current, QUrl::fromLocalFile(kChosen));
    // Each failed save raises its own alert.
    ASSERT_EQ(m_dialogs.alerts.size(), 2u);
    for (const AlertRequest &alert : m_dialogs.alerts) {
        EXPECT_EQ(alert.title, "Folio");
        EXPECT_EQ(alert.informativeText, "The Folio could not be saved.");
    }
}

TEST_F(FolioCommandsTest, ImportSettingsAndUpdatesPostTheirRequests)
{
    QSignalSpy imports(&m_notifications, &AppNotifications::importImagesRequested);
    QSignalSpy settings(&m_notifications, &AppNotifications::openSettingsRequested);
    m_commands.importImages();
    m_commands.openSettings();
    m_commands.checkForUpdates();
    EXPECT_EQ(imports.count(), 1);
    ASSERT_EQ(settings.count(), 1);
    // The settings request carries no tab and no anchor: both optional arguments are empty.
    EXPECT_FALSE(settings.at(0).at(0).value<std::optional<SettingsTab>>().has_value());
    EXPECT_FALSE(settings.at(0).at(1).value<std::optional<QString>>().has_value());
    EXPECT_EQ(m_updateChecks, 1);
    // None of the three commands touches the session.
    EXPECT_TRUE(m_session.calls.isEmpty());
}

// The menu's check always answers: the card for a newer release, an alert
// otherwise.
TEST_F(FolioCommandsTest, CheckForUpdatesAlwaysAnswers)
{
    struct Case
    {
        const char *name;
        UpdateChecker::Outcome result;
        // No alert expected; the newer release is shown by the card instead.
        std::optional<AlertRequest> alert;
    };
    const std::vector<Case> cases = {
        { "newer release: the card shows it", UpdateChecker::Outcome::updateOffered, std::nullopt },
        { "up to date", UpdateChecker::Outcome::upToDate, FolioCommands::upToDateAlert() },
        { "check failed", UpdateChecker::Outcome::couldNotCheck, FolioCommands::updateCheckFailedAlert() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh dialogs and commands each case, with a callable that answers at once with this
        // case's outcome; it captures the case by reference, which holds because the commands live
        // only for this pass.
        FakeDialogs dialogs;
        FolioCommands commands(m_session, dialogs, m_notifications,
            [&c](const std::function<void(UpdateChecker::Outcome)> &answer) { answer(c.result); });
        commands.checkForUpdates();
        if (!c.alert) {
            EXPECT_TRUE(dialogs.alerts.empty());
            continue;
        }
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts.front(), *c.alert);
    }
    // The static alerts' texts are checked once here, so the cases above can compare whole
    // requests.
    const AlertRequest upToDate = FolioCommands::upToDateAlert();
    EXPECT_EQ(upToDate.title, "You're up to date.");
    EXPECT_EQ(upToDate.informativeText, "Kestova " + versioninfo::versionLabel() + " is the newest version.");
    const AlertRequest failed = FolioCommands::updateCheckFailedAlert();
    EXPECT_EQ(failed.title, "Kestova could not check for updates.");
    EXPECT_EQ(failed.style, AlertStyle::Warning);
}
