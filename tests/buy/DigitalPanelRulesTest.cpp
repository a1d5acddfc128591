// The digital products panel: options offered, the target menu and the cart
// lines each target adds, over a real store.
#include "buy/DigitalPanelRules.h"

#include "buy/BuyCart.h"
#include "choose/FileNameOrder.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Runs each test over a real store. `fixture` is declared before `store`, so it is built first,
// which the initializer of `store` needs because it calls fixture.makeStore().
class DigitalPanelTest : public ::testing::Test
{
protected:
    // Appends one photo by copying the store's item list and setting it back. The item is returned
    // so tests can use its id and thumbnail.
    ImageItem add(const QString &name, std::vector<QUuid> tags = {})
    {
        ImageItem item = fixture.makeImage(name);
        item.tagIDs = std::move(tags);
        auto items = store->items();
        items.push_back(item);
        store->setItems(items);
        return item;
    }

    // Defaults to a price of 25 so the cart lines have a known price to check.
    DigitalOption option(bool perImage, double price = 25)
    {
        DigitalOption o;
        o.name = QStringLiteral("High-res file");
        o.perImage = perImage;
        o.price = price;
        return o;
    }

    // Collects each cart line's detail in cart order, so one comparison checks both which photos
    // got lines and in what order.
    QStringList details() const
    {
        QStringList out;
        for (const CartItem &line : store->cart())
            out << line.detail;
        return out;
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
};

TEST_F(DigitalPanelTest, OnlyEnabledOptionsInStoredOrder)
{
    AppSettings settings = store->settings();
    // Three options with the middle one disabled; the filter must drop it and keep A before C.
    settings.digitalOptions = { option(true), option(false), option(true) };
    settings.digitalOptions[0].name = "A";
    settings.digitalOptions[1].name = "B";
    settings.digitalOptions[1].enabled = false;
    settings.digitalOptions[2].name = "C";
    const auto enabled = digitalpanelrules::enabledOptions(settings);
    ASSERT_EQ(enabled.size(), 2u);
    EXPECT_EQ(enabled[0].name, "A");
    EXPECT_EQ(enabled[1].name, "C");
    // The subtitle depends only on whether the option is per image.
    EXPECT_EQ(digitalpanelrules::cardSubtitle(option(true)), "One file per photo");
    EXPECT_EQ(digitalpanelrules::cardSubtitle(option(false)), "Single item · no files");
}

TEST_F(DigitalPanelTest, TargetMenuTextsAndEnabledStates)
{
    ImageItem picked;
    picked.filename = "IMG_0042.jpg";
    const struct
    {
        bool withPicked;
        int tagged, all;
        QStringList texts;
        QList<bool> enabled;
    } cases[] = {
        { false, 0, 0, { "For photos tagged “Digital” (0)", "For all photos (0)" }, { false, false } },
        { false, 3, 5, { "For photos tagged “Digital” (3)", "For all photos (5)" }, { true, true } },
        { true, 0, 5, { "Add selected (IMG_0042.jpg)", "For photos tagged “Digital” (0)", "For all photos (5)" },
            { true, false, true } },
    };
    for (const auto &c : cases) {
        // With a picked photo, the menu starts with an "Add selected" entry that is enabled even
        // when both counts are zero. The tagged and all entries are disabled when their count is
        // 0.
        const auto menu = digitalpanelrules::targetMenu(c.withPicked ? std::optional(picked) : std::nullopt, c.tagged, c.all);
        QStringList texts;
        QList<bool> enabled;
        for (const auto &item : menu) {
            texts << item.text;
            enabled << item.enabled;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(DigitalPanelTest, PickedPhotoRemovedFromTheFolioGivesNoItem)
{
    const ImageItem a = add("IMG_1.jpg");
    // Looks the photo up by id among the current items, so a photo that is no longer in the folio
    // gives nothing.
    EXPECT_EQ(digitalpanelrules::selectedPhoto(store->items(), a.id)->filename, "IMG_1.jpg");
    EXPECT_FALSE(digitalpanelrules::selectedPhoto(store->items(), QUuid::createUuid()));
    // No selection at all also gives nothing, not the first photo.
    EXPECT_FALSE(digitalpanelrules::selectedPhoto(store->items(), std::nullopt));
}

TEST_F(DigitalPanelTest, AllPhotosAddOneLinePerPhotoInFileNameOrder)
{
    // Added out of order on purpose. Plain string order would put IMG_10 before IMG_2, so the
    // expected IMG_1, IMG_2, IMG_10 shows the order is by file name with numbers compared by
    // value.
    add("IMG_10.jpg");
    const ImageItem two = add("IMG_2.jpg");
    add("IMG_1.jpg");
    EXPECT_TRUE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::all, std::nullopt));
    EXPECT_EQ(details(), QStringList({ "IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg" }));
    const CartItem &line = store->cart()[1];
    EXPECT_EQ(line.title, "High-res file");
    EXPECT_EQ(line.subtitle, "Digital file");
    EXPECT_EQ(line.thumbnailPath, two.thumbnailPath);
    EXPECT_EQ(line.price, 25);
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.kind, CartLineKind::digital);
    // A per-image line refers to exactly one photo.
    EXPECT_EQ(line.imageIDs, std::vector<QUuid>({ two.id }));
}

// Two tags differ only in case. Only the first one in the list counts, so c.jpg, tagged with the
// second, is left out and three photos match.
TEST_F(DigitalPanelTest, TaggedPhotosUseTheFirstTagNamedDigitalInAnyCase)
{
    TagDef digital;
    digital.name = "digital";
    TagDef other;
    other.name = "Digital";
    AppSettings settings = store->settings();
    settings.tags.clear(); // the built-in tags stay out of the way
    settings.tags.push_back(digital);
    settings.tags.push_back(other);
    store->setSettings(settings);
    add("b.jpg", { digital.id });
    add("c.jpg", { other.id });
    add("a.jpg", { digital.id });
    add("d.jpg", { digital.id });

    FileNameOrder order;
    // The search is for "Digital" with a capital D and still finds the tag named "digital", so
    // matching ignores case.
    EXPECT_EQ(digitalpanelrules::photosTagged(store->items(), store->settings().tags, "Digital", order).size(), 3u);
    EXPECT_TRUE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::tagged, std::nullopt));
    EXPECT_EQ(details(), QStringList({ "a.jpg", "b.jpg", "d.jpg" }));
}

