// The Buy photos pane's order and filters, what a click does per category,
// which photos are outlined, and the texts of layouts and file lists.
#include "buy/BuyPhotos.h"

#include "TestStudio.h"

#include "buy/BuyLayouts.h"
#include "buy/BuyTexts.h"
#include "buy/CartLines.h"
#include "choose/FileNameOrder.h"
#include "model/GridLayout.h"
#include "model/ResolvedCells.h"

#include <gtest/gtest.h>

namespace {

// Builds a photo with only the fields the filters read: filename, decision, favourite flag and tag
// ids. By default a photo is undecided, not a favourite and has no tags.
ImageItem named(const char *name, Decision decision = Decision::undecided, bool favourite = false, std::vector<QUuid> tags = {})
{
    ImageItem item;
    item.filename = QString::fromUtf8(name);
    item.decision = decision;
    item.isFavorite = favourite;
    item.tagIDs = std::move(tags);
    return item;
}

// Keeps the order of the input, so comparing the result against a QStringList checks the order as
// well as which photos are present.
QStringList names(const std::vector<const ImageItem *> &photos)
{
    QStringList out;
    for (const ImageItem *p : photos)
        out.append(p->filename);
    return out;
}

// The numbers in names are compared by value and letter case does not split the names. So IMG_2 <
// img_3 < IMG_10, where a plain character sort would put IMG_10 before IMG_2. Plain letters come
// first.
TEST(BuyPhotos, ListedInFileManagerOrder)
{
    FileNameOrder order;
    // The items are given in a scrambled order, so the result can only come out right if
    // filteredPhotos sorts it.
    const std::vector<ImageItem> items { named("IMG_10"), named("img_3"), named("IMG_2"), named("b"), named("a") };
    EXPECT_EQ(
        names(buyphotos::filteredPhotos(items, BuyState {}, {}, order)), QStringList({ "a", "b", "IMG_2", "img_3", "IMG_10" }));
}

// Each case starts from a fresh BuyState and changes only its own filter fields, so no filter
// carries over from one case to the next.
TEST(BuyPhotos, FiltersCombine)
{
    const QUuid t1 = QUuid::createUuid();
    const QUuid t2 = QUuid::createUuid();
    const std::vector<ImageItem> items {
        named("1", Decision::yes, true, { t1, t2 }),
        named("2", Decision::yes, false, { t1 }),
        named("3", Decision::maybe, true, { t2 }),
        named("4", Decision::no),
    };
    // Only photo 1 counts as already in the cart. This is what the "not ordered" cases remove.
    const QSet<QUuid> ordered { items[0].id };
    FileNameOrder order;
    // Each case holds the label shown on failure, the change to the filter, the set of ordered ids
    // to pass, and the filenames expected in display order.
    struct Case
    {
        const char *name;
        std::function<void(BuyState &)> set;
        QSet<QUuid> ordered;
        QStringList shown;
    };
    // A tag filter keeps a photo only if it has every listed tag: {t1, t2} keeps only 1, while
    // {t2} keeps 1 and 3. Filters intersect, so yes plus favourite leaves just 1. The maybe bucket
    // holds only 3, and a fresh tag that no photo carries removes 3 as well, leaving nothing. With
    // an empty cart, "not ordered" hides nothing.
    const std::vector<Case> cases {
        { "none", [](BuyState &) {}, ordered, { "1", "2", "3", "4" } },
        { "yes", [](BuyState &s) { s.photoFilter.bucket = Decision::yes; }, ordered, { "1", "2" } },
        { "favourites", [](BuyState &s) { s.photoFilter.favoritesOnly = true; }, ordered, { "1", "3" } },
        { "not ordered", [](BuyState &s) { s.photoFilter.notOrderedOnly = true; }, ordered, { "2", "3", "4" } },
        { "not ordered, empty cart", [](BuyState &s) { s.photoFilter.notOrderedOnly = true; }, {}, { "1", "2", "3", "4" } },
        { "both tags",
            [&](BuyState &s) {
                s.photoFilter.tags = { t1, t2 };
            },
            ordered, { "1" } },
        { "one tag", [&](BuyState &s) { s.photoFilter.tags = { t2 }; }, ordered, { "1", "3" } },
        { "yes and favourite",
            [](BuyState &s) {
                s.photoFilter.bucket = Decision::yes;
                s.photoFilter.favoritesOnly = true;
            },
            ordered, { "1" } },
        { "nothing left",
            [](BuyState &s) {
                s.photoFilter.bucket = Decision::maybe;
                s.photoFilter.tags = { QUuid::createUuid() };
            },
            ordered, {} },
    };
    // SCOPED_TRACE adds the case label to any failure inside the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuyState s;
        c.set(s);
        EXPECT_EQ(names(buyphotos::filteredPhotos(items, s, c.ordered, order)), c.shown);
    }
}

