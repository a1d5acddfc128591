// The room view and the customer display as the Buy screen carries them.
#include "app/GrabSupport.h"
#include "buy/BuyCustomerDisplay.h"
#include "buy/BuyModel.h"
#include "buy/BuyPreviewCanvas.h"
#include "buy/BuyView.h"
#include "buy/PreviewRoomDisplay.h"
#include "buy/RoomButton.h"
#include "buy/RoomView.h"
#include "platform/DropOverlay.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <map>

#include <gtest/gtest.h>

namespace {

// A 2000 by 1500 grey room image is written into the rooms folder and stored as a room scene at 30
// pixels per inch. This is what makes the room button appear.
class BuyRoomDisplayTest : public ::testing::Test
{
protected:
    BuyRoomDisplayTest()
    {
        const QString rooms = fixture.paths.roomsFolder();
        QDir().mkpath(rooms);
        QImage photo(2000, 1500, QImage::Format_Grayscale8);
        photo.fill(190);
        photo.save(QDir(rooms).filePath("lounge.png"));
        room.name = "Lounge";
        room.filename = "lounge.png";
        room.pixelsPerInch = 30;
        AppSettings settings = store->settings();
        settings.roomScenes = { room };
        store->setSettings(settings);
    }

    // Each view shares the fixture's model. The function given as its fourth argument ignores
    // every function passed to it.
    std::unique_ptr<BuyView> makeView()
    {
        auto view = std::make_unique<BuyView>(buyModel, *store, fixture.prefs, cache, [](std::function<void()>) {});
        view->resize(1200, 760);
        view->show();
        // The test presenter reports presenting while it holds a widget. It takes ownership of the
        // content on present and on refresh, counting each, and drops it on dismiss.
        view->roomDisplay()->attachPresenter({ [this] { return presented != nullptr; },
                                                 [this](QWidget *content, QScreen *) {
                                                     // reset deletes any widget held before.
                                                     presented.reset(content);
                                                     ++presents;
                                                 },
                                                 [this](QWidget *content) {
                                                     presented.reset(content);
                                                     ++refreshes;
                                                 },
                                                 [this] { presented.reset(); } },
            [] { return QGuiApplication::primaryScreen(); });
        return view;
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    ImageCache cache;
    BuyModel buyModel; // the window's, kept across the screens a test makes
    RoomScene room;
    std::unique_ptr<QWidget> presented;
    int presents = 0;
    int refreshes = 0;
};

} // namespace

TEST_F(BuyRoomDisplayTest, ThePreviewsButtonsKeepTheirPlacesWhateverTheDesign)
{
    const auto view = makeView();
    BuyPreviewCanvas *canvas = child<BuyPreviewCanvas>(view, "previewCanvas");
    // Buttons whose widget is hidden in a state are skipped for that state.
    const std::vector<std::pair<const char *, QWidget *>> buttons { { "layout", child<QToolButton>(canvas, "layoutButton") },
        { "display", view->roomDisplay()->customerDisplay()->button() },
        { "room", static_cast<QWidget *>(child<RoomButton>(view, "roomButton")) },
        { "crop", child<QToolButton>(canvas, "cropButton") } };
    std::map<std::string, QPoint> places;
    std::map<std::string, int> seen;
    const QUuid photo = QUuid::createUuid();
    const std::vector<std::pair<const char *, std::function<void(BuyState &)>>> states {
        { "single, empty", [](BuyState &) {} },
        { "single, a photo dropped", [&](BuyState &s) { s.designs.single.placement.imageID = photo; } },
        { "collage, a photo in the selected cell",
            [&](BuyState &s) {
                s.designs.framedKind = ProductKind::collage;
                s.designs.collage.setCellImage(photo, 0);
            } },
        { "collage, an empty cell selected", [](BuyState &s) { s.selectedCell = 1; } },
        { "print, a photo",
            [&](BuyState &s) {
                s.designs.category = ProductCategory::print;
                s.designs.printDesign.placement.imageID = photo;
            } },
    };
    // Each change builds on the state left by the one before it. For example, "an empty cell
    // selected" still has the collage and its photo in cell 0.
    for (const auto &[name, change] : states) {
        SCOPED_TRACE(name);
        view->model().edit(change);
        // Pending layout requests are flushed so the button positions read below are current.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        keepGrab(
            canvas->grab(), QStringLiteral("buy-toolbar-") + QString::fromUtf8(name).replace(QLatin1Char(' '), QLatin1Char('-')));
        for (const auto &[button, widget] : buttons) {
            if (widget->isHidden())
                continue;
            ++seen[button];
            const QPoint at = widget->mapTo(canvas, QPoint(0, 0));
            // emplace keeps the first position seen, so every later state is compared with the
            // first one that showed the button.
            const auto [known, inserted] = places.emplace(button, at);
            EXPECT_EQ(at, known->second) << button;
        }
    }
    // The display button is left out of this count; only the other three must show in at least two
    // states.
    for (const char *button : { "layout", "room", "crop" })
        EXPECT_GE(seen[button], 2) << button << " was seen in at least two designs";
}

