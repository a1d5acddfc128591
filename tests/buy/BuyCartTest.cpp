// Buy designs put into the store's cart: one saved line per design or per
// "Print"-tagged photo, each with its own thumbnail file in the cart folder.
#include "buy/BuyCart.h"

#include "app/GrabSupport.h"
#include "buy/CartLines.h"
#include "buy/DesignImages.h"
#include "choose/FileNameOrder.h"
#include "order/CartView.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/FakeDialogs.h"
#include "support/QtTryAsserts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture and an observed store, whose saves the fixture records as "saved"
// events.
struct BuyCartTest : ::testing::Test
{
    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeObservedStore();

    // Builds an ImageItem with only a name, pixel size and tags; no picture file is written for
    // it.
    ImageItem photo(const char *name, qint64 w, qint64 h, std::vector<QUuid> tags = {})
    {
        ImageItem item;
        item.filename = QString::fromUtf8(name);
        item.pixelWidth = w;
        item.pixelHeight = h;
        item.tagIDs = std::move(tags);
        return item;
    }
};

TEST_F(BuyCartTest, AddingADesignTwiceGivesTwoSavedLinesWithTheirOwnThumbnails)
{
    // A one-inch Oak frame holding a 3000×2000 photo as the single design.
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.widthInchesParsed = 1;
    store->setFrames({ oak });
    const ImageItem a = photo("a.jpg", 3000, 2000);
    store->setItems({ a });

    BuyDesigns designs;
    designs.single.frameID = oak.id;
    designs.single.placement.imageID = a.id;
    const DesignStudio studio = DesignStudio::of(*store, nullptr);
    // The store's earlier work is let finish first, so the one "saved" event counted below belongs
    // to the two adds.
    fixture.settle(*store);
    buycart::addDesign(*store, designs, studio);
    buycart::addDesign(*store, designs, studio);

    ASSERT_EQ(store->cart().size(), 2u);
    // Both lines in one write of the session file.
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(fixture.events.count(QStringLiteral("saved")), 1);
    EXPECT_EQ(fixture.disk.files(), QStringList { QStringLiteral("library.json") });
    const CartItem &line = store->cart().front();
    EXPECT_EQ(line.title, QStringLiteral("Oak frame · 18.8 × 22.0 in overall"));
    EXPECT_EQ(line.detail, QStringLiteral("Image: a.jpg"));
    EXPECT_EQ(line.imageIDs, std::vector<QUuid> { a.id });
    EXPECT_EQ(line.price, 0);
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.kind, CartLineKind::product);
    EXPECT_NE(store->cart()[1].id, line.id);
    // The pictures follow the lines.
    EXPECT_TRUE(line.thumbnailPath.isEmpty());
    // Polls while processing events until the rendering of both pictures has finished.
    QTRY_COMPARE(store->cartPicturesPending(), 0);
    // Each line gets its own file in the cart folder, even for the same design twice.
    EXPECT_NE(store->cart()[1].thumbnailPath, line.thumbnailPath);
    EXPECT_EQ(QFileInfo(line.thumbnailPath).absolutePath(), QFileInfo(fixture.paths.cartFolder()).absoluteFilePath());
    const QImage thumbnail(line.thumbnailPath);
    EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 1576); // 22 inches at 760 ÷ 22 points, padded, scale 2
}

// Three photos carry the Print tag and IMG_4 does not, so three lines are expected. FileNameOrder
// compares the numbers, putting IMG_2 and IMG_3 before IMG_10.
TEST_F(BuyCartTest, AddAllPrintTaggedMakesOneLinePerPhotoInFileOrder)
{
    TagDef print;
    print.name = QStringLiteral("Print");
    AppSettings settings = store->settings();
    settings.tags = { print };
    store->setSettings(settings);
    store->setItems({ photo("IMG_10", 2000, 2000, { print.id }), photo("IMG_2", 2000, 3000, { print.id }),
        photo("IMG_3", 3000, 2000, { print.id }), photo("IMG_4", 3000, 2000) });

    BuyDesigns designs; // print 10 × 8
    designs.category = ProductCategory::canvas; // the print design is used whatever the category
    const DesignStudio studio = DesignStudio::of(*store, nullptr);
    FileNameOrder order;
    fixture.settle(*store);
    // Returns true when at least one line was added.
    EXPECT_TRUE(buycart::addAllPrintTagged(*store, designs, studio, order));
    // The three lines in one write of the session file, their pictures after.
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(fixture.events.count(QStringLiteral("saved")), 1);
    EXPECT_EQ(fixture.disk.files(), QStringList { QStringLiteral("library.json") });
    QTRY_COMPARE(store->cartPicturesPending(), 0);

    QStringList lines;
    for (const CartItem &line : store->cart()) {
        lines << line.title + QStringLiteral(" | ") + line.detail;
        const QImage thumbnail(line.thumbnailPath);
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 1576);
    }
    // Orientation follows each photo: the portrait IMG_2 gives 8×10, while the landscape IMG_3 and
    // the square IMG_10 both give 10×8.
    EXPECT_EQ(lines,
        QStringList({ "Print · 8×10\" | Image: IMG_2", "Print · 10×8\" | Image: IMG_3", "Print · 10×8\" | Image: IMG_10" }));
    // The first line is the portrait print: 636×788 points at scale 2.
    EXPECT_EQ(QImage(store->cart().front().thumbnailPath).size(), QSize(636, 788) * 2);

    // With the tag gone from the settings no photo counts as tagged, so nothing is added, the call
    // returns false and the cart keeps its three lines.
    settings.tags = {};
    store->setSettings(settings);
    EXPECT_FALSE(buycart::addAllPrintTagged(*store, designs, studio, order));
    EXPECT_EQ(store->cart().size(), 3u);
}

} // namespace

