/*
 * Widget tests for the update card. Each test builds a white 900×640 parent with an UpdateOverlay
 * over it through CardUnderTest, which replaces the overlay's dismiss callback, link opener and
 * quit action with counters so that clicks can be checked. Table-driven cases check which buttons
 * appear for forced and optional updates and for links that must not produce a download button,
 * and what the labels say. Other cases check that a backdrop click dismisses only optional
 * updates, and the card's width, centring and backdrop dimming in a grabbed image. The last test
 * switches the application palette to dark while the card is shown and checks that the card takes
 * the new colours.
 */
#include "app/UpdateOverlay.h"

#include "GrabSupport.h"

#include "platform/Palette.h"
#include "support/Child.h"
#include "support/DarkPalette.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

// An https link with a host. In ButtonsFollowForcedAndLink it is the only kind of link that gets a
// download button.
const QUrl httpsLink(QStringLiteral("https://kestova.app/download/1.5"));

// The message defaults to a non-empty text, so tests that ignore it still have one. Passing
// std::nullopt brings up the overlay's fallback line. The braced order (version, link, message,
// forced) must match UpdateInfo's fields.
UpdateInfo makeInfo(bool forced, std::optional<QUrl> link, std::optional<QString> message = QStringLiteral("Faster export."))
{
    return UpdateInfo { QStringLiteral("1.5"), std::move(link), std::move(message), forced };
}

// A window-sized parent with the card over it, recording what the card asks for.
struct CardUnderTest
{
    explicit CardUnderTest(const UpdateInfo &info)
    {
        // The window is larger than the card so that backdrop shows around it.
        window.resize(900, 640);
        // Without autofill the white palette colour would not be painted, and the grey-level check
        // would have no known background under the backdrop.
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, Qt::white);
        window.setPalette(p);
        // The callbacks capture this, so a CardUnderTest must stay where it was built for as long
        // as the overlay lives.
        overlay = new UpdateOverlay(
            info, [this] { ++dismissed; }, palette::windowCoral(), &window);
        // Records each requested URL in order, duplicates included, instead of opening it.
        overlay->setLinkOpener([this](const QUrl &url) { opened.push_back(url); });
        overlay->setQuitAction([this] { ++quits; });
        window.show();
    }

    QWidget *card() const { return child<QWidget>(overlay, "updateCard"); }

    // The buttons the card shows, left to right.
    QStringList buttonNames() const
    {
        QStringList names;
        // The "buttons" widget's layout holds the row. Its item order is its left-to-right order.
        const QLayout *row = card()->findChild<QWidget *>(QStringLiteral("buttons"))->layout();
        for (int i = 0; i < row->count(); ++i) {
            // Spacers and stretches have no widget, and qobject_cast of a null or non-button
            // widget yields null, so only buttons are listed.
            if (auto *b = qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
                names << b->objectName();
        }
        return names;
    }

    // findChild searches the card's whole subtree by object name.
    QPushButton *button(const QString &name) const { return card()->findChild<QPushButton *>(name); }
    QString labelText(const QString &name) const { return card()->findChild<QLabel *>(name)->text(); }

    QWidget window;
    UpdateOverlay *overlay = nullptr;
    int dismissed = 0;
    int quits = 0;
    std::vector<QUrl> opened;
};

} // namespace

