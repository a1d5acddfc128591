/*
 * Checks the onboarding sheet widget: its label texts appear in a fixed order, it has a fixed
 * size, its buttons and Escape produce the expected recorded events, and only its body scrolls.
 * The fixture records strings into m_events from two sources: the callable passed first to the
 * view, which adds "close", and two AppNotifications signals connected in SetUp. Each test then
 * compares that list with what it expects. The click test clears the list before each action, so
 * every case sees only its own events.
 */
#include "app/OnboardingView.h"

#include "GrabSupport.h"

#include "app/AppNotifications.h"
#include "platform/Palette.h"
#include "support/Child.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gathers the text of every descendant QLabel in the order findChildren returns them, which the
// ordered check relies on. Labels with empty text are skipped.
QStringList labelTexts(const QWidget &widget)
{
    QStringList out;
    const QList<QLabel *> labels = widget.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (!label->text().isEmpty())
            out << label->text();
    }
    return out;
}

class OnboardingViewTest : public ::testing::Test
{
protected:
    AppNotifications m_notifications;
    QStringList m_events;
    // Members are built in declaration order, so the view must stay below m_notifications and
    // m_events. Moving it above would hand it an AppNotifications that is not yet constructed.
    OnboardingView m_view { [this] { m_events << QStringLiteral("close"); }, palette::coral(), m_notifications };

    void SetUp() override
    {
        connect(&m_notifications, &AppNotifications::importImagesRequested, [this] { m_events << QStringLiteral("import"); });
        connect(&m_notifications, &AppNotifications::openSettingsRequested,
            [this](std::optional<SettingsTab> tab, const std::optional<QString> &scroll) {
                // Products with a scroll target records "settings:products scroll". Products
                // without one records "settings:products". Any other tab, or none, records
                // "settings:other". The expected cases contain no " scroll", so the steps must
                // send no scroll target.
                m_events << QStringLiteral("settings:%1%2")
                                .arg(tab == SettingsTab::products ? QStringLiteral("products") : QStringLiteral("other"),
                                    scroll ? QStringLiteral(" scroll") : QString());
            });
    }

    // The fixture is no QObject, so this forwards to QObject::connect with no context object. The
    // connections last as long as m_notifications.
    void connect(AppNotifications *sender, auto signal, auto slot) { QObject::connect(sender, signal, slot); }
};

} // namespace

TEST_F(OnboardingViewTest, TextsInOrder)
{
    const QStringList texts = labelTexts(m_view);
    const QStringList expected = {
        "Your in-person photo sales studio",
        "How it works",
        "Show",
        "Play a beautiful slideshow for your client on a second screen.",
        "Choose",
        "Review the photos together and shortlist the favourites.",
        "Buy",
        "Design frames, collages, wall art, prints and albums — and build the order.",
        "Make",
        "Wrap up the sale: tidy the files, the order PDF, and export the slideshow as a video.",
        "Before your first session",
        "Set up products & pricing",
        "Tell Kestova what you sell and for how much.",
        "Add your logo",
        "It appears at the top of the order PDF.",
        "Import your first photos",
        "Drag in a folder, or use Import (Ctrl+I).",
        "You can reopen this from Settings → Account.",
    };
    // The search for each expected text starts one past the previous match. Extra labels may sit
    // between them, but the order is enforced: if "Show" is found at 2, "Play a beautiful…" is
    // searched from 3.
    qsizetype at = 0;
    for (const QString &text : expected) {
        const qsizetype found = texts.indexOf(text, at);
        ASSERT_GE(found, 0) << text.toStdString() << " in order";
        at = found + 1;
    }
    EXPECT_EQ(child<QAbstractButton>(&m_view, "getStarted")->text(), "Get started");
    EXPECT_EQ(m_view.size(), QSize(OnboardingView::sheetWidth, OnboardingView::sheetHeight));
}

TEST_F(OnboardingViewTest, EveryButtonClosesFirstThenAsks)
{
    const QList<QAbstractButton *> steps { child<QAbstractButton>(&m_view, "productsStep"),
        child<QAbstractButton>(&m_view, "logoStep"), child<QAbstractButton>(&m_view, "importStep") };
    // Counts buttons whose object name ends in "Step". A step added without a matching case fails
    // here.
    ASSERT_EQ(m_view.findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("Step$"))).size(), 3);
    const std::pair<QAbstractButton *, QStringList> cases[] = {
        { steps[0], { "close", "settings:products" } },
        { steps[1], { "close", "settings:products" } },
        { steps[2], { "close", "import" } },
        { child<QAbstractButton>(&m_view, "getStarted"), { "close" } },
    };
    // The view must be shown and exposed before the simulated clicks and keys reach it.
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    for (const auto &[button, events] : cases) {
        m_events.clear();
        // A click anywhere on the step's rectangle, also on its texts.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
        // The accessible name identifies which button failed.
        EXPECT_EQ(m_events, events) << button->accessibleName().toStdString();
    }
    m_events.clear();
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_EQ(m_events, QStringList { "close" });
}

TEST_F(OnboardingViewTest, OnlyTheBodyScrolls)
{
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    auto *body = m_view.findChild<QScrollArea *>(QStringLiteral("welcomeBody"));
    ASSERT_NE(body, nullptr);
    // Header and footer keep their places; the sheet keeps its size.
    EXPECT_LT(body->height(), OnboardingView::sheetHeight - 150);
    // The content is taller than the viewport, so at this size the body really has to scroll.
    EXPECT_GT(body->widget()->sizeHint().height(), body->viewport()->height());
    EXPECT_EQ(m_view.size(), QSize(OnboardingView::sheetWidth, OnboardingView::sheetHeight));
    EXPECT_TRUE(child<QAbstractButton>(&m_view, "getStarted")->isVisible());
    keepGrab(m_view.grab(), QStringLiteral("welcome-guide"));
}
