/*
 * These tests drive a content store built by StoreFixture through its cart interface. They check
 * that every way an amount or quantity gets in, whether a setter, an add call or a loaded session,
 * ends up clamped to the bounds, free of negative zero and rounded to whole minor units of the
 * current currency. They also check that totals() adds rounded line totals and takes VAT out of
 * the gross, and that removing lines deletes only thumbnails no longer named by anything. Each
 * fixture owns a temporary data folder holding globals.json and library.json, plus a record of
 * disk writes and events. Files must be written before makeStore() so the load sees them, and
 * waitForSaves() or flushPendingSave() must run before the disk or events are inspected.
 */
#include "StoreFixture.h"

#include "model/Money.h"
#include "store/FolioData.h"
#include "store/Globals.h"
#include "store/LibraryReader.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Builds a cart line with only price and quantity set and every other field left at its default.
// The tests give the line's id back to the store to address that same line afterwards.
CartItem lineAt(double price, qint64 quantity = 1)
{
    CartItem line;
    line.price = price;
    line.quantity = quantity;
    return line;
}

} // namespace

// setCartPrice and setCartQuantity both work on the line with the given id. Each loop below feeds
// inputs one after another into the same line and reads the stored value back after each one.
TEST(StoreCart, PriceAndQuantityAreClamped)
{
    StoreFixture f;
    const auto store = f.makeStore();
    const CartItem line = lineAt(10);
    store->setCart({ line });

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair is (given, stored). Negative, NaN and infinite prices are all stored as 0. A
    // finite non-negative price such as 12.5 is kept as it is.
    const std::vector<std::pair<double, double>> prices { { -3, 0 }, { 12.5, 12.5 }, { 0, 0 }, { nan, 0 }, { inf, 0 } };
    for (const auto &[given, stored] : prices) {
        // Labels any failure inside this iteration with the input that caused it, since all
        // iterations share one line.
        SCOPED_TRACE(given);
        store->setCartPrice(line.id, given);
        EXPECT_EQ(store->cart()[0].price, stored);
    }
    // A quantity below 1, whether 0 or -5, is stored as 1. The final {1, 1} checks that a valid
    // quantity after a larger one replaces it rather than being ignored.
    const std::vector<std::pair<qint64, qint64>> quantities { { 0, 1 }, { -5, 1 }, { 3, 3 }, { 1, 1 } };
    for (const auto &[given, stored] : quantities) {
        SCOPED_TRACE(given);
        store->setCartQuantity(line.id, given);
        EXPECT_EQ(store->cart()[0].quantity, stored);
    }
    // A title made only of spaces is stored unchanged, so setCartTitle does not trim or reject
    // blank text.
    store->setCartTitle(line.id, QStringLiteral("  "));
    EXPECT_EQ(store->cart()[0].title, QStringLiteral("  "));
}

// Each bad value gets a fresh fixture and store, so a failure in one case cannot leave a broken
// session file behind for the next case.
TEST(StoreCart, MoneyThatIsNoFiniteNumberIsStoredAsZeroAndTheSessionStillSaves)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : { nan, inf, -inf }) {
        SCOPED_TRACE(bad);
        StoreFixture f;
        const auto store = f.makeStore();
        // addCartLine applies the same clamping as setCartPrice, and setPriceAdjustment stores a
        // non-finite adjustment as 0 as well.
        store->addCartLine(lineAt(bad));
        store->setPriceAdjustment(bad);
        EXPECT_EQ(store->cart().at(0).price, 0);
        EXPECT_EQ(store->priceAdjustment(), 0);

        // Later changes reach the session file.
        store->setOrderNotes(QStringLiteral("after"));
        // persist() queues a save of the session. waitForSaves() returns only after the queued
        // writes have finished, and the test requires it to report success.
        store->persist();
        ASSERT_TRUE(store->waitForSaves());
        // Any event starting with "report:" would mean the store reported a problem while saving.
        // On failure, the full event list is printed to show what happened.
        EXPECT_TRUE(f.events.filter(QStringLiteral("report:")).isEmpty()) << f.events.join(u'\n').toStdString();
        // A second store on the same fixture loads the files the first store wrote. The notes it
        // reads back prove the session saved after the bad amounts were zeroed.
        const auto next = f.makeStore();
        EXPECT_EQ(next->orderNotes(), QStringLiteral("after"));
        ASSERT_EQ(next->cart().size(), 1u);
    }
    // Finite values, negative adjustments among them, stay as given.
    StoreFixture f;
    // Finite amounts are left alone. A negative adjustment such as -4.25 is a valid discount and
    // is not clamped to zero.
    const auto store = f.makeStore();
    store->addCartLine(lineAt(12.5));
    store->setPriceAdjustment(-4.25);
    EXPECT_EQ(store->cart().at(0).price, 12.5);
    EXPECT_EQ(store->priceAdjustment(), -4.25);
}

