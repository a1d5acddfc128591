// Buy designs put into the store's cart: one saved line per design or per
// "Print"-tagged photo, each with its own thumbnail file in the cart folder.
#include "BuyCart.h"
#include "CartLines.h"
#include "FileNameOrder.h"
#include "StoreFixture.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

struct BuyCartTest : ::testing::Test
{
    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeObservedStore();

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
    fixture.events.clear();
    buycart::addDesign(*store, designs, studio);
    buycart::addDesign(*store, designs, studio);

    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_EQ(fixture.events.count(QStringLiteral("saved")), 2);
    const CartItem &line = store->cart().front();
    EXPECT_EQ(line.title, QStringLiteral("Oak frame · 18.8 × 22.0 in overall"));
    EXPECT_EQ(line.detail, QStringLiteral("Image: a.jpg"));
    EXPECT_EQ(line.imageIDs, std::vector<QUuid> { a.id });
    EXPECT_EQ(line.price, 0);
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.kind, CartLineKind::product);
    EXPECT_NE(store->cart()[1].id, line.id);
    EXPECT_NE(store->cart()[1].thumbnailPath, line.thumbnailPath);
    EXPECT_EQ(QFileInfo(line.thumbnailPath).absolutePath(), QFileInfo(fixture.paths.cartFolder()).absoluteFilePath());
    const QImage thumbnail(line.thumbnailPath);
    EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 1576); // 22 inches at 760 ÷ 22 points, padded, scale 2
}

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
    fixture.events.clear();
    EXPECT_TRUE(buycart::addAllPrintTagged(*store, designs, studio, order));

    QStringList lines;
    for (const CartItem &line : store->cart()) {
        lines << line.title + QStringLiteral(" | ") + line.detail;
        const QImage thumbnail(line.thumbnailPath);
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 1576);
    }
    EXPECT_EQ(lines,
        QStringList({ "Print · 8×10\" | Image: IMG_2", "Print · 10×8\" | Image: IMG_3", "Print · 10×8\" | Image: IMG_10" }));
    EXPECT_EQ(QImage(store->cart().front().thumbnailPath).size(), QSize(636, 788) * 2);
    EXPECT_EQ(fixture.events.count(QStringLiteral("saved")), 3);

    settings.tags = {};
    store->setSettings(settings);
    EXPECT_FALSE(buycart::addAllPrintTagged(*store, designs, studio, order));
    EXPECT_EQ(store->cart().size(), 3u);
}

} // namespace
