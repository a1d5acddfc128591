// The Buy screen's starting designs, its category rules, the defaults the
// studio gives the designs, the selected cell's bounds and the pane width.
#include "buy/BuyShell.h"

#include "TestStudio.h"

#include "buy/DesignGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(BuyShell, StartsWithTheDesignsOfTheTable)
{
    const BuyState s;
    EXPECT_EQ(s.designs.category, ProductCategory::framed);
    EXPECT_EQ(s.designs.currentKind(), ProductKind::single);
    EXPECT_EQ(s.designs.single.aspect, FrameAspect::portrait45);
    EXPECT_EQ(s.designs.single.imageInches, 16);
    EXPECT_EQ(s.designs.single.mountInches, 2);
    EXPECT_EQ(s.designs.collage.layoutID, QStringLiteral("2x2"));
    EXPECT_EQ(s.designs.collage.gapInches, 0.5);
    EXPECT_EQ(s.designs.cluster.layoutID, QStringLiteral("1x3"));
    EXPECT_EQ(s.designs.cluster.mountInches, 1.5);
    EXPECT_EQ(s.designs.cluster.gapInches, 2);
    EXPECT_EQ(s.designs.printDesign.widthInches, 10);
    EXPECT_EQ(s.designs.printDesign.heightInches, 8);
    EXPECT_EQ(s.designs.canvasDesign.widthInches, 20);
    EXPECT_EQ(s.designs.canvasDesign.heightInches, 20);
    EXPECT_EQ(s.designs.artPanel.mountInches, 0);
    EXPECT_EQ(s.designs.artPanel.gapInches, 0.25);
    EXPECT_EQ(s.photosWidth, 260);
    EXPECT_EQ(s.selectedCell, 0);
    EXPECT_FALSE(s.appliedMountDefaults);
    EXPECT_FALSE(s.showRoomPicker);
    EXPECT_FALSE(s.editingLayout);
}

// The offered list keeps the order of the all list below, not the order the settings name them: {
// "Digital", "Print" } gives { print, digital }. When nothing in the settings matches a category,
// the list falls back to every category.
TEST(BuyShell, EnabledCategoriesKeepTheDeclaredOrderAndFallBackToAll)
{
    using C = ProductCategory;
    const std::vector<C> all { C::framed, C::print, C::canvas, C::artPanel, C::album, C::digital };
    struct Case
    {
        std::vector<QString> enabled;
        std::vector<C> offered;
        C startsOn;
    };
    // An empty list falls back to all six and starts on framed. "print" (lower case) and "Framed "
    // (trailing space) match nothing, so that case falls back to all as well. "Wall Art" is the
    // name that selects artPanel.
    const std::vector<Case> cases {
        { {}, all, C::framed },
        { { "Digital", "Print" }, { C::print, C::digital }, C::print },
        { { "Wall Art" }, { C::artPanel }, C::artPanel },
        { { "print", "Framed " }, all, C::framed }, // compared exactly
        { { "Canvas", "Framed" }, { C::framed, C::canvas }, C::framed },
    };
    for (const Case &c : cases) {
        // Labels any failure with the comma-joined enabled names, so the failing case can be told
        // apart inside the loop.
        SCOPED_TRACE(QStringList(c.enabled.begin(), c.enabled.end()).join(u',').toStdString());
        AppSettings settings;
        settings.enabledProductCategories = c.enabled;
        EXPECT_EQ(buyshell::enabledCategories(settings), c.offered);
        // A fresh state starts on framed. In the cases here, ensureEnabledCategory keeps framed
        // when it is offered and otherwise moves to the first offered category: { print, digital }
        // starts on print and { artPanel } starts on artPanel.
        BuyState s;
        buyshell::ensureEnabledCategory(s, settings);
        EXPECT_EQ(s.designs.category, c.startsOn);
    }
}

TEST(BuyShell, ClampSelectedCellOnlyLowers)
{
    // Each tuple is (selected, count, expected). 5 of 4 drops to the last index, 3. 2 of 4 stays
    // at 2, because the clamp never raises. A count of 0 and a count of 1 both give 0, so the
    // result never goes below zero.
    const std::vector<std::tuple<int, int, int>> cases { { 5, 4, 3 }, { 2, 4, 2 }, { 3, 0, 0 }, { 0, 1, 0 }, { 7, 1, 0 } };
    for (const auto &[selected, count, expected] : cases) {
        BuyState s;
        s.selectedCell = selected;
        buyshell::clampSelectedCell(s, count);
        EXPECT_EQ(s.selectedCell, expected) << selected << " of " << count;
    }
}