// Whatever arrives, the store keeps amounts an order can be made of: no −0,
// nothing beyond the bounds, so every total stays finite.
TEST(StoreCart, EveryWayInKeepsAmountsWithinTheBoundsAndZeroWithoutSign)
{
    // Each loop feeds inputs one after another into a single line, so each step also shows that a
    // later value replaces an earlier capped one.
    StoreFixture f;
    const auto store = f.makeStore();
    const CartItem line = lineAt(10);
    store->setCart({ line });
    // -0.0 must come back as +0. Both 1e308 and 1e9 are capped to maxMoneyAmount, which means the
    // cap lies below one billion.
    const std::vector<std::pair<double, double>> prices { { -0.0, 0 }, { 1e308, maxMoneyAmount }, { 1e9, maxMoneyAmount },
        { maxMoneyAmount, maxMoneyAmount }, { 12.5, 12.5 } };
    for (const auto &[given, stored] : prices) {
        SCOPED_TRACE(given);
        store->setCartPrice(line.id, given);
        EXPECT_EQ(store->cart()[0].price, stored);
        // EXPECT_EQ(-0.0, 0) passes because -0 == 0, so signbit is the only check that catches a
        // stored negative zero.
        EXPECT_FALSE(std::signbit(store->cart()[0].price));
    }
    // Quantities are capped at 9999. The qint64 maximum also lands on 9999 rather than wrapping
    // around.
    const std::vector<std::pair<qint64, qint64>> quantities { { 9999, 9999 }, { 10000, 9999 },
        { std::numeric_limits<qint64>::max(), 9999 } };
    for (const auto &[given, stored] : quantities) {
        SCOPED_TRACE(given);
        store->setCartQuantity(line.id, given);
        EXPECT_EQ(store->cart()[0].quantity, stored);
    }
    // The adjustment is bounded on both sides, -maxMoneyAmount to +maxMoneyAmount. Unlike a price,
    // it may be negative.
    const std::vector<std::pair<double, double>> adjustments { { -0.0, 0 }, { -1e308, -maxMoneyAmount },
        { 1e308, maxMoneyAmount }, { -4.25, -4.25 } };
    for (const auto &[given, stored] : adjustments) {
        SCOPED_TRACE(given);
        store->setPriceAdjustment(given);
        EXPECT_EQ(store->priceAdjustment(), stored);
        // The stored sign bit must be set exactly when the stored adjustment is below zero. A -0.0
        // input therefore has to come out as +0.
        EXPECT_EQ(std::signbit(store->priceAdjustment()), stored < 0);
    }

    // Lines added by the Buy panels and the cart's own buttons.
    CollectionPreset preset;
    preset.price = 1e308;
    // Passing false keeps the existing line's price. Afterwards the cart holds, in order: the
    // original line, the collection, the digital option, the one digital file, and the added line.
    store->addCollection(preset, false);
    store->addDigitalOption(QStringLiteral("All files"), 1e308);
    // A -0.0 price given to addDigitalFiles must not carry its sign into the stored line, which is
    // cart[3].
    store->addDigitalFiles(QStringLiteral("One file"), -0.0, { f.makeImage(QStringLiteral("a.jpg")) });
    store->addCartLine(lineAt(1e300));
    const std::vector<CartItem> &cart = store->cart();
    ASSERT_EQ(cart.size(), 5u);
    EXPECT_EQ(cart[1].price, maxMoneyAmount);
    EXPECT_EQ(cart[2].price, maxMoneyAmount);
    EXPECT_FALSE(std::signbit(cart[3].price));
    EXPECT_EQ(cart[4].price, maxMoneyAmount);

    // Everything at its largest still adds up to finite amounts.
    store->setCartQuantity(line.id, 9999);
    store->setCartPrice(line.id, maxMoneyAmount);
    const OrderTotals t = store->totals();
    for (const double amount : { t.items, t.adjustment, t.net, t.vat, t.gross }) {
        EXPECT_TRUE(std::isfinite(amount)) << amount;
    }
    // The gross must equal net plus VAT exactly, not just approximately, even at the bounds.
    EXPECT_EQ(t.net + t.vat, t.gross);
}

// A session written elsewhere (or by a build without the bounds) loads within them.
TEST(StoreCart, ASessionWithHugeAmountsLoadsWithinTheBounds)
{
    // The session is serialized and written to library.json before the store exists, so the store
    // meets these amounts only through its load path.
    StoreFixture f;
    FolioData session;
    // A quantity of one million is above the cap, and a -0.0 price must load as +0.
    session.cart = { lineAt(1e308, 1'000'000), lineAt(-0.0, 2) };
    session.priceAdjustment = -1e308;
    f.writeLibrary(session.toJson());
    const auto store = f.makeStore();
    const std::vector<CartItem> &cart = store->cart();
    ASSERT_EQ(cart.size(), 2u);
    EXPECT_EQ(cart[0].price, maxMoneyAmount);
    // The load uses the same quantity cap as setCartQuantity, so loaded and typed values cannot
    // differ.
    EXPECT_EQ(cart[0].quantity, maxCartQuantity);
    EXPECT_EQ(cart[1].price, 0);
    EXPECT_FALSE(std::signbit(cart[1].price));
    EXPECT_EQ(store->priceAdjustment(), -maxMoneyAmount);
    EXPECT_TRUE(std::isfinite(store->totals().gross));
    EXPECT_TRUE(std::isfinite(store->totals().vat));
}

