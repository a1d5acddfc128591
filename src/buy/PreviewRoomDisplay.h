#pragma once

#include "BuyCustomerDisplay.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class BuyModel;
class BuyPreviewCanvas;
class ContentStore;
class RoomButton;
class RoomView;
struct DesignStudio;

// The room view and the customer display of the Buy screen's preview: the
// room button and customer-display button in the preview's toolbar, the room
// canvas laid over the preview while a room is selected, and the customer
// display kept in step with the design while it is shown.
class PreviewRoomDisplay : public QObject
{
    Q_OBJECT
public:
    using StudioSource = std::function<DesignStudio()>;

    PreviewRoomDisplay(BuyModel &model, BuyPreviewCanvas &canvas, ContentStore &store, StudioSource studio);

    // Null until a presenter is attached.
    BuyCustomerDisplay *customerDisplay() const { return m_display; }
    // The room offset when the current drag of the product began; empty
    // between drags.
    const std::optional<QSizeF> &roomDragBase() const { return m_roomDragBase; }
    // Puts the customer-display button into the toolbar; the display shows
    // through presenter on the screen that customerScreen names.
    void attachPresenter(BuyCustomerDisplay::Presenter presenter, BuyCustomerDisplay::ScreenSource customerScreen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void offerRooms();
    BuyCustomerDisplay::Content content() const;

    BuyModel &m_model;
    BuyPreviewCanvas &m_canvas;
    ContentStore &m_store;
    StudioSource m_studio;
    RoomButton *m_roomButton = nullptr;
    RoomView *m_roomView = nullptr;
    BuyCustomerDisplay *m_display = nullptr;
    std::optional<QSizeF> m_roomDragBase;
};
