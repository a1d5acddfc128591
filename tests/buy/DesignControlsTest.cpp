// The rules of the Buy screen's design rows: Layout menus and tags, picking
// an entry, the controls of each kind's row, the "Custom" menu and the
// cluster's own mount per frame.
#include "buy/DesignControls.h"

#include "TestStudio.h"

#include "buy/BuyLayouts.h"
#include "buy/DesignGeometry.h"

#include <gtest/gtest.h>

using namespace designcontrols;

namespace {

// The menu lists the kind's grid presets, then a divider and the studio's custom layouts of that
// kind. The divider appears only when such layouts exist. Layouts of other kinds never appear, so
// the "Hall" wall art layout is absent from the collage menu.
TEST(DesignControls, LayoutMenuListsPresetsThenADividerAndTheLayoutsOfTheKind)
{
    const CustomLayout wall = testCustomLayout(ProductKind::artPanel, "Hall", 2);
    const CustomLayout collage = testCustomLayout(ProductKind::collage, "Stairs", 3);

    const auto plain = layoutMenuItems(gridlayout::collageGridPresets(), ProductKind::collage, { wall });
    ASSERT_EQ(plain.size(), gridlayout::collageGridPresets().size()); // no divider without layouts of the kind
    EXPECT_EQ(plain.front(), (LayoutMenuItem { "2 across", "1x2", false }));

    const auto withCustom = layoutMenuItems(gridlayout::collageGridPresets(), ProductKind::collage, { wall, collage });
    ASSERT_EQ(withCustom.size(), gridlayout::collageGridPresets().size() + 2);
    EXPECT_TRUE(withCustom[gridlayout::collageGridPresets().size()].divider);
    EXPECT_EQ(withCustom.back().title, "Stairs");
    // A custom entry's tag is "custom:" followed by the layout id in upper case, without braces.
    EXPECT_EQ(withCustom.back().tag, "custom:" + collage.id.toString(QUuid::WithoutBraces).toUpper());

    // The cluster presets start with the three-across triptych.
    const auto cluster = layoutMenuItems(presetsFor(ProductKind::cluster), ProductKind::cluster, {});
    EXPECT_EQ(cluster.front().title, "Triptych (3 across)");
}

// A custom tag is read only as a lower-case "custom:" followed by the dashed, unbraced id, in
// either letter case. Braces, missing dashes, a short id, a trailing space, a non-hex digit, a
// wrong separator or a capitalised prefix all give no id, as do preset tags.
TEST(DesignControls, CustomTagsAreReadStrictly)
{
    const QUuid id = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    struct Case
    {
        QString tag;
        std::optional<QUuid> id;
    };
    const Case cases[] = {
        { "custom:0F8FAD5B-D9CB-469F-A165-70867728950E", id },
        { "custom:0f8fad5b-d9cb-469f-a165-70867728950e", id },
        { "custom:{0f8fad5b-d9cb-469f-a165-70867728950e}", std::nullopt },
        { "custom:0f8fad5bd9cb469fa16570867728950e", std::nullopt },
        { "custom:0f8fad5b-d9cb-469f-a165-70867728950", std::nullopt },
        { "custom:0f8fad5b-d9cb-469f-a165-70867728950e ", std::nullopt },
        { "custom:0g8fad5b-d9cb-469f-a165-70867728950e", std::nullopt },
        { "custom:0f8fad5b-d9cb+469f-a165-70867728950e", std::nullopt },
        { "Custom:0f8fad5b-d9cb-469f-a165-70867728950e", std::nullopt },
        { "custom:", std::nullopt },
        { "2x2", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(customTagID(c.tag), c.id) << c.tag.toStdString();
    EXPECT_EQ(customTag(id), "custom:0F8FAD5B-D9CB-469F-A165-70867728950E");
}

// Picking a custom layout stores its id but leaves layoutID unchanged. A collage takes the
// layout's mount, while wall art keeps its own 0. A cluster takes the shared mount plus the cells'
// own mounts keyed by cell index, and a preset or an unknown layout keeps the cluster's earlier
// mounts.
TEST(DesignControls, PickingAnEntryAppliesCustomMountsExceptForWallArt)
{
    TestStudio data;
    CustomLayout cluster = testCustomLayout(ProductKind::cluster, "Wall", 4, 0.75);
    cluster.cells[1].mountInches = 1;
    cluster.cells[3].mountInches = 0.5;
    const CustomLayout collage = testCustomLayout(ProductKind::collage, "Pair", 2, 3);
    const CustomLayout art = testCustomLayout(ProductKind::artPanel, "Panel", 2, 3);
    data.layouts = { cluster, collage, art };
    using Mounts = std::optional<std::map<QString, double>>;

    struct Case
    {
        const char *name;
        ProductKind kind;
        QString tag;
        std::optional<QUuid> customID;
        QString layoutID;
        double mount;
        Mounts cellMounts;
        int selectedCell;
    };
    // The keys are cell indexes written as text, because cells 1 and 3 of the cluster layout have
    // their own mounts.
    const Mounts own = std::map<QString, double> { { "1", 1.0 }, { "3", 0.5 } };
    // Mounts set before the pick, used to see which picks keep them.
    const Mounts start = std::map<QString, double> { { "7", 2.0 } };
    const Case cases[] = {
        { "collage custom", ProductKind::collage, customTag(collage.id), collage.id, "2x2", 3, {}, 1 },
        { "collage preset", ProductKind::collage, "1x3", std::nullopt, "1x3", 2, {}, 2 },
        { "collage not a uuid", ProductKind::collage, "custom:nope", std::nullopt, "custom:nope", 2, {}, 1 },
        { "wall art custom keeps its mount", ProductKind::artPanel, customTag(art.id), art.id, "2x2", 0, {}, 1 },
        { "cluster custom", ProductKind::cluster, customTag(cluster.id), cluster.id, "1x3", 0.75, own, 3 },
        { "cluster preset keeps mounts", ProductKind::cluster, "1x2", std::nullopt, "1x2", 1.5, start, 1 },
        { "cluster unknown layout", ProductKind::cluster, customTag(QUuid::createUuid()), std::nullopt, "1x3", 1.5, start, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuyState s;
        s.designs.artPanel.layoutID = QStringLiteral("2x2");
        s.designs.cluster.cellMounts = start;
        if (c.kind == ProductKind::artPanel)
            s.designs.category = ProductCategory::artPanel;
        else
            s.designs.framedKind = c.kind;
        // Index 3 is the last of four cells. Layouts with fewer cells pull the selection back to
        // their last cell: 1 for two cells, 2 for three.
        s.selectedCell = 3;
        selectLayoutTag(s, c.kind, c.tag, data.studio());
        const BuyDesigns &d = s.designs;
        if (c.kind == ProductKind::cluster) {
            // An id the studio does not have is still stored, so layoutTag gives back the same
            // tag. The layout drawn is the 1 × 3 preset.
            if (QString(c.name) == "cluster unknown layout") {
                EXPECT_TRUE(d.cluster.customLayoutID.has_value()); // named, but not found: drawn with the preset
            } else {
                EXPECT_EQ(d.cluster.customLayoutID, c.customID);
            }
            EXPECT_EQ(d.cluster.layoutID, c.layoutID);
            EXPECT_EQ(d.cluster.mountInches, c.mount);
            EXPECT_EQ(d.cluster.cellMounts, c.cellMounts);
        } else {
            const CollageDesign &design = c.kind == ProductKind::collage ? d.collage : d.artPanel;
            EXPECT_EQ(design.customLayoutID, c.customID);
            EXPECT_EQ(design.layoutID, c.layoutID);
            EXPECT_EQ(design.mountInches, c.mount);
        }
        // Reading the tag back must return the tag that was picked, for presets and custom layouts
        // alike.
        EXPECT_EQ(layoutTag(d, c.kind), c.tag);
        EXPECT_EQ(s.selectedCell, c.selectedCell);
    }
}

// A preset picked after a custom layout keeps that layout's 3-inch mount. Forgetting the cluster's
// custom layout drops the id and returns to the 1 × 3 preset. It keeps the cell mounts and pulls
// the selected cell from 5 to 2, the last of three cells.
TEST(DesignControls, PickingAPresetAfterACustomLayoutKeepsItsMountAndDeletingGoesBack)
{
    TestStudio data;
    const CustomLayout collage = testCustomLayout(ProductKind::collage, "Pair", 2, 3);
    data.layouts = { collage };
    BuyState s;
    s.designs.framedKind = ProductKind::collage;
    selectLayoutTag(s, ProductKind::collage, customTag(collage.id), data.studio());
    selectLayoutTag(s, ProductKind::collage, "2x3", data.studio());
    EXPECT_EQ(s.designs.collage.mountInches, 3);

    s.designs.cluster.customLayoutID = QUuid::createUuid();
    s.designs.cluster.cellMounts = std::map<QString, double> { { "0", 1.0 } };
    s.designs.framedKind = ProductKind::cluster;
    s.selectedCell = 5;
    forgetCustomLayout(s, ProductKind::cluster, data.studio());
    EXPECT_FALSE(s.designs.cluster.customLayoutID);
    EXPECT_EQ(s.designs.cluster.layoutID, "1x3");
    EXPECT_TRUE(s.designs.cluster.cellMounts);
    EXPECT_EQ(s.selectedCell, 2);
}

// Each case sets up one kind, then checks the row's controls in order and the width and enabled
// state of one of them. A custom layout shows a single "overall" size in place of the cell
// controls. A locked layout disables it, while a layout id missing from the studio leaves it
// enabled.
TEST(DesignControls, EachKindShowsItsControlsAndALockedLayoutDimsTheSize)
{
    TestStudio data;
    CustomLayout locked = testCustomLayout(ProductKind::collage, "Locked", 2);
    locked.lockSize = true;
    CustomLayout lockedCluster = testCustomLayout(ProductKind::cluster, "Locked", 2);
    lockedCluster.lockSize = true;
    const CustomLayout open = testCustomLayout(ProductKind::artPanel, "Open", 2);
    const CustomLayout single = testCustomLayout(ProductKind::cluster, "One", 1);
    data.layouts = { locked, lockedCluster, open, single };
    using C = Control;

    struct Case
    {
        const char *name;
        std::function<void(BuyDesigns &)> setUp;
        std::vector<Control> controls;
        Control sized;
        int width;
        bool enabled;
    };
    // Wall art rows have no mount control. Cluster rows built from a custom layout have no shape
    // or gap control, and a cluster of one frame also drops the frame-mounts control.
    const Case cases[] = {
        { "single", [](BuyDesigns &) {}, { C::shape, C::imageSize, C::mount }, C::imageSize, 180, true },
        { "collage preset", [](BuyDesigns &d) { d.framedKind = ProductKind::collage; },
            { C::layoutMenu, C::customMenu, C::cellAspect, C::cellSize, C::gap, C::mount }, C::cellSize, 100, true },
        { "collage locked",
            [&](BuyDesigns &d) {
                d.framedKind = ProductKind::collage;
                d.collage.customLayoutID = locked.id;
            },
            { C::layoutMenu, C::customMenu, C::overall, C::mount }, C::overall, 150, false },
        { "collage missing layout",
            [](BuyDesigns &d) {
                d.framedKind = ProductKind::collage;
                d.collage.customLayoutID = QUuid::createUuid();
            },
            { C::layoutMenu, C::customMenu, C::overall, C::mount }, C::overall, 150, true },
        { "wall art preset", [](BuyDesigns &d) { d.category = ProductCategory::artPanel; },
            { C::layoutMenu, C::customMenu, C::cellAspect, C::cellSize, C::gap }, C::gap, 90, true },
        { "wall art custom",
            [&](BuyDesigns &d) {
                d.category = ProductCategory::artPanel;
                d.artPanel.customLayoutID = open.id;
            },
            { C::layoutMenu, C::customMenu, C::overall, C::gap }, C::overall, 150, true },
        { "cluster preset", [](BuyDesigns &d) { d.framedKind = ProductKind::cluster; },
            { C::layoutMenu, C::customMenu, C::shape, C::largestPicture, C::gap, C::mountAll, C::frameMounts }, C::largestPicture,
            120, true },
        { "cluster locked",
            [&](BuyDesigns &d) {
                d.framedKind = ProductKind::cluster;
                d.cluster.customLayoutID = lockedCluster.id;
            },
            { C::layoutMenu, C::customMenu, C::largestPicture, C::mountAll, C::frameMounts }, C::largestPicture, 150, false },
        { "cluster of one frame",
            [&](BuyDesigns &d) {
                d.framedKind = ProductKind::cluster;
                d.cluster.customLayoutID = single.id;
            },
            { C::layoutMenu, C::customMenu, C::largestPicture, C::mountAll }, C::mountAll, 84, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuyDesigns d;
        c.setUp(d);
        const std::vector<RowControl> row = rowControls(d, data.studio());
        std::vector<Control> shown;
        for (const RowControl &item : row)
            shown.push_back(item.control);
        EXPECT_EQ(shown, c.controls);
        // The sized control must be in the row; the ASSERT ends the case before the end iterator
        // would be dereferenced.
        const auto it = std::find_if(row.begin(), row.end(), [&](const RowControl &s) { return s.control == c.sized; });
        ASSERT_NE(it, row.end());
        EXPECT_EQ(it->width, c.width);
        EXPECT_EQ(it->enabled, c.enabled);
    }
    // Kinds without a heading, such as print, get an empty string.
    EXPECT_EQ(rowHeading(ProductKind::single), "Shape");
    EXPECT_EQ(rowHeading(ProductKind::cluster), "Layout");
    EXPECT_EQ(rowHeading(ProductKind::print), "");
}

TEST(DesignControls, SlidersWriteTheirFieldsAndLargestPictureGoesThroughTheCluster)
{
    TestStudio data;
    BuyState s;
    s.designs.framedKind = ProductKind::collage;
    // The mount slider at 0 turns the mount mode to none. The gap slider writes only the active
    // collage's gap and leaves wall art's default untouched.
    setSliderValue(s, data.studio(), Control::mount, 0);
    EXPECT_EQ(s.designs.mountMode(), BuyDesigns::MountMode::none); // the mount section reads the same field
    setSliderValue(s, data.studio(), Control::gap, 1.25);
    EXPECT_EQ(s.designs.collage.gapInches, 1.25);
    EXPECT_EQ(s.designs.artPanel.gapInches, BuyDesigns().artPanel.gapInches);

    // A frame's own mount narrower than the shared one holds a larger picture.
    s.designs.framedKind = ProductKind::cluster;
    // With a 2-inch shared mount and frame 1's own 1 inch, writing 12 stores eachInches 12, but
    // the slider reads 14. The difference is 12 + 2 × (2 − 1), the frame's narrower mount on each
    // of two sides.
    s.designs.cluster.mountInches = 2;
    s.designs.cluster.setCellMountInches(1, 1);
    setSliderValue(s, data.studio(), Control::largestPicture, 12);
    EXPECT_EQ(s.designs.cluster.eachInches, 12);
    EXPECT_DOUBLE_EQ(sliderValue(s.designs, data.studio(), Control::largestPicture), 14);
    setSliderValue(s, data.studio(), Control::largestPicture, 4);
    EXPECT_EQ(s.designs.cluster.eachInches, 4);

    // The aspect is set and read on the cluster. The menu has five entries, with portrait 4:5
    // second.
    setAspectValue(s.designs, FrameAspect::landscape32);
    EXPECT_EQ(s.designs.cluster.eachAspect, FrameAspect::landscape32);
    EXPECT_EQ(aspectValue(s.designs), FrameAspect::landscape32);
    const auto aspects = aspectMenuItems();
    ASSERT_EQ(aspects.size(), 5u);
    EXPECT_EQ(aspects[1].title, "Portrait 4:5");
}

// Captions join the label and the value with two spaces. 24 inches shows as "24.0 in", and 10
// inches as "25.4 cm" or "254 mm".
TEST(DesignControls, CaptionsUseTheStudioUnit)
{
    AppSettings settings;
    struct Case
    {
        LengthUnit unit;
        double inches;
        QString caption;
    };
    const Case cases[] = {
        { LengthUnit::inches, 24, "Overall  24.0 in" },
        { LengthUnit::centimetres, 10, "Overall  25.4 cm" },
        { LengthUnit::millimetres, 10, "Overall  254 mm" },
    };
    for (const Case &c : cases) {
        settings.units = c.unit;
        EXPECT_EQ(sliderCaption("Overall", c.inches, settings), c.caption);
    }
}

// With no layout in use, the menu offers only a "New custom …" entry named for the kind. With a
// layout in use, it adds edit, duplicate and delete entries naming the layout in curly quotes.
TEST(DesignControls, CustomMenuOffersEditDuplicateAndDeleteOnlyForALayoutInUse)
{
    const CustomLayout layout = testCustomLayout(ProductKind::artPanel, "Hall", 2);
    const auto none = customLayoutMenu(ProductKind::artPanel, nullptr);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].title, "New custom wall art…");
    EXPECT_EQ(customLayoutMenu(ProductKind::collage, nullptr)[0].title, "New custom collage…");
    const auto some = customLayoutMenu(ProductKind::artPanel, &layout);
    ASSERT_EQ(some.size(), 4u);
    EXPECT_EQ(some[1].title, "Edit “Hall”…");
    EXPECT_EQ(some[2].title, "Duplicate “Hall”");
    EXPECT_EQ(some[3].title, "Delete “Hall”");
    EXPECT_EQ(some[3].command, CustomCommand::remove);

    // An unnamed source: " copy" from this menu, "Layout copy" from the preview's.
    const CustomLayout unnamed = testCustomLayout(ProductKind::collage, "", 2);
    const CustomLayout copy = menuDuplicate(unnamed);
    EXPECT_EQ(copy.name, " copy");
    EXPECT_EQ(buylayouts::duplicateOf(unnamed).name, "Layout copy");
    EXPECT_EQ(menuDuplicate(layout).name, "Hall copy");
    // The copy and its cells get fresh ids, while the cells keep their geometry.
    EXPECT_NE(copy.id, unnamed.id);
    EXPECT_NE(copy.cells[0].id, unnamed.cells[0].id);
    EXPECT_EQ(copy.cells[0].w, unnamed.cells[0].w);
}

// frameMountRows never gives fewer than one row. A frame's own mount counts even when it equals
// the shared one, and later changes to the shared value leave it alone.
TEST(DesignControls, OwnFrameMountsAreSetAndResetOneByOne)
{
    ClusterDesign d;
    d.mountInches = 1.5;
    EXPECT_EQ(frameMountRows(0), 1);
    EXPECT_EQ(frameMountRows(3), 3);
    d.setCellMountInches(1.5, 0); // the shared value still counts as the frame's own
    EXPECT_TRUE(hasOwnFrameMount(d, 0));
    EXPECT_FALSE(hasOwnFrameMount(d, 1));
    d.mountInches = 3;
    EXPECT_EQ(d.cellMountInches(0), 1.5);
    EXPECT_EQ(d.cellMountInches(1), 3);
    d.setCellMountInches(std::nullopt, 0);
    EXPECT_FALSE(hasOwnFrameMount(d, 0));
    EXPECT_FALSE(d.cellMounts); // the last reset leaves none
}

} // namespace
