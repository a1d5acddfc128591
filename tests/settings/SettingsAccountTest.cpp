// The Account tab against the local backend program on 127.0.0.1: the
// account rows, the backups stepper, log out, the forced sync directions and
// feedback.
#include "app/GrabSupport.h"
#include "cloud/FeedbackSender.h"
#include "cloud/LegalView.h"
#include "cloud/StudioComputer.h"
#include "cloud/VersionInfo.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "settings/AccountSections.h"
#include "settings/FeedbackDraft.h"
#include "settings/SettingsView.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/RealClick.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The account every signed-up computer in these tests uses. The profile the tests check (Ann Lee,
// company Studio) comes back for it from the local backend.
const QString kEmail = QStringLiteral("studio@x.test");

// Each test gets its own local backend process, a client on its origin and key, a feedback sender
// and one computer, m_a, using that client. Members are destroyed in reverse order, so m_view goes
// before the computer, dialogs and sender it refers to.
class SettingsAccountTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any client is built against a backend that did not start, printing
        // its error.
        ASSERT_TRUE(m_backend.isRunning()) << qPrintable(m_backend.errorString());
        m_client = std::make_unique<BackendClient>(BackendConfig::fromValues(m_backend.origin(), m_backend.publishableKey()));
        m_feedback = std::make_unique<FeedbackSender>(*m_client);
        m_a = std::make_unique<StudioComputer>(*m_client);
    }

    // Builds the settings view on the Account tab, wired to the computer's auth, sync, prefs and
    // store and to the given sender. The welcome guide callback only counts into m_welcomes. Waits
    // until the window is exposed, so real clicks reach it. The returned reference lives until the
    // next open or the end of the test.
    SettingsView &open(StudioComputer &computer, FeedbackSender &feedback)
    {
        // The old view is destroyed before the new one is built, so two settings views never exist
        // at once. Child pointers taken from the old view are dead after this.
        m_view.reset();
        AccountContext account { *computer.auth, *computer.sync, feedback, *computer.prefs, [this] { ++m_welcomes; } };
        m_view = std::make_unique<SettingsView>(
            SettingsContext { *computer.store, m_dialogs, {}, account }, SettingsTab::account, std::nullopt);
        m_view->resize(900, 900);
        m_view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        return *m_view;
    }

    // Looks a named child up in the current view; tests check the result against null.
    template <typename T> T *child(const QString &name) { return ::child<T>(m_view, name); }

    // Reads data.settings.companyName from the first sync table row with this id, or gives an
    // empty string when there is no row. Example: {"data":{"settings":{"companyName":"Here"}}}
    // gives "Here".
    QString rowCompany(const QString &id) const
    {
        const QJsonArray rows = m_backend.rows(SettingsSync::table, id);
        return rows.isEmpty() ? QString()
                              : rows[0]
                                    .toObject()
                                    .value(QStringLiteral("data"))
                                    .toObject()
                                    .value(QStringLiteral("settings"))
                                    .toObject()
                                    .value(QStringLiteral("companyName"))
                                    .toString();
    }

    // Waits up to 30 s for the status to leave syncing, and gives false on timeout.
    bool syncSettled(StudioComputer &computer)
    {
        return QTest::qWaitFor([&] { return computer.sync->status().kind != SyncStatus::Kind::syncing; }, 30'000);
    }

    ksvtest::LocalBackendProcess m_backend;
    std::unique_ptr<BackendClient> m_client;
    std::unique_ptr<FeedbackSender> m_feedback;
    std::unique_ptr<StudioComputer> m_a;
    FakeDialogs m_dialogs;
    std::unique_ptr<SettingsView> m_view;
    // Times the welcome guide callback ran.
    int m_welcomes = 0;
};

// The profile rows appear only once signed in and go again after log out, while the backups
// stepper is there in both states.
TEST_F(SettingsAccountTest, AccountRowsFollowTheSignInAndLogOutSignsOut)
{
    open(*m_a, *m_feedback);
    // Signed out, the section starts with the stepper.
    EXPECT_EQ(m_view->findChild<QLabel *>(QStringLiteral("profileEmail")), nullptr);
    EXPECT_EQ(m_view->findChild<QLabel *>(QStringLiteral("syncID")), nullptr);
    ASSERT_NE(child<QSpinBox>(QStringLiteral("backupKeep")), nullptr);

    ASSERT_TRUE(m_a->signUp(kEmail));
    QTRY_VERIFY(m_view->findChild<QLabel *>(QStringLiteral("profileEmail")) != nullptr);
    EXPECT_EQ(child<QLabel>(QStringLiteral("profileName"))->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("profileEmail"))->text(), kEmail);
    EXPECT_EQ(child<QLabel>(QStringLiteral("profileCompany"))->text(), QStringLiteral("Studio"));
    auto *syncID = child<QLabel>(QStringLiteral("syncID"));
    // The sync ID label carries the row id in its tooltip and can be selected with the mouse.
    EXPECT_TRUE(syncID->toolTip() == m_a->sync->rowID());
    EXPECT_TRUE(syncID->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(child<QLabel>(QStringLiteral("version"))->text(), versioninfo::versionLabel());

    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("showWelcomeGuide"))));
    EXPECT_EQ(m_welcomes, 1);
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("termsOfUse"))));
    auto *legal = m_view->window()->findChild<LegalView *>();
    ASSERT_NE(legal, nullptr);
    EXPECT_EQ(legal->doc(), LegalDoc::terms);
    // Closed so the legal window does not linger through the log out steps.
    legal->close();

    // Log out clears the auth state, the stored access token and the cached profile, and the view
    // then drops the profile rows.
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("logOut"))));
    EXPECT_EQ(m_a->auth->state(), AuthManager::State::needsAuth);
    EXPECT_TRUE(m_a->tokens->read().accessToken.isEmpty());
    EXPECT_FALSE(m_a->auth->loadCachedProfile().has_value());
    QTRY_VERIFY(m_view->findChild<QLabel *>(QStringLiteral("profileEmail")) == nullptr);
}

