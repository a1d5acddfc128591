// The texts of the cart lines made from Buy designs, the size picker's
// selection, which designs may be added, the "Print"-tagged photos and the
// rendered cart thumbnail.
#include "buy/CartLines.h"

#include "TestStudio.h"

#include "choose/FileNameOrder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct LineFixture
{
    TestStudio t;
    AppSettings settings;
    BuyDesigns designs;
    QUuid ivory;

    LineFixture()
    {
        MountColour c;
        c.name = QStringLiteral("Ivory");
        c.fillHex = QStringLiteral("#FFFFF0");
        // The designs refer to this colour only by its id, read here after the name and fill are
        // set. Giving a design an id the studio lacks makes the mount text use the word "mount"
        // instead of "Ivory".
        ivory = c.id;
        t.colours = { c };
        const QUuid oak = t.addFrame(1);
        t.frames.back().name = QStringLiteral("Oak");
        designs.single.frameID = oak;
        designs.collage.frameID = oak;
        designs.cluster.frameID = oak;
        designs.single.mountColourID = ivory;
        designs.collage.mountColourID = ivory;
        designs.cluster.mountColourID = ivory;
    }

    // Adds a photo with only a file name to the studio's items and returns its id. Placements
    // refer to photos by that id, and a line's detail text shows the name found through it.
    QUuid addPhoto(const char *name)
    {
        ImageItem item;
        item.filename = QString::fromUtf8(name);
        t.items.push_back(item);
        return item.id;
    }

    // Both helpers read the fixture's studio and settings at the time of the call. A test can
    // therefore change the fixture between calls and see the new texts.
    cartlines::LineTexts line() const { return cartlines::designLine(designs, t.studio(), settings); }
    QString mount() const { return cartlines::mountDescription(designs, t.studio(), settings); }
};

// A placement that names only a photo, with every other field at its default, so the tests depend
// only on which photo fills a cell.
Placement placed(const QUuid &id)
{
    Placement p;
    p.imageID = id;
    return p;
}

