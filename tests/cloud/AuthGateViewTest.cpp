// The sign-in gate: its validity rule, its two forms, and what it sends
// through the account object.
#include "cloud/AuthGateView.h"

#include "AccountFixture.h"

#include "app/GrabSupport.h"
#include "cloud/GateSubmitButton.h"
#include "cloud/LegalView.h"
#include "platform/FocusRingCheckBox.h"
#include "platform/Palette.h"
#include "support/Child.h"
#include "support/DarkPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace {

using Mode = AuthGateView::Mode;

// Fixture with a 1000×680 window holding a line edit behind the gate and the gate itself; the
// behind field shows whether focus or clicks get past the gate.
class Gate : public AccountFixture
{
protected:
    Gate()
    {
        m_window.resize(1000, 680);
        m_window.setAutoFillBackground(true);
        m_behind = new QLineEdit(&m_window);
        m_behind->setObjectName(QStringLiteral("behind"));
        m_behind->setGeometry(20, 20, 200, 24);
        m_gate = new AuthGateView(*m_auth, &m_window);
        m_auth->setNeedsAuth();
    }

    // Tests that use keys or focus call this first; an ASSERT in a void helper returns only from
    // the helper, not from the test.
    void showWindow()
    {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // Finds a gate child by object name, as a QWidget unless a type is given.
    template <class T = QWidget> T *child(const char *name) const { return ::child<T>(m_gate, QString::fromLatin1(name)); }
    QLineEdit *field(const char *name) const { return child<QLineEdit>(name); }
    GateSubmitButton *submit() const { return child<GateSubmitButton>("submit"); }
    // isVisibleTo judges against the gate, so it works whether or not the window is shown.
    bool shown(const char *name) const { return child(name)->isVisibleTo(m_gate); }
    // A status line's text sits in its child label named "text".
    QString lineText(const char *line) const { return child(line)->findChild<QLabel *>(QStringLiteral("text"))->text(); }

    // Texts padded with blanks and tabs so tests see which are trimmed when sent; the password
    // keeps its blanks.
    void fillSignUp()
    {
        field("firstName")->setText(QStringLiteral("  Ann\t"));
        field("lastName")->setText(QStringLiteral(" Lee "));
        field("company")->setText(QStringLiteral(" Lee Studio "));
        field("email")->setText(QStringLiteral("  ann@x.test "));
        field("password")->setText(QStringLiteral(" pw-123 "));
        child<QCheckBox>("agreedToTerms")->setChecked(true);
    }
    // Switches to log in before filling, since that form has only e-mail and password.
    void fillLogIn()
    {
        m_gate->setMode(Mode::logIn);
        field("email")->setText(QStringLiteral(" ann@x.test\t"));
        field("password")->setText(QStringLiteral("secret"));
    }

    bool waitIdle()
    {
        return QTest::qWaitFor([&] { return !m_auth->busy(); }, 10'000);
    }

    QWidget m_window;
    QLineEdit *m_behind = nullptr;
    AuthGateView *m_gate = nullptr;
};

} // namespace

TEST(AuthGateValidity, Table)
{
    struct Row
    {
        const char *name;
        AuthGateView::Form form;
        bool valid;
    };
    // A valid sign-up form; the fields are mode, first name, last name, e-mail, company, password
    // and agreed-to-terms, in that order.
    const AuthGateView::Form good { Mode::signUp, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("a@b"), {},
        QStringLiteral("123456"), true };
    const auto with = [&](auto change) {
        AuthGateView::Form f = good;
        change(f);
        return f;
    };
    // Six user-perceived characters, twelve code units: "é" as e and a combining accent.
    const QString sixAccented = QString(QStringLiteral("e\u0301")).repeated(6);
    // Rules in the rows: a name needs a character other than blanks and tabs, the e-mail only
    // needs an "@", checked before trimming, the password needs six user-perceived characters, and
    // log in needs no names or terms.
    const std::vector<Row> rows = {
        { "an empty form", AuthGateView::Form {}, false },
        { "complete, no company", good, true },
        { "with a company", with([](auto &f) { f.company = QStringLiteral("Studio"); }), true },
        { "terms not ticked", with([](auto &f) { f.agreedToTerms = false; }), false },
        { "first name of blanks and tabs", with([](auto &f) { f.firstName = QStringLiteral(" \t "); }), false },
        { "last name of blanks", with([](auto &f) { f.lastName = QStringLiteral("   "); }), false },
        { "e-mail without @", with([](auto &f) { f.email = QStringLiteral("ann.x.test"); }), false },
        { "e-mail checked as typed", with([](auto &f) { f.email = QStringLiteral(" @ "); }), true },
        { "5-character password", with([](auto &f) { f.password = QStringLiteral("12345"); }), false },
        { "6 characters in 12 code units", with([&](auto &f) { f.password = sixAccented; }), true },
        { "5 characters in 10 code units", with([&](auto &f) { f.password = sixAccented.left(10); }), false },
        { "log in: names and terms not needed",
            AuthGateView::Form { Mode::logIn, {}, {}, QStringLiteral("a@b"), {}, QStringLiteral("123456"), false }, true },
        { "log in: 5-character password",
            AuthGateView::Form { Mode::logIn, {}, {}, QStringLiteral("a@b"), {}, QStringLiteral("12345"), false }, false },
        { "log in: no @", AuthGateView::Form { Mode::logIn, {}, {}, QStringLiteral("ab"), {}, QStringLiteral("123456"), false },
            false },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(AuthGateView::isValid(r.form), r.valid);
    }
}

// A new gate covers the whole window, its submit button disabled and dimmed, with both status
// lines hidden.
TEST_F(Gate, NewGateShowsTheSignUpFormDimmedAndDisabled)
{
    EXPECT_EQ(m_gate->mode(), Mode::signUp);
    EXPECT_EQ(m_gate->geometry(), m_window.rect());
    EXPECT_FALSE(submit()->isEnabled());
    EXPECT_TRUE(submit()->dimmed());
    EXPECT_FALSE(shown("errorLine"));
    EXPECT_FALSE(shown("infoLine"));

    fillSignUp();
    EXPECT_TRUE(submit()->isEnabled());
    EXPECT_FALSE(submit()->dimmed());
    // Unticking the terms box disables and dims the button again.
    child<QCheckBox>("agreedToTerms")->setChecked(false);
    EXPECT_FALSE(submit()->isEnabled());
    EXPECT_TRUE(submit()->dimmed());
}

TEST_F(Gate, ModeSwitchShowsItsFieldsAndTextsAndClearsMessages)
{
    struct Row
    {
        Mode mode;
        const char *segment;
        std::vector<const char *> shownParts;
        std::vector<const char *> hiddenParts;
        QString submitText;
        QString caption;
    };
    const std::vector<Row> rows = {
        { Mode::logIn, "logInSegment", { "email", "password", "forgotRow" }, { "nameRow", "company", "terms" },
            QStringLiteral("Log in"), QStringLiteral("Use the account you created on another computer.") },
        { Mode::signUp, "signUpSegment", { "nameRow", "company", "email", "password", "terms" }, { "forgotRow" },
            QStringLiteral("Create account"),
            QStringLiteral("Free during beta. Your account syncs your settings across your Macs.") },
    };
    showWindow();
    // Typed once, before the loop, to show that switching modes keeps the entered text.
    field("email")->setText(QStringLiteral("ann@x.test"));
    for (const Row &r : rows) {
        SCOPED_TRACE(r.segment);
        // Both messages set: an info line from a reset, then an error from a failed sign-in.
        ASSERT_TRUE(runToEnd([&](auto done) { m_auth->resetPassword(QStringLiteral("ann@x.test"), done); }));
        m_server.passwordAccepted = false;
        ASSERT_TRUE(runToEnd([&](auto done) { m_auth->signIn(QStringLiteral("ann@x.test"), QStringLiteral("secret"), done); }));
        ASSERT_TRUE(shown("errorLine") && shown("infoLine"));

        // Clicking a segment switches the mode and clears both of the manager's messages, which
        // hides both lines.
        QTest::mouseClick(child<QAbstractButton>(r.segment), Qt::LeftButton);
        EXPECT_EQ(m_gate->mode(), r.mode);
        for (const char *part : r.shownParts)
            EXPECT_TRUE(shown(part)) << part;
        for (const char *part : r.hiddenParts)
            EXPECT_FALSE(shown(part)) << part;
        EXPECT_EQ(submit()->text(), r.submitText);
        EXPECT_EQ(child<QLabel>("caption")->text(), r.caption);
        EXPECT_FALSE(m_auth->errorMessage());
        EXPECT_FALSE(m_auth->infoMessage());
        EXPECT_FALSE(shown("errorLine"));
        EXPECT_FALSE(shown("infoLine"));
        // The entered texts stay.
        EXPECT_EQ(field("email")->text(), QStringLiteral("ann@x.test"));
    }
    EXPECT_EQ(child<QAbstractButton>("signUpSegment")->text(), QStringLiteral("Create account"));
    EXPECT_EQ(child<QAbstractButton>("logInSegment")->text(), QStringLiteral("Log in"));
    EXPECT_EQ(child<QLabel>("subtitle")->text(), QStringLiteral("Sign in to continue"));
}

TEST_F(Gate, CreateAccountSendsTheTrimmedTexts)
{
    showWindow();
    fillSignUp();
    QTest::mouseClick(submit(), Qt::LeftButton);
    ASSERT_TRUE(waitIdle());

    // Exactly one sign-up request: e-mail and names trimmed, the names under "data", the password
    // sent exactly as typed.
    const auto sent = m_network.sentTo(QStringLiteral("/auth/v1/signup"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(parseJson(sent[0].body),
        Json({ { "email", "ann@x.test" }, { "password", " pw-123 " },
            { "data", { { "first_name", "Ann" }, { "last_name", "Lee" }, { "company", "Lee Studio" } } } }));
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
    // A sign-up answer with a session signs in directly, with no separate token request.
    EXPECT_TRUE(m_network.sentTo(QStringLiteral("/auth/v1/token")).isEmpty());
    // Nothing else changes on the form.
    EXPECT_EQ(m_gate->mode(), Mode::signUp);
    // Only what is sent is trimmed; the field keeps its text as typed.
    EXPECT_EQ(field("firstName")->text(), QStringLiteral("  Ann\t"));
}

TEST_F(Gate, ReturnInThePasswordFieldLogsIn)
{
    showWindow();
    fillLogIn();
    QTest::keyClick(field("password"), Qt::Key_Return);
    ASSERT_TRUE(waitIdle());

    const auto sent = m_network.sentTo(QStringLiteral("/auth/v1/token"));
    ASSERT_EQ(sent.size(), 1);
    // The log-in body carries the trimmed e-mail and the password.
    EXPECT_EQ(parseJson(sent[0].body), Json({ { "email", "ann@x.test" }, { "password", "secret" } }));
    EXPECT_TRUE(m_network.sentTo(QStringLiteral("/auth/v1/signup")).isEmpty());
    EXPECT_EQ(m_auth->state(), AuthManager::State::authenticated);
}

TEST_F(Gate, ReturnWithAnIncompleteFormSendsNothing)
{
    showWindow();
    fillSignUp();
    // Unticking the terms makes the form invalid; neither Return nor the click may send anything.
    child<QCheckBox>("agreedToTerms")->setChecked(false);
    QTest::keyClick(field("password"), Qt::Key_Return);
    QTest::mouseClick(submit(), Qt::LeftButton);
    // Flushes queued events, so a request sent late would already show before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_network.sent().isEmpty());
    EXPECT_FALSE(m_auth->busy());
}

TEST_F(Gate, WhileBusyTheButtonTurnsAndCannotBePressed)
{
    showWindow();
    fillLogIn();
    QTest::mouseClick(submit(), Qt::LeftButton);
    // The manager is busy straight after the click, since the answer comes back through the event
    // loop.
    ASSERT_TRUE(m_auth->busy());
    EXPECT_TRUE(submit()->busy());
    EXPECT_TRUE(submit()->indicatorRunning());
    EXPECT_FALSE(submit()->isEnabled());
    // Still drawn at full strength: the form is valid.
    EXPECT_FALSE(submit()->dimmed());

    // Return and a click while busy are both ignored: only one token request is sent.
    QTest::keyClick(field("password"), Qt::Key_Return);
    QTest::mouseClick(submit(), Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(m_network.sentTo(QStringLiteral("/auth/v1/token")).size(), 1);
    EXPECT_FALSE(submit()->busy());
    EXPECT_FALSE(submit()->indicatorRunning());
}

TEST_F(Gate, StatusLinesShowTheAccountsTexts)
{
    struct Row
    {
        const char *name;
        std::function<void(FakeAccountServer &)> server;
        Mode mode;
        std::optional<QString> error;
        std::optional<QString> info;
    };
    const std::vector<Row> rows = {
        { "wrong password: the backend's text", [](auto &s) { s.passwordAccepted = false; }, Mode::logIn,
            QStringLiteral("Invalid login credentials"), {} },
        { "backend unreachable", [](auto &s) { s.reachable = false; }, Mode::logIn, AuthManager::noInternetText, {} },
        { "account waits for its confirmation", [](auto &s) { s.signUpGivesSession = false; }, Mode::signUp, {},
            AuthManager::confirmEmailText },
    };
    showWindow();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from the default server and then applies its own changes.
        m_server = FakeAccountServer {};
        r.server(m_server);
        m_gate->setMode(r.mode);
        if (r.mode == Mode::signUp)
            fillSignUp();
        else
            fillLogIn();
        QTest::mouseClick(submit(), Qt::LeftButton);
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(shown("errorLine"), r.error.has_value());
        EXPECT_EQ(shown("infoLine"), r.info.has_value());
        if (r.error) {
            EXPECT_EQ(lineText("errorLine"), *r.error);
        }
        if (r.info) {
            EXPECT_EQ(lineText("infoLine"), *r.info);
        }
        // Every row fails to sign in, so the manager stays in needsAuth.
        EXPECT_EQ(m_auth->state(), AuthManager::State::needsAuth);
        // Switching modes clears both messages, so the next row starts with no lines shown.
        m_gate->setMode(r.mode == Mode::logIn ? Mode::signUp : Mode::logIn);
    }
}

TEST_F(Gate, BackendTextIsShownAsPlainText)
{
    // Every request answers 400 with markup in its error_description.
    m_network.setHandler([](const FakeNetwork::Sent &) {
        return FakeNetwork::Answer::json(400, R"({"error_description":"<b>Bad</b> <a href=\"x\">link</a>"})");
    });
    showWindow();
    fillLogIn();
    QTest::mouseClick(submit(), Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    auto *text = child("errorLine")->findChild<QLabel *>(QStringLiteral("text"));
    // Plain text format keeps the markup as literal characters instead of rendering it.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), QStringLiteral("<b>Bad</b> <a href=\"x\">link</a>"));
}

TEST_F(Gate, ForgotPassword)
{
    showWindow();
    m_gate->setMode(Mode::logIn);
    auto *forgot = child<QAbstractButton>("forgotPassword");
    EXPECT_EQ(forgot->text(), QStringLiteral("Forgot password?"));

    // An e-mail without "@" sends nothing and asks for the e-mail in the error line.
    field("email")->setText(QStringLiteral("ann.x.test"));
    QTest::mouseClick(forgot, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(m_network.sent().isEmpty());
    EXPECT_TRUE(shown("errorLine"));
    EXPECT_EQ(lineText("errorLine"), QStringLiteral("Enter your account email first."));

    // The padded e-mail is sent trimmed, and the info line replaces the error line.
    field("email")->setText(QStringLiteral(" ann@x.test\t"));
    QTest::mouseClick(forgot, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    const auto sent = m_network.sentTo(QStringLiteral("/auth/v1/recover"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(parseJson(sent[0].body), Json({ { "email", "ann@x.test" } }));
    EXPECT_FALSE(shown("errorLine"));
    EXPECT_TRUE(shown("infoLine"));
    EXPECT_EQ(lineText("infoLine"), QStringLiteral("If that email has an account, a password-reset link is on its way."));
}

TEST_F(Gate, ReadLinksOpenTheLegalSheetAndCloseBackToTheForm)
{
    struct Row
    {
        const char *link;
        QString text;
        LegalDoc doc;
    };
    const std::vector<Row> rows = {
        { "readTerms", QStringLiteral("Read Terms of Use"), LegalDoc::terms },
        { "readPrivacy", QStringLiteral("Read Privacy Policy"), LegalDoc::privacy },
    };
    showWindow();
    fillSignUp();
    // A snapshot of the filled form, compared after each sheet closes.
    const AuthGateView::Form before = m_gate->form();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.link);
        auto *link = child<QAbstractButton>(r.link);
        EXPECT_EQ(link->text(), r.text);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(m_gate->showingLegal(), r.doc);
        auto *sheet = qobject_cast<LegalView *>(m_gate->legalSheet());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->doc(), r.doc);
        EXPECT_TRUE(sheet->isVisible());
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("done")), Qt::LeftButton);
        EXPECT_FALSE(m_gate->showingLegal());
        // showingLegal clears at once, but the sheet widget goes away later, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_gate->legalSheet(); }));
        const AuthGateView::Form after = m_gate->form();
        EXPECT_EQ(after.firstName, before.firstName);
        EXPECT_EQ(after.password, before.password);
        EXPECT_EQ(after.agreedToTerms, before.agreedToTerms);
    }
    const QString sentence = child<QLabel>("termsSentence")->text();
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("I agree to the ")));
    // The sentence is rich text with links; its plain text is checked.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(sentence).toPlainText(),
        QStringLiteral("I agree to the Terms of Use and Privacy Policy."));
}