// Each amount is rounded to the cent once, halves away from zero, and the
// rows add up; a currency without cents rounds to whole units.
TEST(StoreCart, TotalsAreRoundedOnceAndAddUp)
{
    // Expected totals are listed in the order items, adjustment, net, vat, gross. Prices include
    // VAT, so the VAT is taken out of the gross rather than added on top.
    struct Case
    {
        const char *name;
        const char *currency;
        double vatRate;
        std::vector<CartItem> cart;
        double adjustment;
        OrderTotals expected;
    };
    // Worked example for 9.99 at 20%: VAT is 9.99 × 20 / 120 = 1.665, which rounds away from zero
    // to 1.67, and net is 9.99 − 1.67 = 8.32. For two lines at 1.005, each is kept as 1.01, so
    // items are 2.02, VAT is 2.02 / 6 ≈ 0.337 → 0.34, and net is 1.68. An adjustment of -0.004
    // rounds to an unsigned 0. For 100 at 17.5%, VAT is 100 × 17.5 / 117.5 ≈ 14.89. For 999 yen at
    // 20%, VAT is 166.5 → 167 and net is 832.
    const std::vector<Case> cases {
        { "tax of 1.665", "GBP", 20, { lineAt(9.99) }, 0, { 9.99, 0, 8.32, 1.67, 9.99 } },
        { "line totals rounded before they are added", "GBP", 20, { lineAt(1.005), lineAt(1.005) }, 0,
            { 2.02, 0, 1.68, 0.34, 2.02 } },
        { "adjustment rounded", "GBP", 17.5, { lineAt(100) }, -0.004, { 100, 0, 85.11, 14.89, 100 } },
        { "whole yen", "JPY", 20, { lineAt(999) }, 0, { 999, 0, 832, 167, 999 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeStore();
        // The settings are copied, changed and written back as a whole. The currency decides the
        // minor unit, and the VAT rate feeds the tax calculation.
        AppSettings s = store->settings();
        s.currencyCode = QString::fromUtf8(c.currency);
        s.vatRatePercent = c.vatRate;
        store->setSettings(s);
        store->setCart(c.cart);
        store->setPriceAdjustment(c.adjustment);
        const OrderTotals t = store->totals();
        EXPECT_EQ(t, c.expected) << t.items << " " << t.adjustment << " " << t.net << " " << t.vat << " " << t.gross;
        // Even when a small negative adjustment rounds to zero, the reported adjustment must not
        // be -0.
        EXPECT_FALSE(std::signbit(t.adjustment));
    }
}

TEST(StoreCart, AddCollectionZeroesOtherPricesOnlyWhenAsked)
{
    // The same cart is run twice, once with zeroing requested and once without.
    for (const bool zero : { true, false }) {
        SCOPED_TRACE(zero);
        StoreFixture f;
        const auto store = f.makeStore();
        CartItem framed = lineAt(250, 2);
        CartItem custom = lineAt(40);
        custom.kind = CartLineKind::custom;
        CartItem earlier = lineAt(500);
        earlier.kind = CartLineKind::collection;
        store->setCart({ framed, custom, earlier });
        CollectionPreset preset;
        preset.name = QStringLiteral("Gold");
        preset.price = 900;

        // With zeroing requested, every existing line is set to price 0, whatever its kind,
        // including an earlier collection. Quantities are left as they were. Without it, all
        // existing prices stay.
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
        // The new line gets its own id rather than reusing the preset's id, and it names no
        // images.
        EXPECT_NE(cart[3].id, preset.id);
        EXPECT_TRUE(cart[3].imageIDs.empty());
    }
}

TEST(StoreCart, DigitalFilesOneLinePerImageAndOrderedImages)
{
    StoreFixture f;
    // The observed store records events such as "saved", which lets the test count saves.
    const auto store = f.makeObservedStore();
    const std::vector<ImageItem> images { f.makeImage(QStringLiteral("a.jpg")), f.makeImage(QStringLiteral("b.jpg")),
        f.makeImage(QStringLiteral("c.jpg")) };
    store->setItems(images);
    // A single call with three images appends one line per image, in the order the images are
    // given.
    store->addDigitalFiles(QStringLiteral("Digital File"), 15, images);
    store->flushPendingSave();
    // flushPendingSave() forces out the save that is pending. Exactly one "saved" shows that the
    // three lines were saved together as a batch, not once per line.
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") }); // one save for the batch

    ASSERT_EQ(store->cart().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CartItem &line = store->cart()[i];
        EXPECT_EQ(line.title, QStringLiteral("Digital File"));
        EXPECT_EQ(line.subtitle, QStringLiteral("Digital file"));
        // Each line's detail is the image's filename, and its thumbnail is the image's own
        // thumbnail path.
        EXPECT_EQ(line.detail, images[i].filename);
        EXPECT_EQ(line.thumbnailPath, images[i].thumbnailPath);
        EXPECT_EQ(line.price, 15);
        EXPECT_EQ(line.quantity, 1);
        EXPECT_EQ(line.kind, CartLineKind::digital);
        EXPECT_EQ(line.imageIDs, std::vector<QUuid> { images[i].id });
    }
    // orderedImageIDs() gathers, as a set, the ids of all images named by cart lines.
    EXPECT_EQ(store->orderedImageIDs(), (QSet<QUuid> { images[0].id, images[1].id, images[2].id }));

    // Removing a digital-file line keeps the photo's own thumbnail.
    store->removeCartLine(store->cart()[0].id);
    // The thumbnail belongs to the photo, so removing a line that shows it must not delete the
    // file.
    EXPECT_TRUE(QFileInfo::exists(images[0].thumbnailPath));

    f.events.clear();
    // Even an empty image list, which adds no lines, still causes exactly one save.
    store->addDigitalFiles(QStringLiteral("Digital File"), 15, {});
    store->flushPendingSave();
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });

    store->addDigitalOption(QStringLiteral("Slideshow"), 50);
    store->addCustomItem();
    // After one removal the cart holds two file lines, so the option lands at index 2 and the
    // custom line at index 3.
    const CartItem &option = store->cart()[2];
    EXPECT_EQ(option.subtitle, QStringLiteral("Digital"));
    EXPECT_EQ(option.kind, CartLineKind::digital);
    EXPECT_TRUE(option.imageIDs.empty());
    // A digital option stands for the whole set rather than one picture, so it has no images and
    // no thumbnail.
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
    // Waiting here makes sure globals.json exists, so that the climbing path below names a real
    // file that could be deleted.
    ASSERT_TRUE(store->waitForSaves()); // "globals.json" is on disk
    CartItem product = lineAt(100);
    product.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("P.png"));
    CartItem outside = lineAt(100);
    outside.thumbnailPath = f.makeFile(f.tmp.path() + QStringLiteral("/Pictures"), QStringLiteral("mine.png"));
    CartItem climbing = lineAt(100);
    // This path starts with the cart folder but uses ".." to reach globals.json outside it. A
    // check that only compared the text prefix of the path would delete that file.
    climbing.thumbnailPath = f.paths.cartFolder() + QStringLiteral("/../globals.json");
    store->setCart({ product, outside, climbing });

    store->removeCartLine(product.id);
    // Only the thumbnail that really lies inside the cart folder is deleted.
    EXPECT_FALSE(QFileInfo::exists(product.thumbnailPath));
    store->removeCartLine(outside.id);
    store->removeCartLine(climbing.id);
    EXPECT_TRUE(QFileInfo::exists(outside.thumbnailPath));
    // Removing the other two lines leaves both files in place.
    EXPECT_TRUE(QFileInfo::exists(f.paths.globalsFile()));
    EXPECT_TRUE(store->cart().empty());
}