TEST(BuyShell, FrameAndMountDefaultsOnlyWhereMissingAndDoubleMountOnce)
{
    TestStudio data;
    const QUuid first = data.addFrame(1);
    const QUuid second = data.addFrame(1.5);
    // A fresh id matches none of the added frames, so the designs fall back to the first frame
    // added.
    data.defaultFrame = QUuid::createUuid(); // names no frame: the first frame
    BuyState s;
    // The collage already has a frame id. Only missing ids are filled, so this one stays even
    // though no frame has it.
    const QUuid kept = QUuid::createUuid(); // no longer exists, still kept
    s.designs.collage.frameID = kept;
    // Called with true, the double-mount default is set on all three framed designs. The single
    // also gets the first mount colour, and the art panel is given no frame.
    buyshell::applyFrameAndMountDefaults(s, data.studio(), true);
    EXPECT_EQ(s.designs.single.frameID, first);
    EXPECT_EQ(s.designs.collage.frameID, kept);
    EXPECT_EQ(s.designs.cluster.frameID, first);
    EXPECT_EQ(s.designs.single.mountColourID, data.colours.front().id);
    EXPECT_TRUE(s.designs.single.doubleMount && s.designs.collage.doubleMount && s.designs.cluster.doubleMount);
    EXPECT_FALSE(s.designs.artPanel.frameID.has_value());

    // Frames changed: a design that lost its frame gets the new default; the
    // double-mount default is not applied again.
    data.defaultFrame = second;
    // Only the single loses its frame. The second pass gives it the new default, second, while the
    // cluster keeps first. Because this call passes false, the doubleMount values set by the first
    // call are left as they are.
    s.designs.single.frameID.reset();
    buyshell::applyFrameAndMountDefaults(s, data.studio(), false);
    EXPECT_EQ(s.designs.single.frameID, second);
    EXPECT_EQ(s.designs.cluster.frameID, first);
    EXPECT_TRUE(s.designs.single.doubleMount);
}

TEST(BuyShell, WithoutFramesTheDesignsKeepNoFrame)
{
    TestStudio data;
    BuyState s;
    // An empty studio has no frame to hand out, so every framed design's frame id stays empty.
    buyshell::applyFrameAndMountDefaults(s, data.studio(), false);
    EXPECT_FALSE(s.designs.single.frameID.has_value());
    EXPECT_FALSE(s.designs.collage.frameID.has_value());
    EXPECT_FALSE(s.designs.cluster.frameID.has_value());
}

TEST(BuyShell, AlbumDefaultsFillOnlyMissingColours)
{
    AppSettings settings;
    // The front() calls below need a non-empty list. The test stops here if the default settings
    // ever have no album colours.
    ASSERT_FALSE(settings.albumColours.empty());
    AlbumDesign album;
    const QUuid own = QUuid::createUuid();
    album.spineColourID = own;
    // Box and ribbon colours are empty, so they take the front of their lists. The spine already
    // has a colour and keeps it.
    buyshell::applyAlbumDefaults(album, settings);
    EXPECT_EQ(album.boxColourID, settings.albumColours.front().id);
    EXPECT_EQ(album.spineColourID, own);
    EXPECT_EQ(album.ribbonColourID, settings.ribbonColours.front().id);

    // With no album colours there is nothing to take the front of, and the box colour stays empty.
    settings.albumColours.clear();
    AlbumDesign bare;
    buyshell::applyAlbumDefaults(bare, settings);
    EXPECT_FALSE(bare.boxColourID.has_value());
}

// The design card takes 74 % of the row unless the actions card would then be
// narrower than its buttons.
TEST(BuyShell, DesignCardLeavesTheActionsCardItsMinimum)
{
    struct Case
    {
        const char *name;
        double row;
        int actionsMinimum;
        int expected;
    };
    // The expected widths fit min(0.74 × (row − 14), row − 14 − minimum), rounded down and never
    // below zero. 1014 gives 0.74 × 1000 = 740. 499 with 162 gives 485 − 162 = 323, because 74 %
    // would leave the actions card too narrow. At 629 both terms give 455. At 150 the width is 0.
    const std::vector<Case> cases = {
        { "wide window", 1014, 160, 740 },
        { "laptop", 700, 160, 507 },
        { "smallest window", 499, 162, 323 },
        { "exactly at the turn", 629, 160, 455 },
        { "less than the actions card", 150, 162, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buyshell::designCardWidth(c.row, c.actionsMinimum), c.expected);
    }
}