// Checks the mount text in each unit. 2 inches is 50.8 mm, shown rounded as "51 mm", and 5.08 cm,
// shown as "5.1 cm"; inches keep one decimal. A width of 0 or below gives "no mount" whatever the
// colour or double flag.
TEST(CartLines, MountDescriptionInEachUnit)
{
    struct Case
    {
        LengthUnit unit;
        double inches;
        bool colour;
        bool doubled;
        const char *text;
    };
    const std::vector<Case> cases {
        { LengthUnit::inches, 2, true, false, "2.0 in Ivory, single mount" },
        { LengthUnit::millimetres, 2, true, true, "51 mm Ivory, double mount" },
        { LengthUnit::centimetres, 2, true, false, "5.1 cm Ivory, single mount" },
        { LengthUnit::inches, 2, false, false, "2.0 in mount, single mount" },
        { LengthUnit::inches, 0, true, true, "no mount" },
        { LengthUnit::inches, -1, true, false, "no mount" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LineFixture f;
        f.settings.units = c.unit;
        f.designs.single.mountInches = c.inches;
        f.designs.single.doubleMount = c.doubled;
        // A fresh random id is not among the studio's colours, so the text falls back to "mount"
        // where the colour name would be.
        if (!c.colour)
            f.designs.single.mountColourID = QUuid::createUuid(); // deleted from the settings
        EXPECT_EQ(f.mount(), QString::fromUtf8(c.text));
    }
}

// Only the design of the current framed kind is read. The cluster's 1.5 inches and double flag
// show while it is active, and switching to the collage reads the collage's own 0-inch width.
TEST(CartLines, MountDescriptionReadsTheActiveFramedDesign)
{
    LineFixture f;
    f.designs.framedKind = ProductKind::cluster;
    f.designs.cluster.mountInches = 1.5;
    f.designs.cluster.doubleMount = true;
    EXPECT_EQ(f.mount(), QStringLiteral("1.5 in Ivory, double mount"));
    f.designs.framedKind = ProductKind::collage;
    f.designs.collage.mountInches = 0;
    EXPECT_EQ(f.mount(), QStringLiteral("no mount"));
}

// One fixture is walked through every kind, changing category and framed kind in turn. Each block
// therefore also relies on the fields set by the blocks before it.
TEST(CartLines, TextsOfEachKind)
{
    LineFixture f;
    const QUuid a = f.addPhoto("a.jpg");
    const QUuid b = f.addPhoto("b.jpg");
    const QUuid gone = QUuid::createUuid();

    // Single: the worked example, 18.8 × 22.0 inches overall.
    f.designs.single.placement = placed(a);
    // A 4:5 portrait picture with a 16-inch long side is 12.8 × 16 in. Adding 6 inches each way
    // gives the 18.8 × 22.0 overall size.
    EXPECT_EQ(f.line(),
        (cartlines::LineTexts { "Oak frame · 18.8 × 22.0 in overall", "Portrait 4:5 image 16\" · 2.0 in Ivory, single mount",
            "Image: a.jpg", { a } }));
    f.designs.single.imageInches = 12.5;
    // A placement whose photo is not in the studio still yields a line. The name shows as "—" and
    // the id is kept.
    f.designs.single.placement = placed(gone);
    const cartlines::LineTexts missing = f.line();
    EXPECT_TRUE(missing.subtitle.startsWith(QStringLiteral("Portrait 4:5 image 12.5\" · ")));
    EXPECT_EQ(missing.detail, QStringLiteral("Image: —"));
    EXPECT_EQ(missing.imageIDs, std::vector<QUuid> { gone });

    // Collage 2 × 2: cells count, not photos; repeats and the missing photo's
    // id stay in the ids, the missing one leaves the file list.
    f.designs.framedKind = ProductKind::collage;
    // Four cells of a 2 × 2 collage, where the second cell names a photo the studio lacks.
    f.designs.collage.placements = { placed(a), placed(gone), placed(b), placed(a) };
    const cartlines::LineTexts collage = f.line();
    EXPECT_EQ(collage.title, QStringLiteral("Collage · 4 grid · Oak frame"));
    EXPECT_TRUE(collage.subtitle.endsWith(QStringLiteral(" overall · 4 images · 2.0 in Ivory, single mount")));
    EXPECT_EQ(collage.detail, QStringLiteral("a.jpg, b.jpg, a.jpg"));
    EXPECT_EQ(collage.imageIDs, (std::vector<QUuid> { a, gone, b, a }));

    f.designs.framedKind = ProductKind::cluster;
    f.designs.cluster.placements = { placed(b) };
    const cartlines::LineTexts cluster = f.line();
    // The cluster starts as the three-across triptych. It shows its own 1.5-inch mount, not the 2
    // inches of the other designs.
    EXPECT_EQ(cluster.title, QStringLiteral("Triptych (3 across) · 3 frames · Oak"));
    EXPECT_TRUE(cluster.subtitle.endsWith(QStringLiteral(" in wall · 1.5 in Ivory, single mount")));
    EXPECT_EQ(cluster.detail, QStringLiteral("b.jpg"));

    // Wall art is chosen by category, not by framed kind. Its count comes from the 2 × 3 layout's
    // six cells though only one is filled, and its text has no frame or mount.
    f.designs.category = ProductCategory::artPanel;
    f.designs.artPanel.layoutID = QStringLiteral("2x3");
    f.designs.artPanel.placements = { placed(a) };
    const cartlines::LineTexts art = f.line();
    EXPECT_TRUE(art.title.startsWith(QStringLiteral("Wall art · 6 grid · ")));
    EXPECT_EQ(art.subtitle, QStringLiteral("6 images · no frame or mount"));
    EXPECT_EQ(art.imageIDs, std::vector<QUuid> { a });

    f.designs.category = ProductCategory::canvas;
    f.designs.canvasDesign.widthInches = 20;
    f.designs.canvasDesign.heightInches = 30;
    f.settings.units = LengthUnit::centimetres;
    // 20 × 30 inches is 50.8 × 76.2 cm. With no placement, the canvas line shows "—" and has an
    // empty id list.
    EXPECT_EQ(f.line(), (cartlines::LineTexts { "Canvas / block · 50.8 × 76.2 cm", "Borderless", "Image: —", {} }));

    f.designs.category = ProductCategory::print;
    f.designs.printDesign.placement = placed(b);
    f.settings.units = LengthUnit::millimetres;
    // The print design's default 10 × 8 inches reads as 254 × 203 mm, because 8 × 25.4 = 203.2 is
    // rounded to whole millimetres.
    EXPECT_EQ(f.line(), (cartlines::LineTexts { "Print · 254 × 203 mm", "Borderless", "Image: b.jpg", { b } }));
}

// Six photos are placed, then a layout with fewer cells is chosen. The line must order only the
// photos of the first cells, while the design keeps all six so a wider layout brings them back.
TEST(CartLines, AShrunkLayoutOrdersOnlyThePhotosOfItsCells)
{
    struct Case
    {
        const char *name;
        ProductCategory category;
        ProductKind framedKind;
        const char *wideLayout;
        const char *narrowLayout;
    };
    const std::vector<Case> cases {
        { "collage", ProductCategory::framed, ProductKind::collage, "2x3", "2x2" },
        { "cluster", ProductCategory::framed, ProductKind::cluster, "2x2", "1x3" },
        { "wall art", ProductCategory::artPanel, ProductKind::single, "2x3", "2x2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LineFixture f;
        std::vector<QUuid> ids;
        std::vector<Placement> placements;
        for (const char *name : { "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg" }) {
            ids.push_back(f.addPhoto(name));
            placements.push_back(placed(ids.back()));
        }
        f.designs.category = c.category;
        f.designs.framedKind = c.framedKind;
        // The cluster case is tested first because its category stays framed. Wall art is told
        // apart by category, since its framed kind is left at single.
        std::vector<Placement> &design = c.framedKind == ProductKind::cluster ? f.designs.cluster.placements
            : c.category == ProductCategory::artPanel                         ? f.designs.artPanel.placements
                                                                              : f.designs.collage.placements;
        QString &layout = c.framedKind == ProductKind::cluster ? f.designs.cluster.layoutID
            : c.category == ProductCategory::artPanel          ? f.designs.artPanel.layoutID
                                                               : f.designs.collage.layoutID;
        design = placements;
        layout = QString::fromUtf8(c.narrowLayout);
        // The narrow layouts hold 1 × 3 = 3 cells for the cluster and 2 × 2 = 4 for the others.
        const int cells = c.framedKind == ProductKind::cluster ? 3 : 4;

        const cartlines::LineTexts narrow = f.line();
        EXPECT_EQ(narrow.imageIDs, std::vector<QUuid>(ids.begin(), ids.begin() + cells));
        EXPECT_EQ(narrow.detail,
            cells == 3 ? QStringLiteral("p1.jpg, p2.jpg, p3.jpg") : QStringLiteral("p1.jpg, p2.jpg, p3.jpg, p4.jpg"));
        // The hidden placements stay in the design: the wider layout orders them again.
        EXPECT_EQ(design.size(), placements.size());
        layout = QString::fromUtf8(c.wideLayout);
        const cartlines::LineTexts wide = f.line();
        // The wide layouts are 2 × 2 for the cluster (4 cells) and 2 × 3 for the others (6 cells).
        // Only the six-cell layouts order all six photos again.
        EXPECT_EQ(wide.imageIDs.size(), c.framedKind == ProductKind::cluster ? 4u : 6u);
    }
}

// A design can be added only with a photo in a cell the layout shows. Framed kinds also need a
// frame the studio still has, while wall art needs no frame.
TEST(CartLines, CanAddDesign)
{
    LineFixture f;
    const QUuid a = f.addPhoto("a.jpg");
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio())); // no photo
    f.designs.single.placement = placed(a);
    EXPECT_TRUE(cartlines::canAddDesign(f.designs, f.t.studio()));
    f.designs.single.frameID = QUuid::createUuid(); // a removed frame
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio()));

    f.designs.framedKind = ProductKind::collage;
    // The 2 × 2 collage has cells 0 to 3, so the photo at index 4 does not count. Moving a photo
    // into index 2 makes the design addable.
    f.designs.collage.placements = { Placement {}, Placement {}, Placement {}, Placement {}, placed(a) }; // beyond the cells
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio()));
    f.designs.collage.placements[2] = placed(a);
    EXPECT_TRUE(cartlines::canAddDesign(f.designs, f.t.studio()));
    f.designs.collage.frameID.reset();
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio()));

    f.designs.category = ProductCategory::artPanel;
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio()));
    f.designs.artPanel.placements = { placed(a) };
    EXPECT_TRUE(cartlines::canAddDesign(f.designs, f.t.studio())); // no frame needed

    f.designs.category = ProductCategory::print;
    EXPECT_FALSE(cartlines::canAddDesign(f.designs, f.t.studio()));
    f.designs.printDesign.placement = placed(a);
    EXPECT_TRUE(cartlines::canAddDesign(f.designs, f.t.studio()));
}

