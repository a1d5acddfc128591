/*
 * Tests the Buy screen's customer display: which screen it picks, toggling a presentation with its
 * button, when a new view replaces the shown one, Escape, the single-screen case and the product
 * shown in a room photo. CustomerDisplayFixture wires BuyCustomerDisplay to a real
 * PresentationHost through four callbacks: whether it is presenting, present a view on a screen,
 * replace the root view, and dismiss. It adds functions that give the customer screen and the
 * content. The host's isPresentingChanged drives updateButton, so the button's tooltip follows the
 * host. The tests assume offscreen screens named A, B and C.
 */
#include "buy/BuyCustomerDisplay.h"

#include "buy/PresentationProductView.h"
#include "buy/PresentationRoomView.h"
#include "platform/KeyMonitor.h"
#include "platform/Screens.h"
#include "show/PresentationHost.h"
#include "support/FocusedField.h"
#include "support/OffscreenScreens.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using ksvtest::screenNamed;

namespace {

// The Buy screen's customer display over a real presentation controller.
struct CustomerDisplayFixture
{
    // display is declared last, so every member its callbacks reach is built before it and
    // destroyed after it.
    CustomerDisplayFixture()
        : presenter(keys)
        , display(
              { [this] { return presenter.isPresenting(); },
                  [this](QWidget *view, QScreen *screen) { presenter.present(view, screen); },
                  [this](QWidget *view) { presenter.setRootView(view); }, [this] { presenter.dismiss(); } },
              [this] { return customerdisplayrules::customerScreen(screens, presentationScreen); }, [this] { return content; },
              &host)
    {
        // Without this connection the button would keep its old tooltip when the host starts or
        // stops presenting.
        QObject::connect(&presenter, &PresentationHost::isPresentingChanged, &display, &BuyCustomerDisplay::updateButton);
        // A 200×150 red picture standing for a 20×15 inch product.
        QImage image(200, 150, QImage::Format_ARGB32);
        image.fill(Qt::red);
        content.productImage = image;
        content.productInches = { 20, 15 };
    }

    KeyMonitor keys;
    PresentationHost presenter;
    Screens screens;
    std::optional<quint32> presentationScreen;
    BuyCustomerDisplay::Content content;
    QWidget host;
    BuyCustomerDisplay display;
};

} // namespace

TEST(BuyCustomerDisplay, ChoosesTheClientsScreen)
{
    Screens screens;
    // With no chosen presentation screen, B is used. A chosen non-main screen such as C is
    // honoured, and choosing A falls back to B.
    EXPECT_EQ(customerdisplayrules::customerScreen(screens, std::nullopt), screenNamed("B"));
    EXPECT_EQ(customerdisplayrules::customerScreen(screens, screens.idOf(screenNamed("C"))), screenNamed("C"));
    // The main screen is never the client's.
    EXPECT_EQ(customerdisplayrules::customerScreen(screens, screens.idOf(screenNamed("A"))), screenNamed("B"));
}

TEST(BuyCustomerDisplay, PresentsOnTheCustomerScreenAndTogglesTheButton)
{
    CustomerDisplayFixture d;
    QToolButton *button = d.display.button();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "Show this on the customer display");

    ASSERT_TRUE(realClick(button));
    ASSERT_TRUE(d.presenter.isPresenting());
    EXPECT_EQ(d.presenter.window()->screen(), screenNamed("B"));
    // The presentation window fills B's whole geometry.
    EXPECT_EQ(d.presenter.window()->geometry(), screenNamed("B")->geometry());
    EXPECT_TRUE(qobject_cast<PresentationProductView *>(d.presenter.rootView()));
    EXPECT_EQ(button->toolTip(), "Stop showing on the customer display");

    ASSERT_TRUE(realClick(button));
    EXPECT_FALSE(d.presenter.isPresenting());
    EXPECT_EQ(button->toolTip(), "Show this on the customer display");
}

TEST(BuyCustomerDisplay, RefreshesOnlyOnANewKeyWhilePresenting)
{
    CustomerDisplayFixture d;
    BuyDesigns designs;
    // The key is set before presenting, so the first view already matches it.
    d.display.setKey(customerdisplayrules::key(designs, std::nullopt, { 0, 0 }));
    d.display.toggle();
    // A QPointer, so the comparison stays valid when the view is replaced and deleted.
    QPointer<QWidget> shown = d.presenter.rootView();

    // The offset 0.6 falls in the same whole point as 0, so the view is kept; 1.2 does not, so a
    // new view replaces it.
    d.display.setKey(customerdisplayrules::key(designs, std::nullopt, { 0.6, 0 }));
    EXPECT_EQ(d.presenter.rootView(), shown.data()) << "the same whole points";
    d.display.setKey(customerdisplayrules::key(designs, std::nullopt, { 1.2, 0 }));
    EXPECT_NE(d.presenter.rootView(), shown.data());
    EXPECT_EQ(d.presenter.window()->screen(), screenNamed("B")) << "the window stays where it is";

    // Once dismissed, a new key only updates the stored state and never presents again.
    d.display.dismiss();
    EXPECT_FALSE(d.presenter.isPresenting());
    designs.category = ProductCategory::canvas;
    d.display.setKey(customerdisplayrules::key(designs, std::nullopt, { 1.2, 0 }));
    EXPECT_FALSE(d.presenter.isPresenting()) << "a change does not bring the display back";
}