// A Folio can hold two lines, or a photo and a line, naming one picture: the
// picture goes with the last of them, not with the first.
TEST(StoreCart, APictureStillNamedInTheSessionIsNotDeleted)
{
    // All three lines name the same thumbnail file, so deleting it is decided by how many
    // references remain, not by which line goes.
    StoreFixture f;
    const auto store = f.makeStore();
    ASSERT_TRUE(store->waitForSaves());
    CartItem first = lineAt(100);
    first.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("shared.png"));
    CartItem second = lineAt(100);
    second.thumbnailPath = first.thumbnailPath;
    CartItem third = lineAt(100);
    third.thumbnailPath = first.thumbnailPath;
    store->setCart({ first, second, third });

    store->removeCartLine(first.id);
    EXPECT_TRUE(QFileInfo::exists(first.thumbnailPath)) << "another line shows it";
    store->removeCartLine(second.id);
    EXPECT_TRUE(QFileInfo::exists(first.thumbnailPath)) << "another line shows it";
    // clearOrder() removes the last line that still names the file, so only now is it deleted.
    store->clearOrder();
    EXPECT_FALSE(QFileInfo::exists(first.thumbnailPath)) << "the last line that showed it is gone";

    // A photo whose thumbnail a line of the order also names as its own.
    const ImageItem photo = f.makeImage(QStringLiteral("a.jpg"));
    CartItem product = lineAt(100);
    product.thumbnailPath = photo.thumbnailPath;
    // The line names no image, yet its thumbnail path is the photo's own. Keeping that file
    // therefore depends on the photo item still referring to it.
    product.imageIDs = {};
    store->setItems({ photo });
    store->setCart({ product });
    store->clearOrder();
    EXPECT_TRUE(QFileInfo::exists(photo.thumbnailPath)) << "the photo still shows it";
}