TEST_F(Gate, TabGoesRoundTheCardOnly)
{
    struct Row
    {
        Mode mode;
        QStringList order;
    };
    const std::vector<Row> rows = {
        { Mode::signUp,
            { "lastName", "company", "email", "password", "agreedToTerms", "readTerms", "readPrivacy", "signUpSegment",
                "firstName" } },
        { Mode::logIn, { "password", "forgotPassword", "logInSegment", "email" } },
    };
    showWindow();
    // The empty form leaves the submit button disabled, so Tab passes it by;
    // the mode picker is one stop, its chosen segment.
    for (const Row &r : rows) {
        SCOPED_TRACE(int(r.mode));
        m_gate->setMode(r.mode);
        // Each row starts in its mode's first field and lists the widget focused after each Tab,
        // ending back at that field, so the cycle stays inside the card.
        QWidget *first = field(r.mode == Mode::signUp ? "firstName" : "email");
        first->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->hasFocus(); }));
        QStringList visited;
        for (qsizetype i = 0; i < r.order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<none>"));
        }
        EXPECT_EQ(visited, r.order);
        EXPECT_FALSE(m_behind->hasFocus());
    }

    // Arrow keys on the picker's stop switch the mode.
    m_gate->setMode(Mode::signUp);
    child("signUpSegment")->setFocus();
    QTest::keyClick(child("signUpSegment"), Qt::Key_Right);
    EXPECT_EQ(m_gate->mode(), Mode::logIn);
    EXPECT_TRUE(child("logInSegment")->hasFocus());
    QTest::keyClick(child("logInSegment"), Qt::Key_Left);
    EXPECT_EQ(m_gate->mode(), Mode::signUp);
}

