#pragma once

#include "BuyState.h"

#include <QObject>

#include <functional>

// The Buy screen's state with a notifier: every change goes through edit(),
// after which the preview, the photos pane and the panels redraw from it.
// Its owner (the main window) keeps it for the whole session; each Buy
// screen works on it while it is shown.
class BuyModel : public QObject
{
    Q_OBJECT
public:
    explicit BuyModel(QObject *parent = nullptr);

    const BuyState &state() const { return m_state; }
    // Applies the change and announces it.
    void edit(const std::function<void(BuyState &)> &change);
    // A step of a drag that only moves a photo in its opening: announced as
    // placementsMoved alone, which only the views that draw the design hear,
    // so a pan does not redraw the whole screen at the pointer's rate.
    void movePlacements(const std::function<void(BuyState &)> &change);
    // Opens or closes the cart sheet: announced as showCartChanged alone,
    // which only the screen that presents the sheet hears; no view draws the
    // flag, so adding to the cart redraws nothing of the screen.
    void setShowCart(bool show);
    // Forgets the work: a new or opened Folio starts from a fresh state.
    void startAfresh();

signals:
    void changed();
    void placementsMoved();
    void showCartChanged();

private:
    BuyState m_state;
};