// Optional updates show later before download. Forced updates show download before quit and never
// show later. Any link that is not https with a host drops the download button. The title depends
// only on forced.
TEST(UpdateOverlay, ButtonsFollowForcedAndLink)
{
    struct Row
    {
        const char *name;
        bool forced;
        std::optional<QUrl> link;
        QStringList buttons;
    };
    const std::vector<Row> rows = {
        { "optional with link", false, httpsLink, { QStringLiteral("later"), QStringLiteral("download") } },
        { "optional without link", false, std::nullopt, { QStringLiteral("later") } },
        { "optional with an http link", false, QUrl(QStringLiteral("http://kestova.app/download")), { QStringLiteral("later") } },
        { "forced with link", true, httpsLink, { QStringLiteral("download"), QStringLiteral("quit") } },
        { "forced without link", true, std::nullopt, { QStringLiteral("quit") } },
        { "forced with a file link", true, QUrl(QStringLiteral("file:///usr/bin/sh")), { QStringLiteral("quit") } },
        { "forced with a host-less https link", true, QUrl(QStringLiteral("https:download")), { QStringLiteral("quit") } },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh card per row, so each starts with no callbacks recorded.
        const CardUnderTest card(makeInfo(r.forced, r.link));
        EXPECT_EQ(card.buttonNames(), r.buttons);
        EXPECT_EQ(card.labelText(QStringLiteral("title")),
            r.forced ? QStringLiteral("Update required") : QStringLiteral("Update available"));
    }
}