// One BuyState is carried through every category in turn, so each step starts from the designs the
// earlier taps left behind.
TEST(BuyPhotos, AClickActsByCategoryAndOutlinesFollow)
{
    const QUuid p1 = QUuid::createUuid();
    const QUuid p2 = QUuid::createUuid();
    const TestStudio data;
    // A photo counts as outlined when it is in the set highlightedPhotos returns for the state and
    // the studio.
    const auto outlined
        = [&](const BuyState &s, const QUuid &id) { return buyphotos::highlightedPhotos(s, data.studio()).contains(id); };
    BuyState s;
    // Only the framed kind and the cell are set; the category is left at its default. A tap on
    // cell 2 then fills a placement list of three entries, indices 0 to 2.
    s.designs.framedKind = ProductKind::collage;
    s.selectedCell = 2;
    buyphotos::photoTapped(s, p1);
    ASSERT_EQ(s.designs.collage.placements.size(), 3u);
    EXPECT_EQ(s.designs.collage.placements[2].imageID, p1);
    // The zoom is raised here so the next tap can be seen putting it back to 1.
    s.designs.collage.placements[2].zoom = 3;
    buyphotos::photoTapped(s, p2); // replaces, resets zoom, stays on the cell
    // The tap replaces the image, puts the zoom back to 1 and sets the other two placement values
    // to 0.
    EXPECT_EQ(s.designs.collage.placements[2], (Placement { p2, 1, 0, 0 }));
    EXPECT_EQ(s.selectedCell, 2);
    // The outline follows what the cell shows, so p1 loses its outline as soon as p2 replaces it.
    EXPECT_TRUE(outlined(s, p2));
    EXPECT_FALSE(outlined(s, p1));

    // In the album a tap sets the cover. The collage's p2 is then no longer outlined, because only
    // the current category counts.
    s.designs.category = ProductCategory::album;
    buyphotos::photoTapped(s, p1);
    EXPECT_EQ(s.album.coverImageID, p1);
    EXPECT_TRUE(outlined(s, p1));
    EXPECT_FALSE(outlined(s, p2)); // only the cover in the album

    s.designs.category = ProductCategory::digital;
    // The second tap on the same photo leaves it selected instead of clearing the selection.
    buyphotos::photoTapped(s, p2);
    buyphotos::photoTapped(s, p2);
    EXPECT_EQ(s.selectedPhotoID, p2);
    EXPECT_TRUE(outlined(s, p2));

    s.designs.category = ProductCategory::canvas;
    // A tap in the canvas category fills only the canvas design; the print design's placement
    // stays empty.
    buyphotos::photoTapped(s, p1);
    EXPECT_EQ(s.designs.canvasDesign.placement.imageID, p1);
    EXPECT_FALSE(s.designs.printDesign.placement.imageID.has_value());
    EXPECT_EQ(buyphotos::photoHelpText(ProductCategory::canvas),
        QStringLiteral("Drag onto a cell · click to place · right-click for bucket/tags"));
}