namespace {

// One line of every kind in the cart sheet, for looking at the texts and
// thumbnails by eye (saved when KSV_GRAB_DIR is set).
TEST_F(BuyCartTest, CartShowsOneLineOfEachKind)
{
    // Four solid-colour 600×400 JPEGs are written as both display and thumbnail files, so
    // DesignImages can load real pictures for the thumbnails.
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.widthInchesParsed = 1;
    store->setFrames({ oak });
    std::vector<ImageItem> items;
    const std::vector<QColor> colours { QColor(180, 90, 60), QColor(60, 120, 170), QColor(90, 150, 80), QColor(200, 170, 60) };
    for (size_t i = 0; i < colours.size(); ++i) {
        ImageItem item = fixture.makeImage(QStringLiteral("IMG_%1.jpg").arg(i + 1));
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(colours[i]);
        image.save(item.displayPath, "JPG");
        image.save(item.thumbnailPath, "JPG");
        item.pixelWidth = 600;
        item.pixelHeight = 400;
        items.push_back(item);
    }
    store->setItems(items);
    ImageCache cache;
    const DesignImages images(cache, fixture.paths.framesFolder());
    const DesignStudio studio = DesignStudio::of(*store, &images);

    BuyDesigns designs;
    // The chained assignment gives the single, collage and cluster designs the same Oak frame.
    designs.single.frameID = designs.collage.frameID = designs.cluster.frameID = oak.id;
    designs.single.placement.imageID = items[0].id;
    // The collage and the art panel each get four cells, and the cluster three.
    for (int i = 0; i < 4; ++i) {
        designs.collage.setCellImage(items[size_t(i)].id, i);
        designs.artPanel.setCellImage(items[size_t(i)].id, i);
    }
    for (int i = 0; i < 3; ++i)
        designs.cluster.setCellImage(items[size_t(i)].id, i);
    designs.printDesign.placement.imageID = items[1].id;
    designs.canvasDesign.placement.imageID = items[2].id;

    // Six category and kind pairs, one per kind of line. canAddDesign is asserted first, so a
    // design lacking an image fails there rather than as a missing line.
    const std::vector<std::pair<ProductCategory, ProductKind>> kinds { { ProductCategory::framed, ProductKind::single },
        { ProductCategory::framed, ProductKind::collage }, { ProductCategory::framed, ProductKind::cluster },
        { ProductCategory::artPanel, ProductKind::single }, { ProductCategory::print, ProductKind::single },
        { ProductCategory::canvas, ProductKind::single } };
    for (const auto &[category, kind] : kinds) {
        designs.category = category;
        designs.framedKind = kind;
        ASSERT_TRUE(cartlines::canAddDesign(designs, studio));
        buycart::addDesign(*store, designs, studio);
    }
    ASSERT_EQ(store->cart().size(), 6u);
    QTRY_COMPARE(store->cartPicturesPending(), 0);
    // Every line got a thumbnail file that loads.
    for (const CartItem &line : store->cart())
        EXPECT_FALSE(QImage(line.thumbnailPath).isNull()) << line.title.toStdString();

    FakeDialogs dialogs;
    // The view is given fake dialogs and an empty callback, then shown at 900×1000; processEvents
    // lays it out before the grab.
    CartView cart(*store, dialogs, [] {});
    cart.resize(900, 1000);
    cart.show();
    QApplication::processEvents();
    keepGrab(cart.grab(), QStringLiteral("buy-cart-each-kind"));
}

} // namespace