// A stored 40 shows as 10, so 10 is the stepper's top. Stepping up at 10 and down at 1 both stay
// put. Each value change writes the preference and the title: 1, then two steps up, gives 3.
TEST_F(SettingsAccountTest, BackupsStepperClampsAndWritesThePreference)
{
    m_a->prefs->setValue(AccountSections::backupKeepKey, 40);
    open(*m_a, *m_feedback);
    auto *stepper = child<QSpinBox>(QStringLiteral("backupKeep"));
    auto *title = child<QLabel>(QStringLiteral("backupKeepTitle"));
    ASSERT_TRUE(stepper && title);
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(title->text(), QStringLiteral("Order backups kept on this Mac: 10"));
    stepper->stepUp();
    EXPECT_EQ(stepper->value(), 10);
    stepper->setValue(1);
    stepper->stepDown();
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_EQ(m_a->prefs->intValue(AccountSections::backupKeepKey), 1);
    stepper->stepUp();
    stepper->stepUp();
    EXPECT_EQ(m_a->prefs->intValue(AccountSections::backupKeepKey), 3);
    EXPECT_EQ(title->text(), QStringLiteral("Order backups kept on this Mac: 3"));
}

// A second computer signs in to the same account and writes the same row id. This shows which copy
// each forced direction leaves in the cloud.
TEST_F(SettingsAccountTest, ForcedDirectionsAskFirstAndRunAgainstTheBackend)
{
    ASSERT_TRUE(m_a->signUp(kEmail));
    StudioComputer other(*m_client);
    ASSERT_TRUE(other.signIn(kEmail));
    const QString id = m_a->sync->rowID();
    m_a->setCompany(QStringLiteral("Here"));
    open(*m_a, *m_feedback);
    auto *statusText = child<QLabel>(QStringLiteral("syncStatusText"));
    ASSERT_NE(statusText, nullptr);

    // Sync Now runs a sync that the status row follows.
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("syncNow"))));
    ASSERT_TRUE(syncSettled(*m_a));
    EXPECT_EQ(m_a->sync->status().kind, SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    EXPECT_EQ(statusText->text(), AccountSections::syncStatusText(m_a->sync->status()));
    EXPECT_EQ(child<QLabel>(QStringLiteral("syncStatusIcon"))->property("symbol").toString(), QStringLiteral("checkmark.icloud"));
    EXPECT_EQ(rowCompany(id), QStringLiteral("Here"));
    other.setCompany(QStringLiteral("Between"));
    // The other computer's forced upload makes the cloud say "Between", so a cancelled upload can
    // be seen leaving it.
    ASSERT_TRUE(other.run(&SettingsSync::forceUpload));

    // Cancel starts nothing.
    const SyncStatus before = m_a->sync->status();
    // The fake dialog answers the confirmation with button 1, which the view takes as cancel.
    // Neither the status nor the row may change.
    m_dialogs.alertAnswers = { 1 };
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("forceUpload"))));
    ASSERT_EQ(m_dialogs.alerts.size(), 1u);
    EXPECT_EQ(m_dialogs.alerts[0].title, QStringLiteral("Upload to cloud?"));
    EXPECT_EQ(m_a->sync->status(), before);
    EXPECT_EQ(rowCompany(id), QStringLiteral("Between"));

    // Button 0 confirms: m_a's "Here" overwrites the cloud's "Between".
    m_dialogs.alertAnswers = { 0 };
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("forceUpload"))));
    ASSERT_TRUE(syncSettled(*m_a));
    EXPECT_EQ(m_a->sync->status().kind, SyncStatus::Kind::synced) << m_a->sync->status().text.toStdString();
    EXPECT_EQ(rowCompany(id), QStringLiteral("Here"));
    EXPECT_TRUE(statusText->text().startsWith(QStringLiteral("Synced ")));

    // The other computer makes its copy the cloud's; downloading takes it.
    other.setCompany(QStringLiteral("There"));
    ASSERT_TRUE(other.run(&SettingsSync::forceUpload));
    ASSERT_EQ(rowCompany(id), QStringLiteral("There"));
    m_dialogs.alertAnswers = { 0 };
    // The confirmed download replaces m_a's local company with the cloud's "There".
    ASSERT_TRUE(realClick(child<QPushButton>(QStringLiteral("forceDownload"))));
    EXPECT_EQ(m_dialogs.alerts.back().title, QStringLiteral("Download from cloud?"));
    ASSERT_TRUE(syncSettled(*m_a));
    EXPECT_EQ(m_a->store->settings().companyName, QStringLiteral("There"));
}

