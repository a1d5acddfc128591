#pragma once

#include "BuyDesigns.h"
#include "DesignSnapshot.h"

#include "choose/ChooseFilter.h"
#include "model/AlbumDesign.h"
#include "model/CustomLayout.h"
#include "model/RoomScene.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

// The whole working state of the Buy screen: the designs, what the client is
// looking at, the photos pane's filters and width, and the gesture state of
// the preview. It starts from these values each time the Buy screen is made
// and is dropped with it; only the pane width is kept, in the preferences.
struct BuyState
{
    static constexpr double photosWidthDefault = 260;
    static constexpr double photosWidthMin = 200;
    static constexpr double photosWidthMax = 460;

    BuyDesigns designs;
    AlbumDesign album;

    double photosWidth = photosWidthDefault;
    std::optional<double> photosDragAnchor; // the width when the divider drag began
    int selectedCell = 0;
    bool showFrameMounts = false; // the cluster's per-frame mount editor is open

    ChooseFilter photoFilter; // bucket, favourites, not ordered and tags of the photos pane
    std::optional<QUuid> selectedPhotoID; // picked for a digital file

    bool previewDropTargeted = false;
    std::optional<QPointF> panBase; // offsets of panCell when the drag began
    std::optional<int> panCell;
    std::optional<int> dragTargetCell;
    QSizeF previewSize { 0, 0 };
    bool showCropBar = false;

    std::optional<RoomScene> selectedRoom; // a copy of the room the product hangs in
    bool showRoomPicker = false;
    QSizeF roomOffset { 0, 0 }; // the product's move from the preview's centre on the room photo
    std::optional<QSizeF> roomOffsetBase; // roomOffset when the current room drag began

    double rowWidth = 0; // the design row's measured width; 0 until it is first shown

    // The layout open in the layout designer sheet; the sheet shows while it is set.
    std::optional<CustomLayout> editingLayout;

    bool appliedMountDefaults = false;

    bool showCart = false; // the cart sheet is open

    std::vector<ComparedProduct> compareItems; // oldest first, at most six
    bool showCompare = false; // the side-by-side sheet is open
};