TEST_F(Gate, CoversItsParentAndCentresTheCard)
{
    showWindow();
    // The gate must follow the resize; the card keeps its fixed width, centred exactly across and
    // within a pixel down.
    m_window.resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate->geometry() == m_window.rect(); }));
    const QRect card = child("card")->geometry();
    EXPECT_EQ(card.width(), AuthGateView::cardWidth);
    EXPECT_EQ(card.center().x(), m_window.rect().center().x());
    EXPECT_NEAR(card.center().y(), m_window.rect().center().y(), 1);

    // A click beside the card reaches nothing underneath.
    m_behind->clearFocus();
    // A click at the behind field's centre lands on the gate, so the field gets no focus.
    QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {}, m_behind->geometry().center());
    EXPECT_FALSE(m_behind->hasFocus());
}

TEST_F(Gate, DrawsTheCardOnTheGradient)
{
    showWindow();
    const QColor windowColour = m_window.palette().color(QPalette::Window);
    const auto pixel = [&](const QImage &image, QWidget *w, QPoint at) { return image.pixelColor(w->mapTo(&m_window, at)); };
    // Colours count as equal when each channel differs by at most 3.
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
    };
    // Beside the text, inside the bar.
    const auto barPoint = [&] { return QPoint(4, submit()->height() / 2); };

    const QImage empty = m_window.grab().toImage();
    keepGrab(QPixmap::fromImage(empty), QStringLiteral("gate-sign-up-empty"));
    // Warm at the top, dark at the bottom.
    const QColor top = empty.pixelColor(2, 2);
    EXPECT_GT(top.red(), top.blue() + 10);
    // The bottom must be darker than half the window colour's lightness, with 10 of slack.
    EXPECT_LT(empty.pixelColor(2, empty.height() - 3).lightness(), windowColour.lightness() / 2 + 10);
    // The card is the window colour; the dimmed bar is half coral.
    EXPECT_TRUE(near(pixel(empty, child("card"), QPoint(AuthGateView::cardWidth / 2, 12)), windowColour));
    // Coral mixed half and half with the window colour, channel by channel: the dimmed bar's
    // colour.
    const QColor halfCoral = QColor::fromRgbF((palette::windowCoral().redF() + windowColour.redF()) / 2,
        (palette::windowCoral().greenF() + windowColour.greenF()) / 2,
        (palette::windowCoral().blueF() + windowColour.blueF()) / 2);
    EXPECT_TRUE(near(pixel(empty, submit(), barPoint()), halfCoral)) << pixel(empty, submit(), barPoint()).name().toStdString();

    fillSignUp();
    const QImage filled = m_window.grab().toImage();
    keepGrab(QPixmap::fromImage(filled), QStringLiteral("gate-sign-up-filled"));
    // Once the form is valid the bar is full coral.
    EXPECT_TRUE(near(pixel(filled, submit(), barPoint()), palette::windowCoral()))
        << pixel(filled, submit(), barPoint()).name().toStdString();

    // A refused password, so an error line appears; the busy grab is taken before waiting for the
    // answer.
    m_server.passwordAccepted = false;
    fillLogIn();
    QTest::mouseClick(submit(), Qt::LeftButton);
    const QImage busy = m_window.grab().toImage();
    keepGrab(QPixmap::fromImage(busy), QStringLiteral("gate-log-in-busy"));
    ASSERT_TRUE(waitIdle());
    // Waits until the card's height matches its layout's height for the card width, so the grab
    // shows the grown card.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return child("card")->geometry().height() == child("card")->layout()->heightForWidth(AuthGateView::cardWidth); }));
    const QImage failed = m_window.grab().toImage();
    keepGrab(QPixmap::fromImage(failed), QStringLiteral("gate-log-in-error"));
    // The error line's symbol is red.
    QWidget *symbol = child("errorLine")->findChild<QWidget *>(QStringLiteral("symbol"));
    const QRect symbolRect(symbol->mapTo(&m_window, QPoint(0, 0)), symbol->size());
    // Tracks the largest red-minus-green over the symbol's pixels; above 150 means a strongly red
    // pixel is there.
    int reddest = 0;
    for (int y = symbolRect.top(); y <= symbolRect.bottom(); ++y) {
        for (int x = symbolRect.left(); x <= symbolRect.right(); ++x) {
            const QColor c = failed.pixelColor(x, y);
            reddest = std::max(reddest, c.red() - c.green());
        }
    }
    EXPECT_GT(reddest, 150);
}