TEST(BuyShell, PhotosWidthIsClampedAndKeptOnlyWhenTheDragEnds)
{
    // The pane width is held between 200 and 460 points.
    EXPECT_EQ(buyshell::clampPhotosWidth(100), 200);
    EXPECT_EQ(buyshell::clampPhotosWidth(1000), 460);
    EXPECT_EQ(buyshell::clampPhotosWidth(300), 300);

    BuyState s;
    std::optional<double> anchor;
    // The first change records the starting width, 260, as the anchor. 260 + 500 = 760 is clamped
    // to 460.
    buyshell::dividerDragChanged(s, anchor, 500);
    EXPECT_EQ(s.photosWidth, 460);
    EXPECT_EQ(anchor, 260);
    // Back without releasing: follows the pointer from the width at the start.
    buyshell::dividerDragChanged(s, anchor, -30);
    // Each step is measured from the anchor, not from the last width: 260 − 30 = 230. A second
    // step of −200 gives 60, which is clamped up to 200.
    EXPECT_EQ(s.photosWidth, 230);
    buyshell::dividerDragChanged(s, anchor, -200);
    EXPECT_EQ(s.photosWidth, 200);
    // Ending the drag returns the width to keep and clears the anchor.
    EXPECT_EQ(buyshell::dividerDragEnded(s, anchor), 200);
    EXPECT_FALSE(anchor.has_value());
    // A new drag anchors at the kept 200, so +40 gives 240.
    buyshell::dividerDragChanged(s, anchor, 40);
    EXPECT_EQ(s.photosWidth, 240);
}

} // namespace

namespace {

TEST(BuyShell, UsingASavedLayoutPointsItsDesignAtItAndTakesItsMounts)
{
    TestStudio data;
    CustomLayout layout;
    layout.kind = ProductKind::cluster;
    // Cell 0 keeps the layout's default mount and has no entry of its own. Cell 1 has its own 3
    // inches, which lands in cellMounts under the key "1".
    layout.defaultMountInches = 1;
    layout.cells.resize(2);
    layout.cells[1].mountInches = 3;
    data.layouts.push_back(layout);
    BuyState s;
    s.designs.framedKind = ProductKind::cluster;
    // With two cells, index 2 is out of range and is lowered to 1.
    s.selectedCell = 2;
    buyshell::useCustomLayout(s, layout, data.studio());
    EXPECT_EQ(s.designs.cluster.customLayoutID, layout.id);
    EXPECT_EQ(s.designs.cluster.mountInches, 1);
    EXPECT_EQ(s.designs.cluster.cellMounts, (std::map<QString, double> { { "1", 3.0 } }));
    EXPECT_EQ(s.selectedCell, 1);

    // A single's layout changes no design; the selected cell is still clamped.
    CustomLayout single = layout;
    single.id = QUuid::createUuid();
    single.kind = ProductKind::single;
    data.layouts.push_back(single);
    // The design is copied before the call, so the equality check below can show that using a
    // single's layout altered nothing in the cluster.
    const BuyDesigns before = s.designs;
    s.designs.framedKind = ProductKind::single;
    buyshell::useCustomLayout(s, single, data.studio());
    EXPECT_EQ(s.designs.cluster, before.cluster);
    // The selected cell is still clamped after this call, going from 1 to 0.
    EXPECT_EQ(s.selectedCell, 0);
}

} // namespace

namespace {

TEST(BuyShell, SizePresetsFollowTheCategoryAndOnlyCalibratedRoomsAreOffered)
{
    AppSettings settings;
    BuyState s;
    // The addresses are compared, which proves a reference to the settings' own list is returned.
    // The framed starting category uses the print sizes, canvas uses canvas sizes, and album falls
    // back to print sizes.
    EXPECT_EQ(&buyshell::currentSizePresets(s, settings), &settings.printSizes);
    s.designs.category = ProductCategory::canvas;
    EXPECT_EQ(&buyshell::currentSizePresets(s, settings), &settings.canvasSizes);
    s.designs.category = ProductCategory::album;
    EXPECT_EQ(&buyshell::currentSizePresets(s, settings), &settings.printSizes);

    RoomScene plain;
    RoomScene first;
    first.pixelsPerInch = 12;
    RoomScene second;
    second.pixelsPerInch = 0.5;
    RoomScene zero;
    zero.pixelsPerInch = 0;
    // A room counts as calibrated when it has a positive pixelsPerInch. The result keeps the input
    // order. Here first (12) and second (0.5) survive, while plain, left at its default, and zero
    // are dropped.
    settings.roomScenes = { first, plain, zero, second };
    const std::vector<RoomScene> rooms = buyshell::calibratedRooms(settings);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].id, first.id);
    EXPECT_EQ(rooms[1].id, second.id);
}

} // namespace