// A photo is used only while a cell of the current layout shows it: after a
// switch to a layout with fewer cells the photos beyond them are placed but
// not outlined, exactly the photos a cart line of the design lists.
TEST(BuyPhotos, UsedPhotosAreTheOnesTheLayoutShows)
{
    TestStudio data;
    // The same frame is given to the single, collage and cluster designs further down.
    data.defaultFrame = data.addFrame(1);
    // A two-cell custom Wall Art layout, stored in the studio, so the custom-layout case can
    // switch to it by id.
    data.layouts.push_back(testCustomLayout(ProductKind::artPanel, QStringLiteral("Two"), 2));
    const QUuid twoCells = data.layouts.back().id;
    std::vector<QUuid> photos;
    for (int i = 0; i < 4; ++i)
        photos.push_back(QUuid::createUuid());
    struct Case
    {
        const char *name;
        ProductCategory category;
        ProductKind framedKind;
        std::function<void(BuyDesigns &)> fewerCells;
        size_t shown;
    };
    // Replaces the placements with one entry per photo, in order, each at zoom 1 with the other
    // two values at 0.
    const auto placeAll = [&](std::vector<Placement> &placements) {
        placements.clear();
        for (const QUuid &id : photos)
            placements.push_back(Placement { id, 1, 0, 0 });
    };
    // Each design starts with four photos in four cells. After the switch only the first cells of
    // the new layout keep their photos in view. For example, 1x3 keeps photos 0 to 2 outlined, and
    // 2x1 or the two-cell custom layout keeps photos 0 and 1.
    const std::vector<Case> cases {
        { "Wall Art 2x2 to 3 across", ProductCategory::artPanel, ProductKind::single,
            [](BuyDesigns &d) { d.artPanel.layoutID = QStringLiteral("1x3"); }, 3 },
        { "Wall Art 2x2 to a custom layout of 2", ProductCategory::artPanel, ProductKind::single,
            [&](BuyDesigns &d) { d.artPanel.customLayoutID = twoCells; }, 2 },
        { "collage 2x2 to 2 stacked", ProductCategory::framed, ProductKind::collage,
            [](BuyDesigns &d) { d.collage.layoutID = QStringLiteral("2x1"); }, 2 },
        { "cluster 2x2 to 3 across", ProductCategory::framed, ProductKind::cluster,
            [](BuyDesigns &d) { d.cluster.layoutID = QStringLiteral("1x3"); }, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BuyState s;
        s.designs.category = c.category;
        s.designs.framedKind = c.framedKind;
        s.designs.single.frameID = s.designs.collage.frameID = s.designs.cluster.frameID = data.defaultFrame;
        placeAll(s.designs.artPanel.placements);
        placeAll(s.designs.collage.placements);
        placeAll(s.designs.cluster.placements);
        // The cluster's layout is set to 2x2 here, so its four placements are all in view before
        // the switch.
        s.designs.cluster.layoutID = QStringLiteral("2x2");
        // Before the switch, all four photos are outlined.
        EXPECT_EQ(buyphotos::highlightedPhotos(s, data.studio()), QSet<QUuid>(photos.begin(), photos.end()));

        c.fewerCells(s.designs);
        // These are the first c.shown photos in placement order. For c.shown = 3 they are photos
        // 0, 1 and 2.
        const std::vector<QUuid> shown(photos.begin(), photos.begin() + ptrdiff_t(c.shown));
        EXPECT_EQ(buyphotos::highlightedPhotos(s, data.studio()), QSet<QUuid>(shown.begin(), shown.end()));
        // The design's cart line lists the same photos in the same order, so the outline and the
        // order always agree.
        EXPECT_EQ(cartlines::designLine(s.designs, data.studio(), AppSettings {}).imageIDs, shown);
    }
}

TEST(BuyTexts, LayoutNamesAndFileLists)
{
    TestStudio data;
    BuyDesigns d;
    // A fresh collage design is named after the "2x2" collage preset.
    EXPECT_EQ(buytexts::layoutDisplayName(d, data.studio(), ProductKind::collage),
        gridlayout::gridLayoutForID(QStringLiteral("2x2"), gridlayout::collageGridPresets()).name);
    // An id that matches no preset falls back to the first collage preset's name.
    d.collage.layoutID = QStringLiteral("nope");
    EXPECT_EQ(buytexts::layoutDisplayName(d, data.studio(), ProductKind::collage), gridlayout::collageGridPresets().front().name);
    CustomLayout custom;
    custom.name = QStringLiteral("Stairway");
    // The custom layout is stored in the studio, so pointing the cluster's customLayoutID at it
    // uses the layout's own name.
    data.layouts.push_back(custom);
    d.cluster.customLayoutID = custom.id;
    EXPECT_EQ(buytexts::layoutDisplayName(d, data.studio(), ProductKind::cluster), QStringLiteral("Stairway"));
    d.artPanel.customLayoutID = QUuid::createUuid(); // not stored: its preset
    // The art panel falls back to the name of the "2x2" preset from the collage presets.
    EXPECT_EQ(buytexts::layoutDisplayName(d, data.studio(), ProductKind::artPanel),
        gridlayout::gridLayoutForID(QStringLiteral("2x2"), gridlayout::collageGridPresets()).name);
    // A single frame has no layout, so its name is empty.
    EXPECT_TRUE(buytexts::layoutDisplayName(d, data.studio(), ProductKind::single).isEmpty());

    const std::vector<ImageItem> items { named("a.jpg"), named("b.jpg") };
    // Filenames are joined with ", " in the order of the ids given. An empty slot and an id that
    // matches no item are skipped. Here {b, empty, unknown, a} gives "b.jpg, a.jpg".
    EXPECT_EQ(buytexts::imageFilenames({ items[1].id, std::nullopt, QUuid::createUuid(), items[0].id }, items),
        QStringLiteral("b.jpg, a.jpg"));
    // With nothing to name, the result is empty, not a stray separator.
    EXPECT_TRUE(buytexts::imageFilenames({ std::nullopt }, items).isEmpty());
}

} // namespace

