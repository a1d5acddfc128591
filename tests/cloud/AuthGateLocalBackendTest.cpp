// The sign-in gate against the local backend program on 127.0.0.1.
#include "cloud/AuthGateView.h"
#include "cloud/AuthManager.h"
#include "cloud/BackendClient.h"
#include "cloud/FileTokenStore.h"
#include "localbackend/testing/LocalBackendProcess.h"
#include "platform/Preferences.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

TEST(AuthGateLocalBackend, CreateAccountThenLogInAgain)
{
    // Starts the local backend program; every step below needs it running, hence the assert.
    ksvtest::LocalBackendProcess backend;
    ASSERT_TRUE(backend.isRunning()) << qPrintable(backend.errorString());
    QTemporaryDir dir;
    BackendClient client(BackendConfig::fromValues(backend.origin(), backend.publishableKey()));
    Preferences prefs(dir.filePath(QStringLiteral("prefs.conf")));
    FileTokenStore tokens(dir.filePath(QStringLiteral("tokens.json")));
    AuthManager auth(client, prefs, tokens);
    // Puts the manager in needsAuth, the state the gate is shown for.
    auth.setNeedsAuth();

    QWidget window;
    window.resize(1000, 680);
    window.show();
    // Waits up to 30 seconds for the manager to go idle, longer than the ten the FakeNetwork tests
    // allow, since these requests go to a real program.
    const auto waitIdle = [&] { return QTest::qWaitFor([&] { return !auth.busy(); }, 30'000); };
    const auto field
        = [](const AuthGateView &gate, const char *name) { return gate.findChild<QLineEdit *>(QString::fromLatin1(name)); };

    auto gate = std::make_unique<AuthGateView>(auth, &window);
    gate->show();
    // Names and e-mail padded with blanks; the stored row below holds them trimmed.
    field(*gate, "firstName")->setText(QStringLiteral(" Ann "));
    field(*gate, "lastName")->setText(QStringLiteral("Lee"));
    field(*gate, "email")->setText(QStringLiteral("ann@x.test "));
    field(*gate, "password")->setText(QStringLiteral("pw-123456"));
    gate->findChild<QCheckBox *>(QStringLiteral("agreedToTerms"))->setChecked(true);
    QTest::mouseClick(gate->findChild<QAbstractButton *>(QStringLiteral("submit")), Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(auth.state(), AuthManager::State::authenticated) << auth.errorMessage().value_or(QString()).toStdString();
    // The backend's profiles rows for the new account's id; exactly one must exist after sign-up.
    const QJsonArray rows = backend.rows(QStringLiteral("profiles"), auth.profile()->id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("first_name")).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("email")).toString(), QStringLiteral("ann@x.test"));

    // Log out: a fresh gate; a wrong password first, then the right one.
    auth.signOut();
    auth.setNeedsAuth();
    gate = std::make_unique<AuthGateView>(auth, &window);
    gate->show();
    // A gate made after signing out still opens on sign-up, so the test switches it to log in.
    EXPECT_EQ(gate->mode(), AuthGateView::Mode::signUp);
    gate->setMode(AuthGateView::Mode::logIn);
    field(*gate, "email")->setText(QStringLiteral("ann@x.test"));
    field(*gate, "password")->setText(QStringLiteral("pw-wrong"));
    // Return in the password field submits the log-in form.
    QTest::keyClick(field(*gate, "password"), Qt::Key_Return);
    ASSERT_TRUE(waitIdle());
    // A wrong password leaves the manager in needsAuth, and the gate's error line shows the
    // backend's own text.
    EXPECT_EQ(auth.state(), AuthManager::State::needsAuth);
    const QWidget *errorLine = gate->findChild<QWidget *>(QStringLiteral("errorLine"));
    EXPECT_TRUE(errorLine->isVisible());
    EXPECT_EQ(errorLine->findChild<QLabel *>(QStringLiteral("text"))->text(), QStringLiteral("Invalid login credentials"));

    field(*gate, "password")->setText(QStringLiteral("pw-123456"));
    QTest::keyClick(field(*gate, "password"), Qt::Key_Return);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(auth.state(), AuthManager::State::authenticated);
    // After the right password the profile comes back with the first name saved at sign-up.
    EXPECT_EQ(auth.profile()->firstName, QStringLiteral("Ann"));
}