// Send is enabled only for a draft that is not empty after trimming. Trimming keeps newlines, so
// "\n" enables it and " \t " does not. A sent message is stored trimmed with the profile's name
// and email. A failed send keeps the draft and adds no row.
TEST_F(SettingsAccountTest, FeedbackIsSentWithTheProfileOrKeptOnFailure)
{
    ASSERT_TRUE(m_a->signUp(kEmail));
    open(*m_a, *m_feedback);
    auto *editor = child<QPlainTextEdit>(QStringLiteral("feedbackText"));
    auto *send = child<QPushButton>(QStringLiteral("sendFeedback"));
    auto *message = child<QLabel>(QStringLiteral("feedbackMessage"));
    ASSERT_TRUE(editor && send && message);
    EXPECT_FALSE(send->isEnabled());
    editor->setPlainText(QStringLiteral(" \t "));
    EXPECT_FALSE(send->isEnabled());
    editor->setPlainText(QStringLiteral("\n"));
    EXPECT_TRUE(send->isEnabled());
    editor->setPlainText(QStringLiteral("  Love the slideshow\nthanks\t"));
    ASSERT_TRUE(realClick(send));
    // The button stays disabled while the send is in flight.
    EXPECT_FALSE(send->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 30'000);
    EXPECT_EQ(message->text(), FeedbackDraft::sentText);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_FALSE(send->isEnabled());
    const QJsonArray rows = m_backend.rows(QStringLiteral("app_feedback"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("message")).toString(), QStringLiteral("Love the slideshow\nthanks"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("email")).toString(), kEmail);

    // Nothing answers on the port the refusing client asks.
    BackendClient nowhere(BackendConfig::fromValues(QStringLiteral("http://127.0.0.1:1"), m_backend.publishableKey()));
    FeedbackSender refused(nowhere);
    open(*m_a, refused);
    // open destroyed the previous view, so every child is looked up again in the new one.
    editor = child<QPlainTextEdit>(QStringLiteral("feedbackText"));
    send = child<QPushButton>(QStringLiteral("sendFeedback"));
    message = child<QLabel>(QStringLiteral("feedbackMessage"));
    EXPECT_FALSE(message->isVisible());
    editor->setPlainText(QStringLiteral("Crashes on import"));
    ASSERT_TRUE(realClick(send));
    QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 30'000);
    EXPECT_EQ(message->text(), FeedbackDraft::failedText);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Crashes on import"));
    EXPECT_TRUE(send->isEnabled());
    // Still the single row from the first send.
    EXPECT_EQ(m_backend.rows(QStringLiteral("app_feedback")).size(), 1);
}

// The height is the content's size hint plus 80, so the whole section shows without scrolling. The
// events are processed so the new layout applies before the view is grabbed and handed to
// keepGrab.
TEST_F(SettingsAccountTest, Grabs)
{
    ASSERT_TRUE(m_a->signUp(kEmail));
    open(*m_a, *m_feedback);
    m_view->resize(900, child<QScrollArea>(QStringLiteral("scrollArea"))->widget()->sizeHint().height() + 80);
    QCoreApplication::processEvents();
    keepGrab(m_view->grab(), QStringLiteral("settings-account"));
}

TEST(SettingsAccountTexts, SyncStatusAndFeedbackTrim)
{
    EXPECT_EQ(AccountSections::syncStatusText({}), QStringLiteral("Not synced yet"));
    EXPECT_EQ(AccountSections::syncStatusText({ SyncStatus::Kind::error, {}, QStringLiteral("HTTP 500: <b>x</b>") }),
        QStringLiteral("HTTP 500: <b>x</b>"));
    EXPECT_EQ(FeedbackDraft::trimmedMessage(QStringLiteral("\t a\n b \t")), QStringLiteral("a\n b"));
    EXPECT_EQ(FeedbackDraft::trimmedMessage(QStringLiteral("\n\n")), QStringLiteral("\n\n"));
    EXPECT_EQ(FeedbackDraft::trimmedMessage(QStringLiteral(" \t\u00A0")), QString());
}

} // namespace