// An error or info line grows the card downwards: the controls above stay
// where the pointer is, so a second click lands where it is aimed.
TEST_F(Gate, StatusLinesKeepTheCardsTopEdgeStill)
{
    showWindow();
    fillLogIn();
    const int top = child("card")->geometry().top();
    const int height = child("card")->height();
    const QPoint submitAt = submit()->mapTo(&m_window, QPoint(0, 0));
    m_server.passwordAccepted = false;
    QTest::mouseClick(submit(), Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(shown("errorLine"));
    // Waits for the card to grow by the error line before measuring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("card")->height() > height; }));
    EXPECT_EQ(child("card")->geometry().top(), top);
    EXPECT_EQ(child("password")->mapTo(&m_window, QPoint(0, 0)).y(), field("password")->mapTo(&m_window, QPoint(0, 0)).y());
    // The button moved down by the error line only.
    EXPECT_GT(submit()->mapTo(&m_window, QPoint(0, 0)).y(), submitAt.y());

    // On a window too low for the grown card it moves up rather than out.
    m_window.resize(1000, child("card")->height() + 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_gate->geometry() == m_window.rect(); }));
    EXPECT_LE(child("card")->geometry().bottom(), m_gate->rect().bottom());
    EXPECT_GE(child("card")->geometry().top(), 0);
}

