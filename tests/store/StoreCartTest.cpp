#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

CartItem lineAt(double price, qint64 quantity = 1)
{
    CartItem line;
    line.price = price;
    line.quantity = quantity;
    return line;
}

} // namespace

TEST(StoreCart, PriceAndQuantityAreClamped)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const CartItem line = lineAt(10);
    store->setCart({line});

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, double>> prices{{-3, 0}, {12.5, 12.5}, {0, 0}, {nan, 0}, {inf, 0}};
    for (const auto &[given, stored] : prices) {
        SCOPED_TRACE(given);
        store->setCartPrice(line.id, given);
        EXPECT_EQ(store->cart()[0].price, stored);
    }
    const std::vector<std::pair<qint64, qint64>> quantities{{0, 1}, {-5, 1}, {3, 3}, {1, 1}};
    for (const auto &[given, stored] : quantities) {
        SCOPED_TRACE(given);
        store->setCartQuantity(line.id, given);
        EXPECT_EQ(store->cart()[0].quantity, stored);
    }
    store->setCartTitle(line.id, QStringLiteral("  "));
    EXPECT_EQ(store->cart()[0].title, QStringLiteral("  "));
}

TEST(StoreCart, MoneyThatIsNoFiniteNumberIsStoredAsZeroAndTheSessionStillSaves)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        StoreFixture f;
        const auto store = f.makeStore();
        store->addCartLine(lineAt(bad));
        store->setPriceAdjustment(bad);
        EXPECT_EQ(store->cart().at(0).price, 0);
        EXPECT_EQ(store->priceAdjustment(), 0);

        // Later changes reach the session file.
        store->setOrderNotes(QStringLiteral("after"));
        store->persist();
        EXPECT_TRUE(f.events.filter(QStringLiteral("report:")).isEmpty()) << f.events.join(u'\n').toStdString();
        const auto next = f.makeStore();
        EXPECT_EQ(next->orderNotes(), QStringLiteral("after"));
        ASSERT_EQ(next->cart().size(), 1u);
    }
    // Finite values, negative adjustments among them, stay as given.
    StoreFixture f;
    const auto store = f.makeStore();
    store->addCartLine(lineAt(12.5));
    store->setPriceAdjustment(-4.25);
    EXPECT_EQ(store->cart().at(0).price, 12.5);
    EXPECT_EQ(store->priceAdjustment(), -4.25);
}

TEST(StoreCart, AddCollectionZeroesOtherPricesOnlyWhenAsked)
{
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero);
        StoreFixture f;
        const auto store = f.makeStore();
        CartItem framed = lineAt(250, 2);
        CartItem custom = lineAt(40);
        custom.kind = CartLineKind::custom;
        CartItem earlier = lineAt(500);
        earlier.kind = CartLineKind::collection;
        store->setCart({framed, custom, earlier});
        CollectionPreset preset;
        preset.name = QStringLiteral("Gold");
        preset.price = 900;

        store->addCollection(preset, zero);
        const auto &cart = store->cart();
        ASSERT_EQ(cart.size(), 4u);
        EXPECT_EQ(cart[0].price, zero ? 0 : 250);
        EXPECT_EQ(cart[0].quantity, 2);
        EXPECT_EQ(cart[1].price, zero ? 0 : 40);
        EXPECT_EQ(cart[2].price, zero ? 0 : 500);
        EXPECT_EQ(cart[3].title, QStringLiteral("Gold"));
        EXPECT_EQ(cart[3].subtitle, QStringLiteral("Collection"));
        EXPECT_EQ(cart[3].price, 900);
        EXPECT_EQ(cart[3].kind, CartLineKind::collection);
        EXPECT_NE(cart[3].id, preset.id);
        EXPECT_TRUE(cart[3].imageIDs.empty());
    }
}

TEST(StoreCart, DigitalFilesOneLinePerImageAndOrderedImages)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const std::vector<ImageItem> images{f.makeImage(QStringLiteral("a.jpg")), f.makeImage(QStringLiteral("b.jpg")),
                                        f.makeImage(QStringLiteral("c.jpg"))};
    store->setItems(images);
    store->addDigitalFiles(QStringLiteral("Digital File"), 15, images);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("saved")}); // one persist step for the batch

    ASSERT_EQ(store->cart().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CartItem &line = store->cart()[i];
        EXPECT_EQ(line.title, QStringLiteral("Digital File"));
        EXPECT_EQ(line.subtitle, QStringLiteral("Digital file"));
        EXPECT_EQ(line.detail, images[i].filename);
        EXPECT_EQ(line.thumbnailPath, images[i].thumbnailPath);
        EXPECT_EQ(line.price, 15);
        EXPECT_EQ(line.quantity, 1);
        EXPECT_EQ(line.kind, CartLineKind::digital);
        EXPECT_EQ(line.imageIDs, std::vector<QUuid>{images[i].id});
    }
    EXPECT_EQ(store->orderedImageIDs(), (QSet<QUuid>{images[0].id, images[1].id, images[2].id}));

    // Removing a digital-file line keeps the photo's own thumbnail.
    store->removeCartLine(store->cart()[0].id);
    EXPECT_TRUE(QFileInfo::exists(images[0].thumbnailPath));

    f.events.clear();
    store->addDigitalFiles(QStringLiteral("Digital File"), 15, {});
    EXPECT_EQ(f.events, QStringList{QStringLiteral("saved")});

    store->addDigitalOption(QStringLiteral("Slideshow"), 50);
    store->addCustomItem();
    const CartItem &option = store->cart()[2];
    EXPECT_EQ(option.subtitle, QStringLiteral("Digital"));
    EXPECT_EQ(option.kind, CartLineKind::digital);
    EXPECT_TRUE(option.imageIDs.empty());
    EXPECT_TRUE(option.thumbnailPath.isEmpty());
    const CartItem &custom = store->cart()[3];
    EXPECT_EQ(custom.title, QStringLiteral("Custom item"));
    EXPECT_EQ(custom.subtitle, QStringLiteral("Custom"));
    EXPECT_EQ(custom.price, 0);
    EXPECT_EQ(custom.kind, CartLineKind::custom);
}