TEST(StoreCart, ClearOrderEmptiesTheOrderAndDeletesProductThumbnails)
{
    StoreFixture f;
    // The observed store lets the test check that clearing the order saves exactly once.
    const auto store = f.makeObservedStore();
    const ImageItem image = f.makeImage(QStringLiteral("a.jpg"));
    store->setItems({ image });
    CartItem product = lineAt(100);
    product.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("P.png"));
    CartItem digital = lineAt(10);
    digital.thumbnailPath = image.thumbnailPath;
    store->setCart({ product, digital });
    store->setOrderNotes(QStringLiteral("notes"));
    store->setPriceAdjustment(-25);
    store->setCustomerName(QStringLiteral("Ada"));
    store->setCustomerEmail(QStringLiteral("ada@example.com"));
    store->setCustomerNickname(QStringLiteral("A"));

    // clearOrder() empties the cart and resets the notes, the adjustment and the customer's name,
    // email and nickname. The photo items are left as they are.
    store->clearOrder();
    EXPECT_TRUE(store->cart().empty());
    EXPECT_EQ(store->orderNotes(), QString());
    EXPECT_EQ(store->priceAdjustment(), 0);
    EXPECT_EQ(store->customerName(), QString());
    EXPECT_EQ(store->customerEmail(), QString());
    EXPECT_EQ(store->customerNickname(), QString());
    // The product thumbnail in the cart folder is deleted. The photo's thumbnail, which a digital
    // line also named, stays because the photo still refers to it.
    EXPECT_FALSE(QFileInfo::exists(product.thumbnailPath));
    EXPECT_TRUE(QFileInfo::exists(image.thumbnailPath));
    EXPECT_EQ(store->items().size(), 1u);
    store->flushPendingSave();
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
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
    // Items total 45 × 2 + 30 = 120 in every case except the empty cart.
    const std::vector<CartItem> order { lineAt(45, 2), lineAt(30) };
    // With VAT at 20%, 120 splits into net 100 and VAT 20. A -150 discount takes the gross below
    // zero, so net, VAT and gross are all held at 0 rather than going negative. A surcharge of 24
    // gives gross 144, VAT 24 and net 120. A VAT rate of 0, or a negative one, gives no VAT at
    // all.
    const std::vector<Case> cases {
        { "VAT 20", order, 0, 20, { 120, 0, 100, 20, 120 } },
        { "discount below zero", order, -150, 20, { 120, -150, 0, 0, 0 } },
        { "surcharge", order, 24, 20, { 120, 24, 120, 24, 144 } },
        { "VAT 0", order, 0, 0, { 120, 0, 120, 0, 120 } },
        { "negative VAT", order, 0, -5, { 120, 0, 120, 0, 120 } },
        // Never stored as it is: it could not be saved.
        { "adjustment not a number counts as none", order, nan, 20, { 120, 0, 100, 20, 120 } },
        { "empty cart", {}, 0, 20, { 0, 0, 0, 0, 0 } },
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
        // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, whereas the
        // rounding test above compares exact values.
        EXPECT_DOUBLE_EQ(t.items, c.expected.items);
        EXPECT_DOUBLE_EQ(t.adjustment, c.expected.adjustment);
        EXPECT_DOUBLE_EQ(t.net, c.expected.net);
        EXPECT_DOUBLE_EQ(t.vat, c.expected.vat);
        EXPECT_DOUBLE_EQ(t.gross, c.expected.gross);
    }
}