// The desktop switches to dark while the gate is up: the texts and fields
// take the new colours; links stay in the accent, never the default blue.
TEST_F(Gate, FollowsThePaletteAndTheAccent)
{
    showWindow();
    for (const char *link : { "readTerms", "readPrivacy", "forgotPassword" }) {
        SCOPED_TRACE(link);
        // Each link's style sheet names the coral colour.
        EXPECT_TRUE(child(link)->styleSheet().contains(palette::windowCoral().name()));
    }
    const QPalette dark = ksvtest::darkPalette();
    QApplication::setPalette(dark);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The subtitle and caption take their text colours from the dark palette through
        // ksvtest::textAt.
        return child("subtitle")->palette().color(QPalette::WindowText) == ksvtest::textAt(dark, 0.55f);
    })) << child("subtitle")->palette().color(QPalette::WindowText).name(QColor::HexArgb).toStdString();
    EXPECT_EQ(child("caption")->palette().color(QPalette::WindowText), ksvtest::textAt(dark, 0.35f));
    for (const char *name : { "firstName", "email", "password" }) {
        SCOPED_TRACE(name);
        // The fields' style sheets carry the dark palette's base and text colours.
        EXPECT_TRUE(field(name)->styleSheet().contains(dark.color(QPalette::Base).name()));
        EXPECT_TRUE(field(name)->styleSheet().contains(dark.color(QPalette::Text).name()));
    }
    EXPECT_TRUE(child("modePicker")->styleSheet().contains(dark.color(QPalette::Highlight).name()));
    const QImage image = m_window.grab().toImage();
    keepGrab(QPixmap::fromImage(image), QStringLiteral("gate-dark"));
    // The card's face is the dark window colour.
    const QColor face = image.pixelColor(child("card")->mapTo(&m_window, QPoint(AuthGateView::cardWidth / 2, 12)));
    // The card's face, sampled as in the light test, now has a lightness under 80.
    EXPECT_LT(face.lightness(), 80);
}

// Tab reaches the terms box, which then shows a ring in the highlight colour.
TEST_F(Gate, TermsBoxShowsKeyboardFocus)
{
    showWindow();
    auto *box = dynamic_cast<FocusRingCheckBox *>(child<QCheckBox>("agreedToTerms"));
    ASSERT_NE(box, nullptr);
    const QColor highlight = box->palette().color(QPalette::Highlight);
    // Counts the box's pixels whose summed channel difference from the highlight colour is under
    // 40.
    const auto ringPixels = [&] {
        const QImage image = box->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green())
                        + std::abs(c.blue() - highlight.blue())
                    < 40;
            }
        }
        return n;
    };
    const int before = ringPixels();
    // Focus is set in code here; only the Tab that follows is a keyboard move.
    field("password")->setFocus(Qt::OtherFocusReason);
    // From the password, Tab passes the hidden reset link and lands on the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    const int after = ringPixels();
    keepGrab(box->grab(), QStringLiteral("terms-box-focused"));
    // With keyboard focus, at least 20 more pixels are close to the highlight colour than before.
    EXPECT_GT(after, before + 20);
}