TEST(CartLines, SizePresetSelectionReadsAndWrites)
{
    const AppSettings settings; // 10 × 8, 8 × 8, 8 × 6
    EXPECT_EQ(cartlines::sizePresetTag(SizePreset { {}, 10, 8 }), QStringLiteral("10.0x8.0"));
    EXPECT_EQ(cartlines::sizePresetTag(SizePreset { {}, 10.5, 0.1 }), QStringLiteral("10.5x0.1"));

    FlatDesign flat;
    EXPECT_EQ(cartlines::sizePresetSelection(flat, settings.printSizes), QStringLiteral("10.0x8.0"));
    // Flipping swaps width and height. 8 × 10 matches none of the default presets, so the
    // selection becomes "custom".
    cartlines::flipOrientation(flat);
    EXPECT_EQ(flat.widthInches, 8);
    EXPECT_EQ(flat.heightInches, 10);
    EXPECT_EQ(cartlines::sizePresetSelection(flat, settings.printSizes), QStringLiteral("custom"));

    struct Case
    {
        std::optional<QString> tag;
        double width;
        double height;
    };
    // No tag and "custom" leave the size alone. Empty parts between the "x"s are skipped, so
    // "x12.5xx9x" sets 12.5 × 9. Three numbers, non-numbers or a single number are refused and
    // keep 8 × 10.
    const std::vector<Case> cases {
        { std::nullopt, 8, 10 },
        { QStringLiteral("custom"), 8, 10 },
        { QStringLiteral("8.0x6.0"), 8, 6 },
        { QStringLiteral("x12.5xx9x"), 12.5, 9 },
        { QStringLiteral("8x6x4"), 8, 10 },
        { QStringLiteral("axb"), 8, 10 },
        { QStringLiteral("12"), 8, 10 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag.value_or(QStringLiteral("none")).toStdString());
        FlatDesign d;
        d.widthInches = 8;
        d.heightInches = 10;
        cartlines::setSizePresetSelection(d, c.tag);
        EXPECT_EQ(d.widthInches, c.width);
        EXPECT_EQ(d.heightInches, c.height);
    }
}

