#pragma once

#include "BuyState.h"
#include "DesignStudio.h"

#include "model/AppSettings.h"
#include "model/ProductCategory.h"

#include <optional>
#include <vector>

// The rules of the Buy screen's shell: which categories are offered, the
// defaults the studio settings give the designs, the selected cell's bounds
// and the photos pane's width.
namespace buyshell {

// The categories in their declared order whose text the settings enable;
// all of them when none is.
std::vector<ProductCategory> enabledCategories(const AppSettings &settings);
// The canvas sizes for the canvas category, else the print sizes.
const std::vector<SizePreset> &currentSizePresets(const BuyState &state, const AppSettings &settings);
// The room photos that have a scale above 0, in stored order.
std::vector<RoomScene> calibratedRooms(const AppSettings &settings);
// Lowers the selected cell into 0 … cellCount − 1; never raises it.
void clampSelectedCell(BuyState &state, int cellCount);
// Frame and mount colour for the framed designs that have none; the double
// mount default only the first time on this screen.
void applyFrameAndMountDefaults(BuyState &state, const DesignStudio &studio, bool defaultDoubleMount);
// The first album and ribbon colours for the album colours that are missing.
void applyAlbumDefaults(AlbumDesign &album, const AppSettings &settings);
// Moves to the first enabled category when the current one is not enabled.
void ensureEnabledCategory(BuyState &state, const AppSettings &settings);

// Takes a stored layout's mount widths into the design of kind.
void applyLayout(BuyState &state, const QUuid &layoutID, ProductKind kind, const std::vector<CustomLayout> &layouts);
// Puts the design of the layout's kind on it, applies it and clamps the
// selected cell to the design's cells.
void useCustomLayout(BuyState &state, const CustomLayout &layout, const DesignStudio &studio);

// What a Buy screen made for a later visit starts without: the sheets and
// the room picker the last screen left open; the designs, the category, the
// selected cell, the filters, the room and the comparison options stay.
void closeSheets(BuyState &state);

double clampPhotosWidth(double width);
// The design card's width in a design row of rowWidth (cards 14 apart): 74 %
// of the row, but never so much that the actions card beside it gets less
// than its own minimum; never below 0.
int designCardWidth(double rowWidth, int actionsMinimum);
// One step of a divider drag, translation measured from where it began;
// anchor keeps the width at its start while it lasts.
void dividerDragChanged(BuyState &state, std::optional<double> &anchor, double translation);
// Ends the drag; gives the width to keep.
double dividerDragEnded(const BuyState &state, std::optional<double> &anchor);

// The room view. The room button opens and closes the picker; choosing a
// room recentres the product, "No room" leaves its place as it is, leaving
// the room view from its header recentres it.
void toggleRoomPicker(BuyState &state);
void chooseRoom(BuyState &state, const RoomScene &room);
void clearRoom(BuyState &state);
void exitRoomView(BuyState &state);
// One step of a drag of the product over the room, translation measured
// from where the drag began (base keeps the offset at its start while it
// lasts); the offset is not limited.
void roomDragChanged(BuyState &state, std::optional<QSizeF> &base, const QPointF &translation);

} // namespace buyshell