TEST(StoreCart, LineThumbnailsAreDeletedOnlyInsideTheDataFolder)
{
    StoreFixture f;
    const auto store = f.makeStore();
    CartItem product = lineAt(100);
    product.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("P.png"));
    CartItem outside = lineAt(100);
    outside.thumbnailPath = f.makeFile(f.tmp.path() + QStringLiteral("/Pictures"), QStringLiteral("mine.png"));
    CartItem climbing = lineAt(100);
    climbing.thumbnailPath = f.paths.cartFolder() + QStringLiteral("/../globals.json");
    store->setCart({product, outside, climbing});

    store->removeCartLine(product.id);
    EXPECT_FALSE(QFileInfo::exists(product.thumbnailPath));
    store->removeCartLine(outside.id);
    store->removeCartLine(climbing.id);
    EXPECT_TRUE(QFileInfo::exists(outside.thumbnailPath));
    EXPECT_TRUE(QFileInfo::exists(f.paths.globalsFile()));
    EXPECT_TRUE(store->cart().empty());
}

TEST(StoreCart, ClearOrderEmptiesTheOrderAndDeletesProductThumbnails)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    const ImageItem image = f.makeImage(QStringLiteral("a.jpg"));
    store->setItems({image});
    CartItem product = lineAt(100);
    product.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("P.png"));
    CartItem digital = lineAt(10);
    digital.thumbnailPath = image.thumbnailPath;
    store->setCart({product, digital});
    store->setOrderNotes(QStringLiteral("notes"));
    store->setPriceAdjustment(-25);
    store->setCustomerName(QStringLiteral("Ada"));
    store->setCustomerEmail(QStringLiteral("ada@example.com"));
    store->setCustomerNickname(QStringLiteral("A"));

    store->clearOrder();
    EXPECT_TRUE(store->cart().empty());
    EXPECT_EQ(store->orderNotes(), QString());
    EXPECT_EQ(store->priceAdjustment(), 0);
    EXPECT_EQ(store->customerName(), QString());
    EXPECT_EQ(store->customerEmail(), QString());
    EXPECT_EQ(store->customerNickname(), QString());
    EXPECT_FALSE(QFileInfo::exists(product.thumbnailPath));
    EXPECT_TRUE(QFileInfo::exists(image.thumbnailPath));
    EXPECT_EQ(store->items().size(), 1u);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("saved")});
}

TEST(StoreCart, Totals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        std::vector<CartItem> cart;
        double adjustment;
        double vatRate;
        OrderTotals expected;
    };
    const std::vector<CartItem> order{lineAt(45, 2), lineAt(30)};
    const std::vector<Case> cases{
        {"VAT 20", order, 0, 20, {120, 0, 100, 20, 120}},
        {"discount below zero", order, -150, 20, {120, -150, 0, 0, 0}},
        {"surcharge", order, 24, 20, {120, 24, 120, 24, 144}},
        {"VAT 0", order, 0, 0, {120, 0, 120, 0, 120}},
        {"negative VAT", order, 0, -5, {120, 0, 120, 0, 120}},
        // Never stored as it is: it could not be saved.
        {"adjustment not a number counts as none", order, nan, 20, {120, 0, 100, 20, 120}},
        {"empty cart", {}, 0, 20, {0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeStore();
        store->setCart(c.cart);
        store->setPriceAdjustment(c.adjustment);
        AppSettings s = store->settings();
        s.vatRatePercent = c.vatRate;
        store->setSettings(s);

        const OrderTotals t = store->totals();
        EXPECT_DOUBLE_EQ(t.items, c.expected.items);
        EXPECT_DOUBLE_EQ(t.adjustment, c.expected.adjustment);
        EXPECT_DOUBLE_EQ(t.net, c.expected.net);
        EXPECT_DOUBLE_EQ(t.vat, c.expected.vat);
        EXPECT_DOUBLE_EQ(t.gross, c.expected.gross);
    }
}