// The tag is matched by name without regard to case, so "print" matches "Print". Untagged IMG_5 is
// left out, and the rest come back as IMG_2, IMG_3, IMG_10, not in plain text order.
TEST(CartLines, PrintTaggedPhotosInFileOrderTurnedToTheirOrientation)
{
    AppSettings settings;
    TagDef print;
    print.name = QStringLiteral("print");
    settings.tags = { print };
    const auto photo = [&](const char *name, qint64 w, qint64 h, bool tagged) {
        ImageItem item;
        item.filename = QString::fromUtf8(name);
        item.pixelWidth = w;
        item.pixelHeight = h;
        if (tagged)
            item.tagIDs = { print.id };
        return item;
    };
    const std::vector<ImageItem> items { photo("IMG_10", 3000, 2000, true), photo("IMG_2", 2000, 3000, true),
        photo("IMG_5", 2000, 3000, false), photo("IMG_3", 2000, 2000, true) };
    FileNameOrder order;
    const std::vector<ImageItem> tagged = cartlines::photosTagged(items, settings, QStringLiteral("Print"), order);
    ASSERT_EQ(tagged.size(), 3u);

    FlatDesign design; // 10 × 8
    QStringList titles;
    for (const ImageItem &p : tagged) {
        // printSizeFor turns the design's 10 × 8 to the photo's orientation. The portrait IMG_2
        // gets 8 × 10, while the square IMG_3 and the landscape IMG_10 keep 10 × 8.
        const cartlines::LineTexts line = cartlines::printTaggedLine(p, cartlines::printSizeFor(p, design));
        titles << p.filename + QLatin1Char(' ') + line.title;
        EXPECT_EQ(line.subtitle, QStringLiteral("Borderless"));
        EXPECT_EQ(line.detail, QStringLiteral("Image: ") + p.filename);
        EXPECT_EQ(line.imageIDs, std::vector<QUuid> { p.id });
    }
    EXPECT_EQ(titles, QStringList({ "IMG_2 Print · 8×10\"", "IMG_3 Print · 10×8\"", "IMG_10 Print · 10×8\"" }));

    // The title shows whole inches, so a width of 10.5 appears as 11.
    design.widthInches = 10.5;
    EXPECT_EQ(cartlines::printTaggedLine(tagged[2], cartlines::printSizeFor(tagged[2], design)).title,
        QStringLiteral("Print · 11×8\""));

    // With default settings no tag named "Digital" exists, so no photo is returned.
    EXPECT_TRUE(cartlines::photosTagged(items, AppSettings {}, QStringLiteral("Digital"), order).empty());
}