TEST(BuyCustomerDisplay, EscapeClosesTheCustomerDisplay)
{
    CustomerDisplayFixture d;
    // Escape is pressed in a focused field of another window, not in the presentation.
    ksvtest::FocusedField main;
    ASSERT_TRUE(main.ready());
    d.display.toggle();
    ASSERT_TRUE(d.presenter.isPresenting());
    main.press(Qt::Key_Escape);
    EXPECT_FALSE(d.presenter.isPresenting());
    EXPECT_EQ(d.display.button()->toolTip(), "Show this on the customer display");
}

TEST(BuyCustomerDisplay, IsDisabledWithOneScreen)
{
    // Declared first, so the original screens are restored after the fixture is gone.
    const ksvtest::ScreensKept kept;
    CustomerDisplayFixture d;
    ASSERT_TRUE(ksvtest::setOffscreenScreens(QJsonArray { ksvtest::offscreenScreen("A", { 0, 0, 1920, 1080 }) }));
    // Waits until the platform reports the single screen. updateButton is then called directly,
    // because no presenting change happens to trigger it.
    QTRY_COMPARE(QGuiApplication::screens().size(), 1);
    d.display.updateButton();
    EXPECT_FALSE(d.display.button()->isEnabled());
    EXPECT_EQ(d.display.button()->toolTip(), "Connect a second display to show this to the customer");
    // With the button disabled, toggling presents nothing.
    d.display.toggle();
    EXPECT_FALSE(d.presenter.isPresenting());
}

// The photo is 2000×1600 at 20 pixels per inch, i.e. 100×80 inches, and the product 40×30 inches.
// At the view's 1000×800 the photo fits at 0.5, so the product is 40×20×0.5 = 400 by 300 pixels.
TEST(BuyCustomerDisplay, ShowsTheProductInTheRoomWhereItWasDragged)
{
    QTemporaryDir dir;
    QImage photo(2000, 1600, QImage::Format_Grayscale8);
    photo.fill(200);
    ASSERT_TRUE(photo.save(dir.filePath("hall.png")));
    RoomScene room;
    room.filename = "hall.png";
    room.pixelsPerInch = 20;

    BuyCustomerDisplay::Content content;
    QImage product(400, 300, QImage::Format_ARGB32);
    product.fill(Qt::red);
    content.productImage = product;
    content.productInches = { 40, 30 };
    content.roomsFolder = dir.path();
    content.room = room;
    content.roomOffset = { 100, 0 };
    content.previewSize = { 800, 600 };

    std::unique_ptr<QWidget> view(BuyCustomerDisplay::makeView(content));
    auto *roomView = qobject_cast<PresentationRoomView *>(view.get());
    ASSERT_TRUE(roomView);
    view->resize(1000, 800); // the photo at a fit of 0.5
    // The offset of 100 preview pixels scales by 1000/800 to 125, so the centre is (500+125, 400)
    // and the top-left is (625−200, 400−150) = (425, 250).
    EXPECT_EQ(roomView->productRect(), QRectF(425, 250, 400, 300));
    const QImage shot = view->grab().toImage();
    // The product's centre pixel is the red product image.
    EXPECT_EQ(shot.pixelColor(625, 400), QColor(Qt::red));

    // A room without a scale shows the product alone.
    content.room->pixelsPerInch.reset();
    view.reset(BuyCustomerDisplay::makeView(content));
    EXPECT_TRUE(qobject_cast<PresentationProductView *>(view.get()));

    // A room photo deleted leaves the display black.
    content.room->pixelsPerInch = 20;
    ASSERT_TRUE(QFile::remove(dir.filePath("hall.png")));
    view.reset(BuyCustomerDisplay::makeView(content));
    view->resize(1000, 800);
    // The room view still appears without its photo, and it paints black.
    EXPECT_FALSE(qobject_cast<PresentationRoomView *>(view.get())->hasPhoto());
    EXPECT_EQ(view->grab().toImage().pixelColor(500, 400), QColor(Qt::black));
}
