#pragma once

#include "BuyDesigns.h"
#include "DesignSnapshot.h"

#include "choose/ChooseFilter.h"
#include "model/AlbumDesign.h"
#include "model/CustomLayout.h"
#include "model/RoomScene.h"

#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

// The working state of the Buy screen: the designs, what the client is
// looking at, the photos pane's filters and width and the open sheets. It
// lives in a BuyModel that the main window keeps for the whole session, so
// a Buy screen made again for a later visit works on the same state; a new
// or opened Folio starts it from these values again, and the pane width is
// also kept in the preferences. What a gesture or a measurement holds while
// it lasts (a pan, a drag over a cell, the preview's and the row's sizes)
// stays in the widget that has it.
struct BuyState
{
    static constexpr double photosWidthDefault = 260;
    static constexpr double photosWidthMin = 200;
    static constexpr double photosWidthMax = 460;

    BuyDesigns designs;
    AlbumDesign album;

    double photosWidth = photosWidthDefault;
    int selectedCell = 0;
    bool showFrameMounts = false; // the cluster's per-frame mount editor is open

    ChooseFilter photoFilter; // bucket, favourites, not ordered and tags of the photos pane
    std::optional<QUuid> selectedPhotoID; // picked for a digital file

    bool showCropBar = false;

    std::optional<RoomScene> selectedRoom; // a copy of the room the product hangs in
    bool showRoomPicker = false;
    QSizeF roomOffset { 0, 0 }; // the product's move from the preview's centre on the room photo

    // The layout open in the layout designer sheet; the sheet shows while it is set.
    std::optional<CustomLayout> editingLayout;

    bool appliedMountDefaults = false;

    bool showCart = false; // the cart sheet is open

    std::vector<ComparedProduct> compareItems; // oldest first, at most six
    bool showCompare = false; // the side-by-side sheet is open
};