// The thumbnail is drawn at scale 2, so each point becomes two pixels and 788 × 636 points become
// 1576 × 1272 pixels. The 28 extra points make a 14-point margin on each side. Pixel (10, 10) lies
// in that margin, and pixel (788, 636), the centre, lies inside the red photo.
TEST(CartLines, ThumbnailIsTheProductOnGreyAtScaleTwo)
{
    QImage photo(40, 32, QImage::Format_RGB32);
    photo.fill(Qt::red);

    // A 20 × 16 print: 38 points per inch, 760 × 608 points, padded 788 × 636.
    const double k = cartlines::thumbnailPointsPerInch(QSizeF(20, 16));
    // The 20-inch print gets 38 and the 10-inch one 76 points per inch, both 760 divided by the
    // longer side. The half-inch print gets 760, not 1520.
    EXPECT_EQ(k, 38);
    EXPECT_EQ(cartlines::thumbnailPointsPerInch(QSizeF(0.5, 0.25)), 760);
    const Result<QImage> drawn = cartlines::drawCartThumbnail(FlatProductDrawing { 20, 16, photo, Placement {}, k });
    ASSERT_TRUE(drawn.ok());
    ASSERT_EQ(drawn->size(), QSize(1576, 1272));
    EXPECT_EQ(drawn->pixelColor(10, 10).red(), 41); // the grey margin
    EXPECT_EQ(drawn->pixelColor(10, 10).green(), 41);
    EXPECT_EQ(drawn->pixelColor(788, 636), QColor(Qt::red)); // the photo
}

// The size a photo is read at for its cart thumbnail: the longer side of the
// photo as the thumbnail draws it, covering the print's face at scale 2.
TEST(CartLines, ThumbnailPhotoPixelsAreThoseTheThumbnailDraws)
{
    struct Case
    {
        const char *what;
        QSizeF inches;
        QSizeF photo;
        Placement placement;
        int pixels;
    };
    // Only the zoom differs from a default placement. The zoomed case therefore needs the first
    // case's 1824 pixels times 1.5, which is 2736.
    Placement zoomed;
    zoomed.zoom = 1.5;
    const std::vector<Case> cases {
        // 10 × 8 at 76 points per inch: a face of 1520 × 1216 pixels, which a
        // 3:2 photo covers at 1824 × 1216.
        { "landscape 3:2 on 10 × 8", { 10, 8 }, { 6000, 4000 }, {}, 1824 },
        { "portrait 2:3 on 8 × 10", { 8, 10 }, { 4000, 6000 }, {}, 1824 },
        { "only the proportions count", { 10, 8 }, { 2560, 1707 }, {}, 1824 },
        { "square on 10 × 8", { 10, 8 }, { 2000, 2000 }, {}, 1520 },
        { "zoomed by 1.5", { 10, 8 }, { 6000, 4000 }, zoomed, 2736 },
        { "a 20 × 16 face", { 20, 16 }, { 6000, 4000 }, {}, 1824 },
        { "unknown size: read whole", { 10, 8 }, { 0, 0 }, {}, 0 },
    };
    // Each case uses the points per inch the thumbnail itself would use. A 20 × 16 face at 38 per
    // inch is then 1520 × 1216 pixels, the same as 10 × 8 at 76, and needs the same 1824. A square
    // photo covering that face needs 1520, and a 0 × 0 photo gives 0, meaning the whole file is
    // read.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FlatProductDrawing flat { c.inches.width(), c.inches.height(), QImage(), c.placement,
            cartlines::thumbnailPointsPerInch(c.inches) };
        EXPECT_EQ(cartlines::thumbnailPhotoPixels(flat, c.photo), c.pixels);
    }
}

} // namespace
