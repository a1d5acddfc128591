/*
 * Owns the room view and room button added to the preview canvas and, once attachPresenter runs,
 * the customer display, and keeps all three in step with the BuyModel. Clicks and drags on the
 * button and room view go back into the model through edit calls. The model's changed and
 * placementsMoved signals call refresh, which pushes the state out to the widgets. offerRooms
 * refills the button from the store's calibrated rooms whenever the settings change. The object is
 * parented to the canvas and filters the canvas's events to follow its size and hiding.
 */
#include "PreviewRoomDisplay.h"

#include "BuyModel.h"
#include "BuyPreviewCanvas.h"
#include "BuyShell.h"
#include "DesignGeometry.h"
#include "PreviewLayout.h"
#include "RoomButton.h"
#include "RoomView.h"

#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QEvent>
#include <QToolButton>

PreviewRoomDisplay::PreviewRoomDisplay(BuyModel &model, BuyPreviewCanvas &canvas, ContentStore &store, StudioSource studio)
    : QObject(&canvas)
    , m_model(model)
    , m_canvas(canvas)
    , m_store(store)
    , m_studio(std::move(studio))
{
    const QString roomsFolder = store.environment().paths.roomsFolder();
    // Below the preview's overlays and toolbar; drops fall through to the preview.
    m_roomView = new RoomView(roomsFolder, &canvas);
    m_roomView->setObjectName(QStringLiteral("roomView"));
    m_roomView->lower();
    m_roomView->hide();
    // The canvas shows the room view's header as its own.
    canvas.setHeader(m_roomView->header());
    m_roomButton = new RoomButton(roomsFolder);
    m_roomButton->setObjectName(QStringLiteral("roomButton"));
    canvas.insertToolbarItem(1, m_roomButton);
    canvas.installEventFilter(this);

    connect(m_roomButton, &RoomButton::pickerToggled, this, [this] { m_model.edit(buyshell::toggleRoomPicker); });
    connect(m_roomButton, &RoomButton::pickerDismissed, this, [this] {
        if (m_model.state().showRoomPicker)
            m_model.edit([](BuyState &s) { s.showRoomPicker = false; });
    });
    connect(m_roomButton, &RoomButton::roomChosen, this,
        [this](const RoomScene &room) { m_model.edit([&room](BuyState &s) { buyshell::chooseRoom(s, room); }); });
    connect(m_roomButton, &RoomButton::roomCleared, this, [this] { m_model.edit(buyshell::clearRoom); });
    connect(m_roomView, &RoomView::roomExited, this, [this] { m_model.edit(buyshell::exitRoomView); });
    connect(m_roomView, &RoomView::dragChanged, this, [this](const QPointF &translation) {
        // Each drag step hands m_roomDragBase to roomDragChanged along with the translation;
        // dragEnded resets it so the next drag takes a fresh base.
        m_model.edit([&](BuyState &s) { buyshell::roomDragChanged(s, m_roomDragBase, translation); });
    });
    connect(m_roomView, &RoomView::dragEnded, this, [this] { m_roomDragBase.reset(); });
    connect(&m_model, &BuyModel::changed, this, &PreviewRoomDisplay::refresh);
    // The product on the room and on the customer's screen follows a pan.
    connect(&m_model, &BuyModel::placementsMoved, this, &PreviewRoomDisplay::refresh);
    connect(&store, &ContentStore::settingsChanged, this, &PreviewRoomDisplay::offerRooms);
    // Running both once makes the button and room view match the store and the state before any
    // signal arrives.
    offerRooms();
    refresh();
}

void PreviewRoomDisplay::attachPresenter(BuyCustomerDisplay::Presenter presenter, BuyCustomerDisplay::ScreenSource customerScreen)
{
    m_display = new BuyCustomerDisplay(
        std::move(presenter), std::move(customerScreen), [this] { return content(); }, &m_canvas);
    m_canvas.insertToolbarItem(1, m_display->button());
    // Refreshing right away gives the new display its key from the current state.
    refresh();
}

bool PreviewRoomDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_canvas) {
        if (event->type() == QEvent::Resize)
            m_roomView->setGeometry(m_canvas.rect());
        // Leaving the Buy screen, or switching to a category without a preview.
        else if (event->type() == QEvent::Hide && m_display)
            m_display->dismiss();
    }
    return QObject::eventFilter(watched, event);
}

void PreviewRoomDisplay::offerRooms()
{
    const std::vector<RoomScene> rooms = buyshell::calibratedRooms(m_store.settings());
    m_roomButton->setRooms(rooms);
    // Acts only when visibility must flip, such as when the first calibrated room appears or the
    // last one goes.
    if (m_roomButton->isHidden() != rooms.empty()) {
        m_roomButton->setVisible(!rooms.empty());
        // The preview lays its toolbar out again on every change of the state.
        m_model.edit([](BuyState &) {});
    }
}

void PreviewRoomDisplay::refresh()
{
    const BuyState &state = m_model.state();
    m_roomButton->setSelected(state.selectedRoom ? std::optional(state.selectedRoom->id) : std::nullopt);
    const bool roomShown = m_roomView->room().has_value();
    // setRoom runs only when a room appears, disappears or changes id. It does not run on every
    // refresh, such as each step of a pan.
    if (state.selectedRoom.has_value() != roomShown || (state.selectedRoom && m_roomView->room()->id != state.selectedRoom->id))
        m_roomView->setRoom(state.selectedRoom);
    m_roomView->setRoomOffset(state.roomOffset);
    if (state.selectedRoom) {
        m_roomView->setProduct(
            [this](double p) {
                const DesignStudio now = m_studio();
                return DesignGeometry(m_model.state().designs, now).productDrawing(p);
            },
            previewlayout::castsProductShadow(state.designs, m_studio()));
    }
    m_roomView->setGeometry(m_canvas.rect());
    m_roomView->setVisible(state.selectedRoom.has_value());
    // The picker hangs from the button, which shows only with rooms to offer.
    m_roomButton->setPickerShown(state.showRoomPicker && !m_roomButton->isHidden());
    if (m_display)
        m_display->setKey(customerdisplayrules::key(state.designs, state.selectedRoom, state.roomOffset));
}

BuyCustomerDisplay::Content PreviewRoomDisplay::content() const
{
    const BuyState &state = m_model.state();
    // A fresh studio is taken on each call, so the content matches the studio as it is when the
    // display asks.
    const DesignStudio studio = m_studio();
    const DesignGeometry geometry(state.designs, studio);
    BuyCustomerDisplay::Content content;
    // The product is rendered at the customer display's long side, not at the preview's scale.
    content.productImage = geometry.productImage(customerdisplayrules::productLongSide);
    content.productInches = geometry.overallSizeInches();
    content.room = state.selectedRoom;
    content.roomsFolder = m_store.environment().paths.roomsFolder();
    content.roomOffset = state.roomOffset;
    content.previewSize = m_canvas.size();
    return content;
}