namespace {

TEST(BuyShell, RoomPickerChoosingClearingAndLeavingTheRoom)
{
    BuyState s;
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    buyshell::toggleRoomPicker(s);
    EXPECT_TRUE(s.showRoomPicker);
    s.roomOffset = QSizeF(30, -4);
    // Choosing a room closes the picker and puts the product back at the centre, so the (30, −4)
    // offset is lost.
    buyshell::chooseRoom(s, room);
    ASSERT_TRUE(s.selectedRoom);
    EXPECT_EQ(s.selectedRoom->id, room.id);
    EXPECT_EQ(s.roomOffset, QSizeF(0, 0)) << "a chosen room recentres the product";
    EXPECT_FALSE(s.showRoomPicker);

    s.roomOffset = QSizeF(12, 7);
    buyshell::toggleRoomPicker(s);
    // Clearing the room also closes the picker, but unlike chooseRoom it leaves the offset as it
    // was.
    buyshell::clearRoom(s);
    EXPECT_FALSE(s.selectedRoom);
    EXPECT_FALSE(s.showRoomPicker);
    EXPECT_EQ(s.roomOffset, QSizeF(12, 7)) << "\"No room\" leaves the place as it is";

    buyshell::chooseRoom(s, room);
    s.roomOffset = QSizeF(5, 5);
    // Leaving the room view drops the room and resets the offset to zero.
    buyshell::exitRoomView(s);
    EXPECT_FALSE(s.selectedRoom);
    EXPECT_EQ(s.roomOffset, QSizeF(0, 0));
}

TEST(BuyShell, ALaterScreenStartsWithItsSheetsClosedAndTheWorkKept)
{
    BuyState s;
    s.designs.category = ProductCategory::canvas;
    s.selectedCell = 2;
    s.showCropBar = true;
    s.compareItems = { ComparedProduct {} };
    s.showRoomPicker = true;
    s.editingLayout = CustomLayout {};
    s.showCart = true;
    s.showCompare = true;
    // closeSheets closes the four sheet states: the room picker, the layout editor, the cart and
    // compare. The category, selected cell, crop bar and compare list are left untouched.
    buyshell::closeSheets(s);
    EXPECT_FALSE(s.showRoomPicker);
    EXPECT_FALSE(s.editingLayout);
    EXPECT_FALSE(s.showCart);
    EXPECT_FALSE(s.showCompare);
    EXPECT_EQ(s.designs.category, ProductCategory::canvas);
    EXPECT_EQ(s.selectedCell, 2);
    EXPECT_TRUE(s.showCropBar);
    EXPECT_EQ(s.compareItems.size(), 1u);
}

TEST(BuyShell, RoomDragsAddToTheOffsetAtTheirStart)
{
    BuyState s;
    s.roomOffset = QSizeF(10, 10);
    std::optional<QSizeF> base;
    // The first change of a drag records the current offset, (10, 10), as its base.
    buyshell::roomDragChanged(s, base, { 40, 5 });
    EXPECT_EQ(base, QSizeF(10, 10));
    // The offset is base plus translation, (10 + 100, 10 + 0). The earlier (40, 5) step is
    // replaced, not added to.
    buyshell::roomDragChanged(s, base, { 100, 0 });
    EXPECT_EQ(s.roomOffset, QSizeF(110, 10)) << "each step is measured from the drag's start";
    base.reset(); // the drag ends
    // After a reset, the next drag takes (110, 10) as its base, and (−500, 10) gives (−390, 20)
    // with no bound applied.
    buyshell::roomDragChanged(s, base, { -500, 10 });
    base.reset(); // the drag ends
    EXPECT_EQ(s.roomOffset, QSizeF(-390, 20)) << "not limited";
}

} // namespace