// A price or adjustment is kept in whole minor units of the currency, however
// it comes in (typed, added by a panel, or in a session that loads), so a unit
// price times its quantity is the line total every document shows.
TEST(StoreCart, PricesAndTheAdjustmentAreKeptInWholeMinorUnits)
{
    struct Case
    {
        const char *currency;
        double given;
        qint64 quantity;
        // The kept price follows the currency's minor unit, rounding halves away from zero. For
        // example, 9.999 GBP becomes 10, 0.125 becomes 0.13, 10.005 becomes 10.01 and 0.004
        // becomes 0. In yen, 100.5 becomes 101 and 33.4 becomes 33, and the cap rounds to
        // 999,999,999 whole yen.
        double price; // kept, and the adjustment kept for −given is −price
        double lineTotal;
    };
    const Case cases[] = {
        { "GBP", 9.999, 3, 10, 30 },
        { "GBP", 0.125, 3, 0.13, 0.39 },
        { "GBP", 10.005, 3, 10.01, 30.03 },
        { "GBP", 0.004, 2, 0, 0 },
        { "JPY", 100.5, 2, 101, 202 },
        { "JPY", 33.4, 3, 33, 99 },
        { "JPY", maxMoneyAmount, 1, 999'999'999, 999'999'999 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.given));
        StoreFixture f;
        AppSettings settings;
        settings.currencyCode = QString::fromUtf8(c.currency);
        // The globals are written before the store is made, so the store starts in the currency
        // under test.
        f.writeGlobals(settings);
        {
            const auto store = f.makeStore();
            // The same amount comes in five ways: typed into an existing line, as a collection, as
            // a digital option, as a file line, and as a directly added line. Every path must
            // round it the same way.
            const CartItem typed = lineAt(1);
            store->setCart({ typed });
            store->setCartPrice(typed.id, c.given);
            CollectionPreset preset;
            preset.price = c.given;
            store->addCollection(preset, false);
            store->addDigitalOption(QStringLiteral("All files"), c.given);
            store->addDigitalFiles(QStringLiteral("One file"), c.given, { f.makeImage(QStringLiteral("a.jpg")) });
            store->addCartLine(lineAt(c.given));
            // Rounding is symmetric about zero, so an adjustment of -given is kept as -price.
            store->setPriceAdjustment(-c.given);
            ASSERT_EQ(store->cart().size(), 5u);
            for (const CartItem &line : store->cart()) {
                EXPECT_EQ(line.price, c.price);
                store->setCartQuantity(line.id, c.quantity);
            }
            EXPECT_EQ(store->priceAdjustment(), -c.price);
            // The items total is the sum of five equal line totals. For 0.125 GBP at quantity 3,
            // that is 5 × 0.39 = 1.95.
            EXPECT_EQ(store->totals().items, store->settings().roundedAmount(5 * c.lineTotal));
            for (const CartItem &line : store->cart())
                EXPECT_EQ(store->settings().roundedAmount(line.lineTotal()), c.lineTotal);
        }

        // A session from a build that kept amounts as typed.
        FolioData session;
        // This session holds amounts that were never rounded. Loading it must round them exactly
        // as the setters do.
        session.cart = { lineAt(c.given, c.quantity) };
        session.priceAdjustment = -c.given;
        f.writeLibrary(session.toJson());
        const auto loaded = f.makeStore();
        ASSERT_EQ(loaded->cart().size(), 1u);
        EXPECT_EQ(loaded->cart()[0].price, c.price);
        EXPECT_EQ(loaded->priceAdjustment(), -c.price);
        EXPECT_EQ(loaded->totals().items, c.lineTotal);
    }
}

// The order's money follows the currency: a change of it rounds the prices
// and the adjustment to the new minor unit by the rule of the load, so a unit
// price times its quantity is the line total, and the rounded session is
// saved as any cart change is. Listeners of the change find the rounded cart.
TEST(StoreCart, ACurrencyChangeRoundsThePricesAndTheAdjustmentAndSavesThem)
{
    struct Case
    {
        const char *from;
        const char *to;
        double price;
        double adjustment;
        // Worked examples: GBP to JPY turns 10.5 into 11 and -2.5 into -3, because halves go away
        // from zero. KWD to JPY turns 0.4 into 0 and -0.5 into -1. KWD to GBP turns 10.505 into
        // 10.51.
        double keptPrice; // of 3 units
        double keptAdjustment;
    };
    const Case cases[] = {
        { "GBP", "JPY", 10.5, -2.5, 11, -3 },
        { "GBP", "JPY", 10.49, 0.5, 10, 1 },
        { "KWD", "GBP", 10.505, 0.125, 10.51, 0.13 },
        { "KWD", "JPY", 0.4, -0.5, 0, -1 },
        // Nothing to round: the session is not written again.
        { "JPY", "GBP", 11, -3, 11, -3 },
        { "GBP", "EUR", 10.5, -2.5, 10.5, -2.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + " " + std::to_string(c.price));
        StoreFixture f;
        AppSettings settings;
        settings.currencyCode = QString::fromUtf8(c.from);
        f.writeGlobals(settings);
        FolioData session;
        session.cart = { lineAt(c.price, 3) };
        session.priceAdjustment = c.adjustment;
        f.writeLibrary(session.toJson());
        const auto store = f.makeStore();
        ASSERT_EQ(store->cart().size(), 1u);
        ASSERT_EQ(store->cart()[0].price, c.price);
        // The load's own work is allowed to finish, and the session is then marked clean. The
        // dirty flag and the library.json write counted below therefore come from the currency
        // change.
        f.settle(*store);
        store->markFolioClean();

        std::vector<double> seenBySettingsListener;
        // The listener records the cart as it stands when settingsChanged fires. This proves the
        // rounding has already happened before any listener is notified.
        const QMetaObject::Connection listener = QObject::connect(store.get(), &ContentStore::settingsChanged, store.get(), [&] {
            seenBySettingsListener = { store->cart()[0].price, store->priceAdjustment() };
        });
        // cartChanged must fire once when the line price changes and not at all when it stays the
        // same.
        QSignalSpy cartChanged(store.get(), &ContentStore::cartChanged);
        settings = store->settings();
        settings.currencyCode = QString::fromUtf8(c.to);
        store->setSettings(settings);
        // Disconnecting here stops later signals from overwriting the recorded values.
        QObject::disconnect(listener);

        const bool rounded = c.keptPrice != c.price || c.keptAdjustment != c.adjustment;
        const CartItem &line = store->cart()[0];
        EXPECT_EQ(line.price, c.keptPrice);
        EXPECT_EQ(store->priceAdjustment(), c.keptAdjustment);
        EXPECT_EQ(seenBySettingsListener, (std::vector<double> { c.keptPrice, c.keptAdjustment }));
        EXPECT_EQ(cartChanged.count(), c.keptPrice != c.price ? 1 : 0);
        const OrderTotals totals = store->totals();
        EXPECT_EQ(totals.items, store->settings().roundedAmount(3 * c.keptPrice));
        EXPECT_EQ(store->settings().roundedAmount(line.lineTotal()), totals.items);
        EXPECT_EQ(totals.adjustment, c.keptAdjustment);
        // The session becomes dirty only when the currency change altered an amount.
        EXPECT_EQ(store->folioDirty(), rounded);

        ASSERT_TRUE(store->waitForSaves());
        // globals.json is written once for the new setting. library.json is written only when
        // rounding changed the session, and otherwise it is not touched again.
        EXPECT_EQ(f.disk.count(QStringLiteral("globals.json")), 1);
        EXPECT_EQ(f.disk.count(QStringLiteral("library.json")), rounded ? 1 : 0);
        if (rounded) {
            const std::vector<RecordingDisk::Write> writes = f.disk.writes();
            // The search runs from the newest write backwards, so it finds the last library.json
            // write. That write is parsed back to confirm it holds the rounded amounts.
            const auto saved = std::find_if(writes.rbegin(), writes.rend(),
                [](const RecordingDisk::Write &w) { return w.file == QLatin1String("library.json"); });
            ASSERT_NE(saved, writes.rend());
            const FolioData written = libraryreader::readLibrary(saved->bytes);
            ASSERT_EQ(written.cart.size(), 1u);
            EXPECT_EQ(written.cart[0].price, c.keptPrice);
            EXPECT_EQ(written.priceAdjustment, c.keptAdjustment);
        }
    }
}