TEST(UpdateOverlay, BackdropClickDismissesOnlyOptional)
{
    for (bool forced : { false, true }) {
        SCOPED_TRACE(forced ? "forced" : "optional");
        // The card is centred, so the overlay's point (10,10) lies beside it.
        CardUnderTest card(makeInfo(forced, httpsLink));
        // On the card, away from its buttons: the card stays.
        QTest::mouseClick(card.card(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(card.dismissed, 0);
        // Beside the card.
        QTest::mouseClick(card.overlay, Qt::LeftButton, {}, QPoint(10, 10));
        // A forced card ignores backdrop clicks.
        EXPECT_EQ(card.dismissed, forced ? 0 : 1);
    }
}

TEST(UpdateOverlay, ButtonsAct)
{
    {
        SCOPED_TRACE("optional: download opens the link and removes the card");
        // Each block builds its own card, so the counters start at zero.
        CardUnderTest card(makeInfo(false, httpsLink));
        QTest::mouseClick(card.button(QStringLiteral("download")), Qt::LeftButton);
        EXPECT_EQ(card.opened, std::vector<QUrl> { httpsLink });
        EXPECT_EQ(card.dismissed, 1);
    }
    {
        SCOPED_TRACE("optional: later removes the card");
        CardUnderTest card(makeInfo(false, httpsLink));
        QTest::mouseClick(card.button(QStringLiteral("later")), Qt::LeftButton);
        EXPECT_TRUE(card.opened.empty());
        EXPECT_EQ(card.dismissed, 1);
    }
    {
        SCOPED_TRACE("forced: download opens the link, the card stays");
        CardUnderTest card(makeInfo(true, httpsLink));
        QTest::mouseClick(card.button(QStringLiteral("download")), Qt::LeftButton);
        EXPECT_EQ(card.opened, std::vector<QUrl> { httpsLink });
        EXPECT_EQ(card.dismissed, 0);
        // Quit reaches only the quit action. The card is not dismissed.
        QTest::mouseClick(card.button(QStringLiteral("quit")), Qt::LeftButton);
        EXPECT_EQ(card.quits, 1);
        EXPECT_EQ(card.dismissed, 0);
    }
}

TEST(UpdateOverlay, MessageAndVersionLines)
{
    struct Row
    {
        const char *name;
        std::optional<QString> message;
        QString shown;
    };
    const std::vector<Row> rows = {
        { "message given", QStringLiteral("Faster export."), QStringLiteral("Faster export.") },
        { "empty message stays empty", QString(), QString() },
        { "no message", std::nullopt, QStringLiteral("Version 1.5 is available.") },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const CardUnderTest card(makeInfo(false, std::nullopt, r.message));
        EXPECT_EQ(card.labelText(QStringLiteral("message")), r.shown);
        // This test program has neither version nor build number.
        EXPECT_EQ(card.labelText(QStringLiteral("version")), QStringLiteral("You're on v0 (0) · beta"));
    }
}

TEST(UpdateOverlay, CardSitsCentredOverADimmedWindow)
{
    struct Row
    {
        const char *name;
        bool forced;
        double opacity;
    };
    // Backdrop opacity per mode: 0.4 for optional, 0.62 for forced.
    for (const Row &r : { Row { "update-card-optional", false, 0.4 }, Row { "update-card-forced", true, 0.62 } }) {
        SCOPED_TRACE(r.name);
        UpdateInfo info = makeInfo(r.forced, httpsLink);
        // A long, wrapping message makes the card tall, so vertical centring is checked on a card
        // of real height.
        info.message = QStringLiteral("Kestova 1.5 exports the slideshow twice as fast and fixes the crop of square "
                                      "collage cells. Your settings and Folios carry over.");
        CardUnderTest card(info);
        EXPECT_EQ(card.overlay->geometry(), card.window.rect());
        const QRect c = card.card()->geometry();
        EXPECT_EQ(c.width(), UpdateOverlay::cardWidth);
        // One pixel of slack, because QRect::center rounds down with odd sizes.
        EXPECT_LE(std::abs(c.center().x() - card.window.rect().center().x()), 1);
        EXPECT_LE(std::abs(c.center().y() - card.window.rect().center().y()), 1);

        const QImage image = card.window.grab().toImage();
        keepGrab(QPixmap::fromImage(image), QString::fromLatin1(r.name));
        // Optional: qRound(255 × 0.6) = 153. Forced: qRound(255 × 0.38) = 97. Pixel (4,4) is on
        // the backdrop, not on the card.
        const int expected = qRound(255 * (1 - r.opacity));
        EXPECT_NEAR(qGray(image.pixel(4, 4)), expected, 2); // white window under black at the backdrop's opacity

        card.window.resize(1200, 800); // the card follows the window
        EXPECT_EQ(card.overlay->geometry(), card.window.rect());
        // 600 is the horizontal centre of the new 1200-wide window.
        EXPECT_LE(std::abs(card.card()->geometry().center().x() - 600), 1);
    }
}

// The desktop switches to dark while the card is up: its texts and buttons
// take the new colours rather than keeping dark text on a dark card.
TEST(UpdateOverlay, StaysReadableWhenTheDesktopTurnsDark)
{
    CardUnderTest t(makeInfo(false, QUrl(QStringLiteral("https://k.test/get"))));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.window));
    // The window as the program has it: following the desktop, not pinned to white.
    t.window.setPalette(QPalette());
    const QPalette dark = ksvtest::darkPalette();
    QApplication::setPalette(dark);
    QLabel *message = t.card()->findChild<QLabel *>(QStringLiteral("message"));
    QLabel *version = t.card()->findChild<QLabel *>(QStringLiteral("version"));
    // Restyling happens on the palette change events, so the colour is polled rather than read
    // once. On failure the actual colour is printed as hex.
    ASSERT_TRUE(QTest::qWaitFor([&] { return message->palette().color(QPalette::WindowText) == ksvtest::textAt(dark, 0.55f); }))
        << message->palette().color(QPalette::WindowText).name(QColor::HexArgb).toStdString();
    EXPECT_EQ(version->palette().color(QPalette::WindowText), ksvtest::textAt(dark, 0.35f));
    // The button's colours are set by a stylesheet, so the test looks for the palette's ButtonText
    // hex in it.
    EXPECT_TRUE(t.button(QStringLiteral("later"))->styleSheet().contains(dark.color(QPalette::ButtonText).name(QColor::HexArgb)));
    const QImage image = t.window.grab().toImage();
    keepGrab(QPixmap::fromImage(image), QStringLiteral("update-card-dark"));
    // A point at the card's horizontal middle, 12 pixels below its top edge. A lightness under 80
    // shows the card itself painted dark.
    const QPoint inCard = t.card()->geometry().topLeft() + QPoint(UpdateOverlay::cardWidth / 2, 12);
    EXPECT_LT(image.pixelColor(inCard).lightness(), 80);
}