namespace {

// The design uses the 1x2 collage preset with 3:2 landscape cells. Editing it builds a custom
// layout whose size and cell geometry match the cells resolved from the same collage design.
TEST(BuyLayouts, EditingAGridPresetMakesALayoutOfItsCells)
{
    TestStudio data;
    BuyDesigns d;
    d.framedKind = ProductKind::collage;
    d.collage.layoutID = QStringLiteral("1x2");
    d.collage.cellAspect = FrameAspect::landscape32;
    // Nothing is stored in the studio yet, so the layout is built from the preset.
    const CustomLayout made = buylayouts::layoutForEditing(d, data.studio());
    const ResolvedCells cells = resolvedcells::resolvedCollageCells(d.collage, {});
    EXPECT_EQ(made.kind, ProductKind::collage);
    EXPECT_EQ(made.name, buytexts::layoutDisplayName(d, data.studio(), ProductKind::collage));
    EXPECT_DOUBLE_EQ(made.aspectW, cells.widthInches);
    EXPECT_DOUBLE_EQ(made.aspectH, cells.heightInches);
    ASSERT_EQ(made.cells.size(), cells.cells.size());
    EXPECT_DOUBLE_EQ(made.cells[1].x, cells.cells[1].x());
    EXPECT_DOUBLE_EQ(made.cells[1].w, cells.cells[1].width());
    // The 3:2 landscape aspect becomes a per-cell aspect of 3 by 2.
    EXPECT_EQ(made.cells[1].aspectW, 3);
    EXPECT_EQ(made.cells[1].aspectH, 2);
    // No cell has a mount of its own; the layout's default mount of 1.5 inches applies to all of
    // them.
    EXPECT_FALSE(made.cells[1].mountInches.has_value());
    EXPECT_EQ(made.defaultMountInches, 1.5);

    // Saved and in use: that layout itself.
    data.layouts.push_back(made);
    // Once the layout is stored and selected through customLayoutID, editing returns the stored
    // layout unchanged instead of rebuilding it.
    d.collage.customLayoutID = made.id;
    EXPECT_EQ(buylayouts::layoutForEditing(d, data.studio()), made);

    d.framedKind = ProductKind::cluster;
    // The cluster's untouched default design builds a three-cell layout with 4:5 cells.
    const CustomLayout cluster = buylayouts::layoutForEditing(d, data.studio());
    EXPECT_EQ(cluster.kind, ProductKind::cluster);
    ASSERT_EQ(cluster.cells.size(), 3u);
    EXPECT_EQ(cluster.cells[0].aspectW, 4);
    EXPECT_EQ(cluster.cells[0].aspectH, 5);
}

// A duplicate gets a new id for itself and for each cell but copies the geometry. Its name is the
// source's name plus " copy", and an empty name becomes "Layout copy".
TEST(BuyLayouts, ADuplicateHasNewIdsAndACopyName)
{
    CustomLayout source;
    source.name.clear();
    source.cells.resize(2);
    const CustomLayout copy = buylayouts::duplicateOf(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_NE(copy.cells[0].id, source.cells[0].id);
    EXPECT_EQ(copy.cells[1].w, source.cells[1].w);
    EXPECT_EQ(copy.name, QStringLiteral("Layout copy"));
    source.name = QStringLiteral("Stairway");
    EXPECT_EQ(buylayouts::duplicateOf(source).name, QStringLiteral("Stairway copy"));
}

} // namespace