// A session saved in one currency and loaded in another (the currency changed
// on another computer while the last save of the session was held): the load
// rounds the amounts to the new minor unit, and "library.json" then holds
// what the cart shows, so that a later change of currency or a restart shows
// the same amounts.
TEST(StoreCart, AmountsRoundedAtLoadAreSavedAsTheCartShowsThem)
{
    struct Case
    {
        const char *currency;
        double price;
        double adjustment;
        qint64 quantity;
        double keptPrice;
        double keptAdjustment;
        qint64 keptQuantity;
    };
    // A quantity of 0 loaded as 1 counts as a change too, so it also triggers the write-back.
    const Case cases[] = {
        { "JPY", 10.5, -2.5, 3, 11, -3, 3 },
        { "GBP", 10.505, 0, 3, 10.51, 0, 3 },
        { "GBP", 10.5, 0.125, 3, 10.5, 0.13, 3 },
        { "GBP", 10.5, 0, 0, 10.5, 0, 1 },
        // Nothing to round: the session is left as it was read.
        { "JPY", 11, -3, 3, 11, -3, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.price) + " " + std::to_string(c.adjustment));
        StoreFixture f;
        AppSettings settings;
        settings.currencyCode = QString::fromUtf8(c.currency);
        f.writeGlobals(settings);
        FolioData session;
        session.cart = { lineAt(c.price, c.quantity) };
        session.cart[0].title = QStringLiteral("Canvas");
        session.priceAdjustment = c.adjustment;
        session.customerName = QStringLiteral("Ada");
        f.writeLibrary(session.toJson());
        // The bytes are taken before the load so that the unchanged case can be compared byte for
        // byte.
        const QByteArray before = StoreFixture::readBytes(f.paths.libraryFile());

        const auto store = f.makeStore();
        ASSERT_EQ(store->cart().size(), 1u);
        EXPECT_EQ(store->cart()[0].price, c.keptPrice);
        EXPECT_EQ(store->cart()[0].quantity, c.keptQuantity);
        EXPECT_EQ(store->priceAdjustment(), c.keptAdjustment);
        // A rewrite at load time does not mark the session dirty, even though it saves the file.
        EXPECT_FALSE(store->folioDirty());
        ASSERT_TRUE(store->waitForSaves());

        const bool rounded = c.keptPrice != c.price || c.keptAdjustment != c.adjustment || c.keptQuantity != c.quantity;
        EXPECT_EQ(f.disk.count(QStringLiteral("library.json")), rounded ? 1 : 0);
        const QByteArray saved = StoreFixture::readBytes(f.paths.libraryFile());
        if (!rounded) {
            EXPECT_EQ(saved, before);
            continue;
        }
        const FolioData written = libraryreader::readLibrary(saved);
        ASSERT_EQ(written.cart.size(), 1u);
        EXPECT_EQ(written.cart[0].price, c.keptPrice);
        EXPECT_EQ(written.cart[0].quantity, c.keptQuantity);
        // The rewrite keeps fields that rounding does not touch, such as the title and the
        // customer name.
        EXPECT_EQ(written.cart[0].title, QStringLiteral("Canvas"));
        EXPECT_EQ(written.priceAdjustment, c.keptAdjustment);
        EXPECT_EQ(written.customerName, QStringLiteral("Ada"));

        // Back in a currency of two decimals, and after a restart, the cart
        // shows what it showed.
        settings = store->settings();
        // Switching back to a two-decimal currency and then restarting must show the same amounts.
        // A restart reloads from the file that was written back.
        settings.currencyCode = QStringLiteral("GBP");
        store->setSettings(settings);
        ASSERT_TRUE(store->waitForSaves());
        const auto restarted = f.makeStore();
        ASSERT_EQ(restarted->cart().size(), 1u);
        EXPECT_EQ(restarted->cart()[0].price, c.keptPrice);
        EXPECT_EQ(restarted->totals().gross, store->totals().gross);
    }
}

