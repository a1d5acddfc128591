/*
 * Free functions that hold the rules of the Buy screen's shell; they read AppSettings and the
 * studio and change only the BuyState they are given. The drag helpers keep the value at the
 * drag's start in an optional the caller owns: the first step fills it, each step adds the whole
 * translation to it, and the end clears it, so the caller must pass the same optional for the
 * whole drag.
 */
#include "BuyShell.h"

#include "DesignFrames.h"
#include "DesignGeometry.h"
#include "RoomGeometry.h"

#include <algorithm>
#include <iterator>

namespace buyshell {

// The loop goes over the categories, not the settings, so the declared order holds and a name
// listed twice in the settings gives one entry.
std::vector<ProductCategory> enabledCategories(const AppSettings &settings)
{
    std::vector<ProductCategory> all;
    std::vector<ProductCategory> enabled;
    for (const auto &[category, text] : jsonkit::EnumTexts<ProductCategory>::values) {
        all.push_back(category);
        const QString name = QString::fromUtf8(text);
        if (std::find(settings.enabledProductCategories.begin(), settings.enabledProductCategories.end(), name)
            != settings.enabledProductCategories.end())
            enabled.push_back(category);
    }
    // Never empty while the enum lists any category, which ensureEnabledCategory relies on for
    // front().
    return enabled.empty() ? all : enabled;
}

const std::vector<SizePreset> &currentSizePresets(const BuyState &state, const AppSettings &settings)
{
    return state.designs.category == ProductCategory::canvas ? settings.canvasSizes : settings.printSizes;
}

std::vector<RoomScene> calibratedRooms(const AppSettings &settings)
{
    std::vector<RoomScene> rooms;
    std::copy_if(settings.roomScenes.begin(), settings.roomScenes.end(), std::back_inserter(rooms),
        [](const RoomScene &room) { return roomgeometry::isCalibrated(room); });
    return rooms;
}

void clampSelectedCell(BuyState &state, int cellCount)
{
    // A selection of 5 with 3 cells becomes 2; with 0 cells max makes the bound 0.
    state.selectedCell = std::min(state.selectedCell, std::max(cellCount - 1, 0));
}

void applyFrameAndMountDefaults(BuyState &state, const DesignStudio &studio, bool defaultDoubleMount)
{
    BuyDesigns &d = state.designs;
    const DesignFrames frames(d, studio);
    const std::optional<QUuid> frame = frames.defaultFrameID();
    // Only unset ids take the default, so a frame the client chose stays; an empty default leaves
    // them empty.
    for (std::optional<QUuid> *id : { &d.single.frameID, &d.collage.frameID, &d.cluster.frameID }) {
        if (!*id)
            *id = frame;
    }
    const std::optional<QUuid> colour = frames.defaultMountColourID();
    for (std::optional<QUuid> *id : { &d.single.mountColourID, &d.collage.mountColourID, &d.cluster.mountColourID }) {
        if (!*id)
            *id = colour;
    }
    // The flag makes the double mount default apply once per state, so a later visit keeps the
    // client's choice.
    if (!state.appliedMountDefaults) {
        d.single.doubleMount = defaultDoubleMount;
        d.collage.doubleMount = defaultDoubleMount;
        d.cluster.doubleMount = defaultDoubleMount;
        state.appliedMountDefaults = true;
    }
}

void applyAlbumDefaults(AlbumDesign &album, const AppSettings &settings)
{
    const auto first = [](const std::vector<AlbumColour> &colours) {
        // An empty colour list leaves the id unset.
        return colours.empty() ? std::nullopt : std::optional<QUuid>(colours.front().id);
    };
    if (!album.boxColourID)
        album.boxColourID = first(settings.albumColours);
    if (!album.spineColourID)
        album.spineColourID = first(settings.albumColours);
    if (!album.ribbonColourID)
        album.ribbonColourID = first(settings.ribbonColours);
}

void ensureEnabledCategory(BuyState &state, const AppSettings &settings)
{
    const std::vector<ProductCategory> enabled = enabledCategories(settings);
    if (std::find(enabled.begin(), enabled.end(), state.designs.category) == enabled.end())
        state.designs.category = enabled.front();
}

void applyLayout(BuyState &state, const QUuid &layoutID, ProductKind kind, const std::vector<CustomLayout> &layouts)
{
    const auto it = std::find_if(layouts.begin(), layouts.end(), [&](const CustomLayout &l) { return l.id == layoutID; });
    // An id found in no stored layout leaves the state as it is.
    if (it == layouts.end())
        return;
    BuyDesigns &d = state.designs;
    switch (kind) {
    case ProductKind::collage:
        d.collage.mountInches = it->defaultMountInches;
        return;
    case ProductKind::artPanel:
        d.artPanel.mountInches = it->defaultMountInches;
        return;
    case ProductKind::cluster: {
        d.cluster.mountInches = it->defaultMountInches;
        std::map<QString, double> own;
        // Per-cell mounts are keyed by the cell's index as text: a layout whose cells 0 and 2 have
        // their own mounts gives keys "0" and "2"; with none the design's map is cleared, not
        // kept.
        for (size_t i = 0; i < it->cells.size(); ++i) {
            if (it->cells[i].mountInches)
                own[QString::number(i)] = *it->cells[i].mountInches;
        }
        d.cluster.cellMounts = own.empty() ? std::nullopt : std::optional(own);
        return;
    }
    case ProductKind::single:
    case ProductKind::print:
    case ProductKind::canvas:
        return;
    }
}

void useCustomLayout(BuyState &state, const CustomLayout &layout, const DesignStudio &studio)
{
    BuyDesigns &d = state.designs;
    if (layout.kind == ProductKind::artPanel)
        d.artPanel.customLayoutID = layout.id;
    else if (layout.kind == ProductKind::cluster)
        d.cluster.customLayoutID = layout.id;
    else if (layout.kind == ProductKind::collage)
        d.collage.customLayoutID = layout.id;
    applyLayout(state, layout.id, layout.kind, studio.customLayouts);
    // The new layout may have fewer cells than the selection assumed.
    clampSelectedCell(state, DesignGeometry(d, studio).cellCount());
}

void closeSheets(BuyState &state)
{
    state.showRoomPicker = false;
    state.editingLayout.reset();
    state.showCart = false;
    state.showCompare = false;
}

int designCardWidth(double rowWidth, int actionsMinimum)
{
    // With rowWidth 1000 and actionsMinimum 300: shared is 986, 74 % is about 729.6 and 986 − 300
    // is 686, so the card gets 686.
    const double shared = rowWidth - 14;
    return std::max(0, int(std::min(shared * 0.74, shared - actionsMinimum)));
}

double clampPhotosWidth(double width)
{
    return std::min(std::max(width, BuyState::photosWidthMin), BuyState::photosWidthMax);
}

void dividerDragChanged(BuyState &state, std::optional<double> &anchor, double translation)
{
    if (!anchor)
        anchor = state.photosWidth;
    // From 260, a translation of 300 gives 460, the maximum; later steps still start from 260, so
    // −100 gives 160, raised to 200.
    state.photosWidth = clampPhotosWidth(*anchor + translation);
}

double dividerDragEnded(const BuyState &state, std::optional<double> &anchor)
{
    anchor.reset();
    return state.photosWidth;
}

void toggleRoomPicker(BuyState &state)
{
    state.showRoomPicker = !state.showRoomPicker;
}

void chooseRoom(BuyState &state, const RoomScene &room)
{
    state.selectedRoom = room;
    // A zero offset puts the product back at the preview's centre.
    state.roomOffset = QSizeF(0, 0);
    state.showRoomPicker = false;
}

void clearRoom(BuyState &state)
{
    state.selectedRoom.reset();
    state.showRoomPicker = false;
}

void exitRoomView(BuyState &state)
{
    state.selectedRoom.reset();
    state.roomOffset = QSizeF(0, 0);
}

void roomDragChanged(BuyState &state, std::optional<QSizeF> &base, const QPointF &translation)
{
    if (!base)
        base = state.roomOffset;
    // The whole translation is added to the start offset, not to the last step's.
    state.roomOffset = *base + QSizeF(translation.x(), translation.y());
}

} // namespace buyshell