TEST_F(BuyRoomDisplayTest, ChoosingARoomHangsTheProductInIt)
{
    const auto view = makeView();
    RoomButton *button = child<RoomButton>(view, "roomButton");
    // The room added by the fixture has a nonzero scale, so the button is offered.
    ASSERT_FALSE(button->isHidden()) << "a calibrated room is offered";
    ASSERT_TRUE(realClick(button));
    EXPECT_TRUE(view->model().state().showRoomPicker);
    ASSERT_TRUE(button->picker());
    ASSERT_TRUE(realClick(button));
    EXPECT_FALSE(view->model().state().showRoomPicker) << "the button closes the open picker";
    EXPECT_FALSE(button->picker());
    ASSERT_TRUE(realClick(button));
    ASSERT_TRUE(button->picker());
    button->picker()->close(); // a click elsewhere
    // Pending deferred deletes are flushed, so the closed picker is gone before the state is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->model().state().showRoomPicker);
    ASSERT_TRUE(realClick(button));
    ASSERT_TRUE(button->picker());
    // The picker's second push button is the one clicked to choose the room.
    ASSERT_TRUE(realClick(button->picker()->findChildren<QPushButton *>().at(1)));
    EXPECT_FALSE(view->model().state().showRoomPicker) << "choosing closes the picker";
    EXPECT_FALSE(button->picker() && button->picker()->isVisible());

    ASSERT_TRUE(view->model().state().selectedRoom);
    EXPECT_EQ(view->model().state().selectedRoom->id, room.id);

    // The room's header lies above a drop sign and below the toolbar.
    child<BuyPreviewCanvas>(view, "previewCanvas")->setDropTargeted(true);
    // Later siblings are drawn above earlier ones, so child order gives the stacking: the header
    // sits above the overlay and below the toolbar.
    const QObjectList layers = child<BuyPreviewCanvas>(view, "previewCanvas")->children();
    QWidget *header = child<RoomView>(view, "roomView")->header();
    ASSERT_TRUE(child<BuyPreviewCanvas>(view, "previewCanvas")->dropOverlay());
    EXPECT_TRUE(header->isVisible());
    EXPECT_GT(layers.indexOf(static_cast<QObject *>(header)),
        layers.indexOf(static_cast<QObject *>(child<BuyPreviewCanvas>(view, "previewCanvas")->dropOverlay())));
    EXPECT_LT(layers.indexOf(static_cast<QObject *>(header)),
        layers.indexOf(static_cast<QObject *>(
            child<QToolButton>(child<BuyPreviewCanvas>(view, "previewCanvas"), "layoutButton")->parentWidget())));
    child<BuyPreviewCanvas>(view, "previewCanvas")->setDropTargeted(false);
    RoomView *roomView = child<RoomView>(view, "roomView");
    EXPECT_TRUE(roomView->isVisible());
    EXPECT_TRUE(roomView->showsRoom());
    // The room view covers exactly the preview canvas.
    EXPECT_EQ(roomView->size(), child<BuyPreviewCanvas>(view, "previewCanvas")->size());

    const QPointF centre = QRectF(roomView->rect()).center();
    // Sends a mouse event straight to the room view. A release carries no held buttons; a press or
    // move carries the left button.
    const auto send = [&](QEvent::Type type, const QPointF &at) {
        QMouseEvent event(type, at, roomView->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(roomView, &event);
    };
    // Each drag moves the room by (40, 10). While a drag runs, roomDragBase holds the offset it
    // started from: (0, 0) in the first drag and (40, 10) in the second. A release clears it.
    for (int drag = 1; drag <= 2; ++drag) {
        send(QEvent::MouseButtonPress, centre);
        send(QEvent::MouseMove, centre + QPointF(20, 5));
        EXPECT_EQ(view->roomDisplay()->roomDragBase(), QSizeF(40, 10) * (drag - 1));
        send(QEvent::MouseMove, centre + QPointF(40, 10));
        send(QEvent::MouseButtonRelease, centre + QPointF(40, 10));
        EXPECT_FALSE(view->roomDisplay()->roomDragBase());
    }
    EXPECT_EQ(view->model().state().roomOffset, QSizeF(80, 20)) << "the second drag starts where the first ended";
    EXPECT_EQ(roomView->roomOffset(), QSizeF(80, 20));

    // Leaving the room clears the choice, sets the offset back to zero and hides the room view.
    ASSERT_TRUE(realClick(child<QToolButton>(roomView->header(), "exitButton")));
    EXPECT_FALSE(view->model().state().selectedRoom);
    EXPECT_EQ(view->model().state().roomOffset, QSizeF(0, 0));
    EXPECT_FALSE(roomView->isVisible());

    // Without calibrated rooms the button goes; a room with a scale of 0 counts as none.
    AppSettings settings = store->settings();
    // A scale of 0 leaves no calibrated room, so the button hides.
    settings.roomScenes.front().pixelsPerInch = 0;
    store->setSettings(settings);
    EXPECT_TRUE(button->isHidden());
}

TEST_F(BuyRoomDisplayTest, TheCustomerDisplayFollowsTheDesignAndGoesWithThePreview)
{
    const auto view = makeView();
    BuyCustomerDisplay *display = view->roomDisplay()->customerDisplay();
    ASSERT_TRUE(display);
    EXPECT_EQ(display->button()->parentWidget()->parentWidget(), child<BuyPreviewCanvas>(view, "previewCanvas"))
        << "in the preview's toolbar";

    // Edits made before presenting leave both counters at zero.
    view->model().edit([](BuyState &s) { s.designs.printDesign.widthInches = 12; });
    EXPECT_EQ(presents + refreshes, 0) << "nothing is refreshed while not presenting";

    ASSERT_TRUE(realClick(display->button()));
    ASSERT_EQ(presents, 1);
    // While presenting, a change of category refreshes the content once.
    view->model().edit([](BuyState &s) { s.designs.category = ProductCategory::canvas; });
    EXPECT_EQ(refreshes, 1);
    view->model().edit([](BuyState &s) { s.photosWidth = 300; });
    EXPECT_EQ(refreshes, 1) << "a change outside the key does not refresh";

    // Switching to the album removes the presented content. Returning to canvas does not present
    // it again on its own.
    view->model().edit([](BuyState &s) { s.designs.category = ProductCategory::album; });
    EXPECT_FALSE(presented) << "the preview went away";
    view->model().edit([](BuyState &s) { s.designs.category = ProductCategory::canvas; });
    EXPECT_FALSE(presented);
}