// Settings that could not be read: the load goes on under the default
// currency, and the cart shows the amounts rounded to its minor unit, but
// "library.json" keeps what it held, so that once the photographer's settings
// are back the cart shows the amounts as they were saved. Settings from the
// older layout of "library.json" are the photographer's own: amounts rounded
// to their currency are written back, as under "globals.json".
TEST(StoreCart, AmountsRoundedAtLoadUnderAFallbackCurrencyAreNotWrittenBack)
{
    struct Case
    {
        const char *what;
        bool globalsUnreadable; // else there is none
        bool olderLayout; // "library.json" in the older layout, naming the default currency
        bool writtenBack;
    };
    const Case cases[] = {
        { "globals.json unreadable", true, false, false },
        { "no globals.json", false, false, false },
        { "globals.json unreadable, the older layout's settings", true, true, true },
        { "no globals.json, the older layout's settings", false, true, true },
    };
    AppSettings own;
    // KWD has three decimals, so 10.125 and -1.005 are exact there, while the default currency
    // rounds them to 10.13 and -1.01.
    own.currencyCode = QStringLiteral("KWD"); // three decimals
    const QByteArray ownGlobals = jsonkit::dumpJson(Globals { own, {}, {} }.toJson());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StoreFixture f;
        if (c.globalsUnreadable)
            f.writeBytes(f.paths.globalsFile(), ownGlobals.left(ownGlobals.size() / 2));
        FolioData session;
        session.cart = { lineAt(10.125, 2) };
        session.cart[0].title = QStringLiteral("Canvas");
        session.priceAdjustment = -1.005;
        Json library = session.toJson();
        if (c.olderLayout)
            library["settings"] = AppSettings().toJson();
        f.writeLibrary(library);
        const QByteArray before = StoreFixture::readBytes(f.paths.libraryFile());

        // The store is not const so that reset() can destroy it before the restart below.
        auto store = f.makeStore();
        ASSERT_EQ(store->settings().currencyCode, AppSettings().currencyCode);
        ASSERT_EQ(store->cart().size(), 1u);
        EXPECT_EQ(store->cart()[0].price, 10.13);
        EXPECT_EQ(store->priceAdjustment(), -1.01);
        // The load shows rounded amounts but does not mark the session dirty.
        EXPECT_FALSE(store->folioDirty());
        ASSERT_TRUE(store->waitForSaves());
        EXPECT_EQ(f.disk.count(QStringLiteral("library.json")), c.writtenBack ? 1 : 0);
        const QByteArray saved = StoreFixture::readBytes(f.paths.libraryFile());
        if (c.writtenBack) {
            const FolioData written = libraryreader::readLibrary(saved);
            ASSERT_EQ(written.cart.size(), 1u);
            EXPECT_EQ(written.cart[0].price, 10.13);
            EXPECT_EQ(written.priceAdjustment, -1.01);
            continue;
        }
        // Under a fallback currency, library.json keeps exactly the bytes it held before the load.
        EXPECT_EQ(saved, before);

        // The photographer puts the settings back (the set-aside file,
        // mended) and starts again.
        store.reset();
        // The complete globals file is restored, so the restarted store loads under KWD again.
        f.writeBytes(f.paths.globalsFile(), ownGlobals);
        const auto restarted = f.makeStore();
        EXPECT_EQ(restarted->settings().currencyCode, own.currencyCode);
        ASSERT_EQ(restarted->cart().size(), 1u);
        // Because nothing was written back, the original unrounded amounts reappear under the
        // three-decimal currency.
        EXPECT_EQ(restarted->cart()[0].price, 10.125);
        EXPECT_EQ(restarted->priceAdjustment(), -1.005);
        ASSERT_TRUE(restarted->waitForSaves());
        // Loading them in their own currency needs no rounding, so the restarted store leaves the
        // file unchanged.
        EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), before);
    }
}