TEST_F(DigitalPanelTest, EmptyTargetsAddNothingAndKeepTheCartClosed)
{
    const std::size_t before = store->cart().size();
    // The fresh store has no tagged photos and no photos at all, and the selected id is unknown.
    // Each target returns false and adds no line.
    EXPECT_FALSE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::tagged, std::nullopt));
    EXPECT_FALSE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::all, std::nullopt));
    EXPECT_FALSE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::selected, QUuid::createUuid()));
    EXPECT_EQ(store->cart().size(), before);
}

TEST_F(DigitalPanelTest, SelectedAndSingleItemLines)
{
    add("IMG_1.jpg");
    const ImageItem picked = add("IMG_0042.jpg");
    // Only the picked photo gets a line; IMG_1 is not added.
    EXPECT_TRUE(buycart::addDigitalFiles(*store, option(true), digitalpanelrules::Target::selected, picked.id));
    // A single-item option adds one line with no photo: empty detail and thumbnail, no image ids,
    // and its own price of 99.
    buycart::addDigitalOption(*store, option(false, 99));
    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_EQ(store->cart()[0].detail, "IMG_0042.jpg");
    const CartItem &single = store->cart()[1];
    EXPECT_EQ(single.subtitle, "Digital");
    EXPECT_EQ(single.detail, "");
    EXPECT_EQ(single.thumbnailPath, "");
    EXPECT_EQ(single.price, 99);
    EXPECT_TRUE(single.imageIDs.empty());
    // Adding to the cart marks the folio as changed.
    EXPECT_TRUE(store->folioDirty());
}

} // namespace
