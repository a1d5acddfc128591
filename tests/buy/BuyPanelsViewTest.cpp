// The album and digital panels and the design comparison inside the Buy
// screen, over a real store.
#include "app/GrabSupport.h"
#include "buy/AlbumColourField.h"
#include "buy/AlbumPanel.h"
#include "buy/AlbumPreviewPainter.h"
#include "buy/AlbumPreviewWidget.h"
#include "buy/BuyDesignPanel.h"
#include "buy/BuyModel.h"
#include "buy/BuyView.h"
#include "buy/CategoryPicker.h"
#include "buy/CompareBar.h"
#include "buy/DigitalPanel.h"
#include "buy/ProductCompareCard.h"
#include "buy/ProductCompareView.h"
#include "order/CartLineRow.h"
#include "order/CartView.h"
#include "platform/AtomicFile.h"
#include "platform/SegmentedPicker.h"
#include "store/ImageCache.h"
#include "store/ImageDecode.h"
#include "store/JpegFixtures.h"
#include "store/StoragePaths.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/QtTryAsserts.h"
#include "support/ReadsLeftBehind.h"
#include "support/RealClick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Fixture holding a store built by StoreFixture, an image cache and one BuyModel that every view
// made in a test shares; it counts how often a view asks to open the cart and keeps the last close
// function it was handed.
class BuyPanelsViewTest : public ::testing::Test
{
protected:
    // Builds a shown BuyView over the fixture's store, first making every product category
    // available, then switches the shared model to the given category through an edit.
    std::unique_ptr<BuyView> makeView(ProductCategory category)
    {
        AppSettings settings = store->settings();
        settings.enabledProductCategories.clear(); // every category offered
        store->setSettings(settings);
        // The view calls this each time it wants the cart sheet shown, passing a function to call
        // once the sheet is closed; it is kept in closeCart so a test can close the sheet itself.
        auto view = std::make_unique<BuyView>(buyModel, *store, fixture.prefs, cache, [this](std::function<void()> closed) {
            ++cartOpened;
            closeCart = std::move(closed);
        });
        // Qt reports isVisible as true only for widgets that have been shown, so the visibility
        // checks in these tests depend on this show.
        view->resize(1200, 760);
        view->show();
        view->model().edit([category](BuyState &s) { s.designs.category = category; });
        return view;
    }

    // Adds a library photo whose display copy and thumbnail are solid-colour 600 × 400 JPEGs,
    // records that pixel size on the item, and returns the item with its id.
    ImageItem photo(const QString &name, QColor colour)
    {
        ImageItem item = fixture.makeImage(name);
        QImage image(QSize(600, 400), QImage::Format_RGB32);
        image.fill(colour);
        image.save(item.displayPath, "JPG");
        image.save(item.thumbnailPath, "JPG");
        item.pixelWidth = 600;
        item.pixelHeight = 400;
        // setItems takes the whole list, so the current items are read, extended and written back;
        // this keeps earlier photos, which is why the digital menu below counts two.
        auto items = store->items();
        items.push_back(item);
        store->setItems(items);
        return item;
    }

    StoreFixture fixture;
    // Some tests replace this store with one on a custom environment, and must do so before photo
    // or makeView, since both use whatever store points to at the time.
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    ImageCache cache;
    BuyModel buyModel; // the window's, kept across the screens a test makes
    // Compared against 1 or 2 to tell whether an add opened the cart again or left an already open
    // sheet alone.
    int cartOpened = 0;
    std::function<void()> closeCart;
};

TEST_F(BuyPanelsViewTest, DigitalPanelCardsMenuAndCart)
{
    AppSettings settings = store->settings();
    DigitalOption perPhoto;
    perPhoto.name = "High-res file";
    perPhoto.perImage = true;
    perPhoto.price = 20;
    DigitalOption slideshow;
    slideshow.name = "Slideshow video";
    slideshow.price = 90;
    settings.digitalOptions = { perPhoto, slideshow };
    store->setSettings(settings);
    const ImageItem picked = photo("IMG_0042.jpg", Qt::darkCyan);
    photo("IMG_0001.jpg", Qt::darkRed);
    const auto view = makeView(ProductCategory::digital);
    DigitalPanel *panel = child<DigitalPanel>(view, "digitalPanel");
    ASSERT_TRUE(panel->isVisible());

    // The panel's add menu is a tool button whose actions depend on the selection and the photo
    // tags.
    QToolButton *menuButton = panel->findChild<QToolButton *>("digitalAddMenu");
    ASSERT_TRUE(menuButton);
    const auto menuTexts = [&] {
        // Emitting aboutToShow lets the menu rebuild its actions as if opened; separators are
        // skipped and a disabled entry is marked " [off]".
        emit menuButton->menu()->aboutToShow();
        QStringList texts;
        for (QAction *a : menuButton->menu()->actions())
            if (!a->isSeparator())
                texts << a->text() + (a->isEnabled() ? "" : " [off]");
        return texts;
    };
    EXPECT_EQ(menuTexts(), QStringList({ "For photos tagged “Digital” (0) [off]", "For all photos (2)" }));
    // With a selected photo the first entry becomes adding that photo by name, ahead of the tagged
    // and all-photos entries.
    view->model().edit([&](BuyState &s) { s.selectedPhotoID = picked.id; });
    menuButton = panel->findChild<QToolButton *>("digitalAddMenu");
    EXPECT_EQ(menuTexts().value(0), "Add selected (IMG_0042.jpg)");
    keepGrab(view->grab(), "buy-digital-panel");

    // The first action adds one line for the selected photo; it calls the cart callback once and
    // sets showCart in the model.
    menuButton->menu()->actions().value(0)->trigger();
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(store->cart()[0].detail, "IMG_0042.jpg");
    EXPECT_EQ(cartOpened, 1);
    EXPECT_TRUE(view->model().state().showCart);
    // While showCart is still set, a second add puts in another line but does not call the cart
    // callback again.
    ASSERT_TRUE(realClick(panel->findChild<QPushButton *>("digitalAdd")));
    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_EQ(cartOpened, 1) << "the open cart sheet stays";
    // Calling the close function handed to the callback clears showCart, so the next add opens the
    // cart a second time.
    closeCart();
    EXPECT_FALSE(view->model().state().showCart);
    ASSERT_TRUE(realClick(panel->findChild<QPushButton *>("digitalAdd")));
    ASSERT_EQ(store->cart().size(), 3u);
    EXPECT_EQ(store->cart()[1].subtitle, "Digital");
    EXPECT_EQ(cartOpened, 2);

    // With every digital option disabled the panel shows only its empty label, and the add menu
    // button is gone.
    settings = store->settings();
    for (DigitalOption &o : settings.digitalOptions)
        o.enabled = false;
    store->setSettings(settings);
    EXPECT_TRUE(panel->findChild<QLabel *>("digitalEmpty"));
    EXPECT_FALSE(panel->findChild<QToolButton *>("digitalAddMenu"));
}

// Sets the album name and price, then checks the album panel from "no cover" through colour and
// ribbon choices to the cart line those choices produce.
TEST_F(BuyPanelsViewTest, AlbumPanelCoverColoursAndCartLine)
{
    AppSettings settings = store->settings();
    settings.albumName = "Go Book";
    settings.albumPrice = 300;
    store->setSettings(settings);
    const auto view = makeView(ProductCategory::album);
    AlbumPanel *panel = child<AlbumPanel>(view, "albumPanel");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QLabel>(panel, "albumCoverText")->text(), "Click a photo on the left to set the cover");
    // The price and "Add to Cart" of the actions card every product shares.
    auto *add = child<QPushButton>(view, "addToCart");
    // Add to Cart stays disabled until a cover photo is chosen; the album shows its own price
    // label and hides the size label and the compare button.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(child<QLabel>(view, "albumPrice")->text(), settings.priceText(300));
    EXPECT_TRUE(child<QLabel>(view, "albumPrice")->isVisible());
    EXPECT_FALSE(child<QLabel>(view, "overallSizeLabel")->isVisible());
    EXPECT_FALSE(child<QPushButton>(view, "addToCompare")->isVisible()) << "the album is never compared";

    const ImageItem cover = photo("IMG_7.jpg", QColor(200, 120, 60));
    // Setting the cover id puts the photo's file name in the cover label, enables Add to Cart and
    // gives the preview a cover image.
    view->model().edit([&](BuyState &s) { s.album.coverImageID = cover.id; });
    EXPECT_EQ(child<QLabel>(panel, "albumCoverText")->text(), "IMG_7.jpg");
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(panel->previewContent().cover.isNull());

    // Choosing a swatch in the popover sets the design and closes it.
    ASSERT_TRUE(realClick(child<AlbumColourField>(panel, "albumBoxColour")));
    ASSERT_TRUE(child<AlbumColourField>(panel, "albumBoxColour")->isOpen());
    // The swatches live in a popover frame owned by the colour field, one per configured album
    // colour.
    const auto swatches = child<QFrame>(child<AlbumColourField>(panel, "albumBoxColour"), "albumColourPopover")
                              ->findChildren<QToolButton *>("albumSwatch");
    ASSERT_EQ(swatches.size(), int(settings.albumColours.size()));
    keepGrab(child<QFrame>(child<AlbumColourField>(panel, "albumBoxColour"), "albumColourPopover")->grab(),
        "buy-album-colour-popover");
    // The third swatch stores that colour's id as the box colour and closes the popover.
    ASSERT_TRUE(realClick(swatches[2]));
    EXPECT_FALSE(child<AlbumColourField>(panel, "albumBoxColour")->isOpen());
    EXPECT_EQ(view->model().state().album.boxColourID, settings.albumColours[2].id);

    // Hiding the ribbon disables the ribbon colour field and drops the ribbon from the preview;
    // the cart subtitle then ends with " · no ribbon".
    ASSERT_TRUE(realClick(child<QCheckBox>(panel, "hideRibbon")));
    EXPECT_TRUE(view->model().state().album.hideRibbon);
    EXPECT_FALSE(child<AlbumColourField>(panel, "albumRibbonColour")->isEnabled());
    EXPECT_FALSE(panel->previewContent().showRibbon);
    keepGrab(view->grab(), "buy-album-panel");

    ASSERT_TRUE(realClick(add));
    ASSERT_EQ(store->cart().size(), 1u);
    const CartItem &line = store->cart()[0];
    EXPECT_EQ(line.title, "Go Book album · 30×20cm");
    EXPECT_TRUE(line.subtitle.startsWith("Box: " + settings.albumColours[2].displayName()));
    EXPECT_TRUE(line.subtitle.endsWith(" · no ribbon"));
    EXPECT_EQ(line.detail, "Cover: IMG_7.jpg");
    EXPECT_EQ(line.imageIDs, std::vector<QUuid>({ cover.id }));
    // The line's picture is written after the add returns, so this waits until no pictures are
    // pending before reading the file.
    QTRY_COMPARE(store->cartPicturesPending(), 0);
    // 896 × 616 is the same size renderAlbumThumbnail gives in the next test.
    EXPECT_EQ(QImage(line.thumbnailPath).size(), QSize(896, 616));
    EXPECT_EQ(cartOpened, 1);
}

TEST_F(BuyPanelsViewTest, AlbumPreviewDrawsTheBoxColourAndThePlaceholder)
{
    AlbumPreviewContent content;
    content.boxColour = QColor(200, 0, 0);
    content.spineColour = QColor(0, 0, 200);
    content.ribbonColour = QColor(0, 200, 0);
    // Renders the album thumbnail straight from preview content with a red box, blue spine and
    // green ribbon and no cover.
    const QImage image = albumpreviewpainter::renderAlbumThumbnail(content);
    ASSERT_EQ(image.size(), QSize(896, 616));
    // Points to pixels at scale 2, the box starting 14 points in.
    const auto at = [&](double x, double y) { return image.pixelColor(int((14 + x) * 2), int((14 + y) * 2)); };
    EXPECT_EQ(at(5, 140), QColor(200, 0, 0)); // box border
    EXPECT_EQ(at(30, 140), QColor(0, 0, 200)); // spine strip (18.9 to 39.9)
    EXPECT_EQ(at(415, 140), QColor(0, 200, 0)); // ribbon at the right edge
    // White at 0.12 over (200, 0, 0) gives a red of about 200 + 0.12 × 55 ≈ 206 and a green of
    // about 0.12 × 255 ≈ 31, hence the checks above 200 and above 20.
    EXPECT_GT(at(200, 50).red(), 200); // placeholder: white 0.12 over red
    EXPECT_GT(at(200, 50).green(), 20);
    // Without the ribbon, pixel (858, 308), which is point (415, 140), shows the box colour where
    // the ribbon was.
    content.showRibbon = false;
    EXPECT_EQ(albumpreviewpainter::renderAlbumThumbnail(content).pixelColor(int((14 + 415) * 2), int((14 + 140) * 2)),
        QColor(200, 0, 0));
}

// The album colour popover shows camera-size texture pictures read at the
// size of its swatches and never on the main thread; until a texture arrives
// its swatch shows the colour.
TEST_F(BuyPanelsViewTest, AlbumTextureSwatchesAreNeverDecodedOnTheMainThread)
{
    // Each texture is written at 6000 × 4000, so reading it whole would be far larger than a
    // 26-pixel swatch needs.
    const QSize cameraSize(6000, 4000);
    const QString folder = store->environment().paths.albumSwatchesFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    AppSettings settings = store->settings();
    ASSERT_GE(settings.albumColours.size(), 4u);
    // The first four colours get a blue hex and a red texture; a red swatch centre therefore means
    // the texture arrived, and a blue one means it still shows the colour.
    for (std::size_t i = 0; i < 4; ++i) {
        settings.albumColours[i].hex = QStringLiteral("#0000FF");
        settings.albumColours[i].texture = QStringLiteral("texture-%1.jpg").arg(i);
        ASSERT_TRUE(
            fixtures::writeUniformJpeg(QDir(folder).filePath(settings.albumColours[i].texture), cameraSize, QColor(200, 40, 40)));
    }
    store->setSettings(settings);
    const auto view = makeView(ProductCategory::album);
    auto *field = child<AlbumColourField>(child<AlbumPanel>(view, "albumPanel"), "albumBoxColour");

    // Both counters are taken before the click, so only the reads made by opening the popover
    // count; the first counts reads on the calling thread, the main one.
    const imagedecode::DecodeCounts onMain = imagedecode::decodedOnThisThreadForTests();
    const imagedecode::DecodeCounts before = imagedecode::decodedForTests();
    ASSERT_TRUE(realClick(field));
    const QList<QToolButton *> swatches = child<QFrame>(field, "albumColourPopover")->findChildren<QToolButton *>("albumSwatch");
    ASSERT_EQ(swatches.size(), int(settings.albumColours.size()));
    const auto centre = [](QToolButton *swatch) {
        const QImage shown = swatch->icon().pixmap(QSize(26, 26)).toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // QTRY_VERIFY polls while events run, giving the off-thread reads time to deliver each
        // texture to its swatch.
        QTRY_VERIFY(centre(swatches[i]).red() > 150 && centre(swatches[i]).blue() < 100);
    }
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMain.decodes);
    const imagedecode::DecodeCounts after = imagedecode::decodedForTests();
    EXPECT_GE(after.decodes - before.decodes, 4);
    // Dividing by 64 allows at most 6000 × 4000 / 64 = 375,000 pixels per read, that is 750 × 500,
    // an eighth of each side.
    EXPECT_LE(
        after.pixels - before.pixels, (after.decodes - before.decodes) * (qint64(cameraSize.width()) * cameraSize.height() / 64));
}

// Walks the compare flow: adding designs to the bar, refusing a design that has no photo, opening
// the side-by-side sheet, restoring a compared design from it, then removing and clearing items.
TEST_F(BuyPanelsViewTest, CompareBarSheetAndRestore)
{
    const ImageItem a = photo("IMG_1.jpg", Qt::darkBlue);
    const auto view = makeView(ProductCategory::print);
    view->model().edit([&](BuyState &s) { s.designs.printDesign.placement.imageID = a.id; });
    CompareBar *bar = child<CompareBar>(view, "compareBar");
    EXPECT_FALSE(bar->isVisible());

    // One compared item shows the bar with its count and a picture of the design, but side by side
    // needs two items.
    view->addToCompare();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(child<QLabel>(bar, "compareCount")->text(), "Compare 1");
    EXPECT_FALSE(child<QPushButton>(bar, "compareSideBySide")->isEnabled());
    ASSERT_EQ(view->model().state().compareItems.size(), 1u);
    EXPECT_FALSE(view->model().state().compareItems[0].image.isNull());

    // A collage without a photo could not go into the cart, so it is no option either.
    view->model().edit([&](BuyState &s) {
        s.designs.category = ProductCategory::framed;
        s.designs.framedKind = ProductKind::collage;
    });
    // Calling addToCompare directly while the button is disabled adds nothing; the count stays at
    // one.
    EXPECT_FALSE(child<QPushButton>(child<BuyDesignPanel>(view, "designPanel"), "addToCompare")->isEnabled());
    view->addToCompare();
    EXPECT_EQ(view->model().state().compareItems.size(), 1u);

    view->model().edit([&](BuyState &s) {
        s.designs.category = ProductCategory::canvas;
        s.designs.canvasDesign.placement.imageID = a.id;
        s.designs.canvasDesign.widthInches = 30;
    });
    // A 30-inch canvas of the same photo is the second item, which enables the side-by-side
    // button.
    view->addToCompare();
    EXPECT_TRUE(child<QPushButton>(bar, "compareSideBySide")->isEnabled());
    keepGrab(view->grab(), "buy-compare-bar");

    // The click opens a sheet holding a ProductCompareView with one card per compared item,
    // labelled by letter.
    ASSERT_TRUE(realClick(child<QPushButton>(bar, "compareSideBySide")));
    ASSERT_TRUE(view->compareSheet());
    auto *sheet = view->compareSheet()->findChild<ProductCompareView *>();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->cards().size(), 2u);
    EXPECT_EQ(static_cast<ProductCompareCard *>(sheet->cards()[1])->labelText(), "OPTION B");
    EXPECT_EQ(static_cast<ProductCompareCard *>(sheet->cards()[0])->priceLine(), "");
    // With two cards the spacing is 40; with four cards in the next test it is 20.
    EXPECT_EQ(sheet->optionSpacing(), 40);
    view->compareSheet()->resize(1100, 700);
    keepGrab(view->compareSheet()->grab(), "buy-compare-sheet");

    // The design is changed after the comparison was made, so restoring card B has something to
    // undo: width 12 becomes 30 again and the selected cell goes from 2 to 0.
    view->model().edit([&](BuyState &s) {
        s.designs.canvasDesign.widthInches = 12;
        s.selectedCell = 2;
    });
    ASSERT_TRUE(realClick(sheet->cards()[1]));
    // The sheet closes after the click returns, so the check polls; restoring leaves both items in
    // the bar.
    QTRY_VERIFY(!view->compareSheet());
    const BuyState &state = view->model().state();
    EXPECT_FALSE(state.showCompare);
    EXPECT_EQ(state.designs.category, ProductCategory::canvas);
    EXPECT_EQ(state.designs.canvasDesign.widthInches, 30);
    EXPECT_EQ(state.selectedCell, 0);
    EXPECT_EQ(state.compareItems.size(), 2u);

    // Each compared item has its own remove button in the bar.
    const auto removes = bar->findChildren<QToolButton *>("compareRemove");
    ASSERT_EQ(removes.size(), 2);
    // The remove button's own thumbnail goes with the click.
    ASSERT_TRUE(realClick(removes[0]));
    EXPECT_EQ(child<QLabel>(bar, "compareCount")->text(), "Compare 1");
    EXPECT_EQ(bar->findChildren<QToolButton *>("compareRemove").size(), 1);
    EXPECT_FALSE(child<QPushButton>(bar, "compareSideBySide")->isEnabled());
    // Clearing empties the bar, which then hides.
    ASSERT_TRUE(realClick(child<QPushButton>(bar, "compareClear")));
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(BuyPanelsViewTest, ComparisonShowsAPositivePriceInTheGivenCurrency)
{
    ComparedProduct cheap;
    cheap.title = "Framed";
    cheap.price = 0;
    ComparedProduct priced;
    priced.title = "Canvas";
    priced.price = 120;
    // Two cards with price 0 and two with 120, in euros.
    ProductCompareView sheet({ cheap, priced, cheap, priced }, "EUR", {}, {});
    EXPECT_EQ(sheet.optionSpacing(), 20);
    EXPECT_TRUE(static_cast<ProductCompareCard *>(sheet.cards()[0])->priceLine().isEmpty());
    const QString price = static_cast<ProductCompareCard *>(sheet.cards()[1])->priceLine();
    EXPECT_TRUE(price.contains("120")) << price.toStdString();
    // Either the euro sign or the currency code is accepted, since the way the currency is written
    // is left to the formatter.
    EXPECT_TRUE(price.contains(QString::fromUtf8("€")) || price.contains("EUR")) << price.toStdString();
}

// "Add all “Print”-tagged" over photos with camera-size display copies: the
// click reads and decodes none of them on the main thread, which stays free
// for the window; its lines are in the cart at once and the cart opens. Each
// line's picture follows, drawn from its photo read on another thread at the
// size the picture shows it.
TEST_F(BuyPanelsViewTest, AddAllPrintTaggedReadsNoPhotoOnTheMainThread)
{
    const TagDef print = StoreFixture::setStudioTag(*store, QStringLiteral("Print"));
    // Display copies of 6000 × 4000 photos, one of them upright.
    const std::vector<QSize> displays { { 2560, 1707 }, { 1707, 2560 }, { 2560, 1707 } };
    std::vector<ImageItem> items;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        ImageItem item = fixture.makeImage(QStringLiteral("IMG_%1.jpg").arg(i + 1));
        ASSERT_TRUE(fixtures::writeUniformJpeg(item.displayPath, displays[i], QColor(200, 40, 40)));
        // The item records the camera size, 6000 × 4000 or upright 4000 × 6000, while its display
        // copy is smaller.
        item.pixelWidth = displays[i].width() > displays[i].height() ? 6000 : 4000;
        item.pixelHeight = displays[i].width() > displays[i].height() ? 4000 : 6000;
        item.tagIDs = { print.id };
        items.push_back(item);
    }
    store->setItems(items);
    const auto view = makeView(ProductCategory::print); // prints of 10 × 8 inches
    auto *addAll = child<QPushButton>(view, "addAllButton");
    ASSERT_TRUE(addAll->isVisible());

    // Counters taken just before the click, so the checks below measure only the reads made for
    // the add-all.
    const imagedecode::DecodeCounts onMain = imagedecode::decodedOnThisThreadForTests();
    const imagedecode::DecodeCounts before = imagedecode::decodedForTests();
    ASSERT_TRUE(realClick(addAll));
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMain.decodes) << "a photo was decoded on the main thread";
    // The add-all must not leave the display copies in the shared image cache.
    for (const ImageItem &item : items)
        EXPECT_FALSE(cache.contains(item.displayPath)) << "the display copy went into the image cache";
    ASSERT_EQ(store->cart().size(), items.size());
    EXPECT_EQ(cartOpened, 1);

    // The pictures are drawn off the main thread; a generous timeout lets three camera-size copies
    // be read and drawn.
    QTRY_COMPARE_WITH_TIMEOUT(store->cartPicturesPending(), 0, 20000);
    // 10 × 8 inches at 76 points per inch is 760 × 608; padding adds 28 points each way to 788 ×
    // 636, doubled at scale 2 to 1576 × 1272, with sides swapped for the upright photo.
    const std::vector<QSize> pictures { QSize(788, 636) * 2, QSize(636, 788) * 2, QSize(788, 636) * 2 };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const CartItem &line = store->cart()[i];
        EXPECT_EQ(line.imageIDs, std::vector<QUuid> { items[i].id });
        const QImage picture(line.thumbnailPath);
        ASSERT_EQ(picture.size(), pictures[i]);
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_TRUE(centre.red() > 150 && centre.green() < 100) << "the photo is drawn, not the placeholder";
    }
    // A 10 × 8 picture draws a 3:2 photo 1824 pixels long: its display copy
    // is decoded at 6/8 (1920 × 1281), the smallest scale of the JPEG decoder
    // that covers that, never at its full 2560 pixels.
    const imagedecode::DecodeCounts after = imagedecode::decodedForTests();
    EXPECT_GE(after.decodes - before.decodes, qint64(items.size()));
    EXPECT_LE(after.pixels - before.pixels, (after.decodes - before.decodes) * 1920 * 1281);
}

// "Add all “Print”-tagged", then "Remove All Images" at once, while the
// lines' pictures wait for a picture thread: the photos the queued drawings
// read stay until read, so every line's picture shows its photo; the display
// copies go once read. A photo whose display copy is damaged gives its line
// no picture (the cart's placeholder), never a blank print.
TEST_F(BuyPanelsViewTest, PicturesQueuedByAddAllShowTheirPhotosAfterRemoveAllImages)
{
    // The pictures are held at their writer: every thread holds one already
    // drawn, and two more wait for a thread, their photos not read yet.
    TestGate written;
    ReadsLeftBehind leftBehind { written };
    StoreEnvironment environment = fixture.environment();
    // Each picture write first waits at the gate, so the writing threads stay occupied and later
    // drawings stay queued.
    environment.writeCartPicture = [wait = written.waiter()](const QString &path, const QImage &picture) -> Result<void> {
        wait();
        QDir().mkpath(QFileInfo(path).absolutePath());
        return atomicfile::writeImageAtomically(path, picture, "PNG", AtomicFile::Flush::none);
    };
    // The store on this environment replaces the fixture's before any photo or view uses it.
    store = std::make_unique<ContentStore>(environment);
    const int threads = ContentStore::cartPictureThreads();
    const TagDef print = StoreFixture::setStudioTag(*store, QStringLiteral("Print"));
    std::vector<ImageItem> items;
    // One photo per picture thread plus two more, so exactly two drawings wait for a free thread.
    for (int i = 0; i < threads + 2; ++i) {
        ImageItem item = fixture.makeImage(QStringLiteral("IMG_%1.jpg").arg(i + 10));
        ASSERT_TRUE(fixtures::writeUniformJpeg(item.displayPath, QSize(600, 400), QColor(200, 40, 40)));
        item.pixelWidth = 600;
        item.pixelHeight = 400;
        item.tagIDs = { print.id };
        items.push_back(item);
    }
    // The last photo's display copy is damaged.
    QFile damaged(items.back().displayPath);
    // The last display copy is overwritten with a few bytes that are not a readable JPEG.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_GT(damaged.write("\xff\xd8 not a JPEG after all"), 0);
    damaged.close();
    store->setItems(items);
    const auto view = makeView(ProductCategory::print);

    ASSERT_TRUE(realClick(child<QPushButton>(view, "addAllButton")));
    ASSERT_EQ(store->cart().size(), items.size());
    // Waits until one writer per picture thread is held at the gate, so the last two drawings have
    // not read their photos yet.
    ASSERT_TRUE(written.reached(threads));
    // The library is cleared while those drawings are queued; the items go at once, but the unread
    // display copies must stay.
    store->clearLibrary();
    ASSERT_TRUE(store->items().empty());
    // Indexes from threads onward are the queued drawings whose photos are still unread.
    for (std::size_t i = std::size_t(threads); i < items.size(); ++i)
        EXPECT_TRUE(QFileInfo::exists(items[i].displayPath)) << "a photo a queued picture reads has gone";

    // Opening the gate lets the held writers finish and the queued drawings run.
    written.open();
    QTRY_COMPARE_WITH_TIMEOUT(store->cartPicturesPending(), 0, 20000);
    ASSERT_EQ(store->cart().size(), items.size());
    // Every line but the last, the damaged one, must show the red photo.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        SCOPED_TRACE(i);
        const QImage picture(store->cart()[i].thumbnailPath);
        ASSERT_FALSE(picture.isNull());
        const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_TRUE(centre.red() > 150 && centre.green() < 100) << "the photo is drawn, not a blank print";
    }
    EXPECT_TRUE(store->cart().back().thumbnailPath.isEmpty()) << "the damaged photo's line has a picture";
    // One picture file per line that has a picture, so the damaged line adds none.
    EXPECT_EQ(QDir(fixture.paths.cartFolder()).entryList(QDir::Files).size(), qsizetype(items.size()) - 1);
    // Read, the display copies go as "Remove All Images" asked.
    for (const ImageItem &item : items)
        QTRY_VERIFY(!QFileInfo::exists(item.displayPath));
}

} // namespace

// Whatever the category, the client and the photographer find the product
// picker in one place; a segment switches the product.
TEST_F(BuyPanelsViewTest, OneProductPickerStaysInPlaceForEveryCategory)
{
    // Starts on framed and measures the picker there, then checks it stays at that rectangle for
    // every other category.
    const auto view = makeView(ProductCategory::framed);
    SegmentedPicker *segments = view->categoryPicker();
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(view->findChildren<CategoryPicker *>().size(), 1);
    // Posted layout requests are flushed so the geometry reflects the latest model edit before it
    // is read.
    const auto placeOf = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(segments->mapTo(view.get(), QPoint(0, 0)), segments->size());
    };
    const QRect framed = placeOf();
    ASSERT_TRUE(segments->isVisible());
    // Pairs each category with the text its segment shows.
    const std::vector<std::pair<ProductCategory, const char *>> categories { { ProductCategory::print, "Print" },
        { ProductCategory::canvas, "Canvas" }, { ProductCategory::artPanel, "Wall Art" }, { ProductCategory::album, "Album" },
        { ProductCategory::digital, "Digital" } };
    for (const auto &[category, name] : categories) {
        SCOPED_TRACE(name);
        view->model().edit([category](BuyState &s) { s.designs.category = category; });
        EXPECT_EQ(placeOf(), framed);
        keepGrab(view->grab(), QStringLiteral("buy-product-") + QString::fromUtf8(name));
        EXPECT_TRUE(segments->isVisible());
        ASSERT_GE(segments->currentIndex(), 0);
        EXPECT_EQ(segments->segment(segments->currentIndex())->text(), name);
    }
    // A real mouse click on the first segment, which the check below shows is framed, switches the
    // category back.
    QTest::mouseClick(segments->segment(0), Qt::LeftButton);
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::framed);
    // The detail pane of a window on a 1366 × 768 screen.
    view->resize(1130, 700);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    keepGrab(view->grab(), QStringLiteral("buy-product-small-screen"));
}

// Adding the first design to compare shows the compare bar without moving
// the design row or anything in it.
TEST_F(BuyPanelsViewTest, CompareBarDoesNotMoveTheDesignRow)
{
    const auto view = makeView(ProductCategory::framed);
    QWidget *addToCart = view->findChild<QPushButton *>(QStringLiteral("addToCart"));
    ASSERT_TRUE(addToCart);
    const auto placeOf = [&](QWidget *w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(w->mapTo(view.get(), QPoint(0, 0)), w->size());
    };
    // Rectangles in view coordinates taken before the bar appears.
    const QRect row = placeOf(child<BuyDesignPanel>(view, "designPanel"));
    const QRect button = placeOf(addToCart);
    // A single default compared item is enough to show the bar.
    view->model().edit([](BuyState &s) { s.compareItems = { ComparedProduct {} }; });
    ASSERT_TRUE(child<CompareBar>(view, "compareBar")->isVisible());
    keepGrab(view->grab(), QStringLiteral("buy-compare-bar"));
    EXPECT_EQ(placeOf(child<BuyDesignPanel>(view, "designPanel")), row);
    EXPECT_EQ(placeOf(addToCart), button);
    // Clearing the items hides the bar again, and the row must not move back either.
    view->model().edit([](BuyState &s) { s.compareItems.clear(); });
    EXPECT_EQ(placeOf(child<BuyDesignPanel>(view, "designPanel")), row);
}

// "Add to Cart" with the line's picture held at its writer: the line is in the
// cart at once and has a row; once the picture is written the line takes its
// file and the row shows it. The picture is made on another thread.
TEST_F(BuyPanelsViewTest, AddToCartShowsTheLineAtOnceAndItsPictureFollows)
{
    TestGate gate;
    // Shared between this test and the writer copy kept in the environment, and atomic because the
    // writer sets it on its own thread while the test reads it on the main one.
    auto writeThread = std::make_shared<std::atomic<QThread *>>(nullptr);
    StoreEnvironment environment = fixture.environment();
    environment.writeCartPicture
        = [wait = gate.waiter(), writeThread](const QString &path, const QImage &picture) -> Result<void> {
        // Records which thread writes the picture before waiting at the gate.
        writeThread->store(QThread::currentThread());
        wait();
        QDir().mkpath(QFileInfo(path).absolutePath());
        return atomicfile::writeImageAtomically(path, picture, "PNG", AtomicFile::Flush::none);
    };
    // The store on this environment replaces the fixture's before the photo and the view are made.
    store = std::make_unique<ContentStore>(environment);
    ReadsLeftBehind leftBehind(gate);
    const ImageItem a = photo("IMG_1.jpg", Qt::darkCyan);
    const auto view = makeView(ProductCategory::print);
    view->model().edit([&](BuyState &s) { s.designs.printDesign.placement.imageID = a.id; });

    // The line goes in at once with no picture path, because its picture is held at the writer.
    ASSERT_TRUE(realClick(child<QPushButton>(view, "addToCart")));
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(cartOpened, 1);
    const QUuid lineID = store->cart()[0].id;
    EXPECT_TRUE(store->cart()[0].thumbnailPath.isEmpty());
    ASSERT_TRUE(gate.reached(1)) << "the picture waits at its writer";
    // The writer runs on a thread other than the main one.
    EXPECT_NE(writeThread->load(), QThread::currentThread());

    FakeDialogs dialogs;
    // A cart sheet opened while the picture is still held has a row for the line, with no picture
    // yet.
    CartView sheet(*store, dialogs, {});
    sheet.show();
    CartLineRow *row = sheet.row(lineID);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->showsPicture());

    gate.open();
    // Once the write finishes, the line's thumbnail path is filled in; the check polls until then.
    QTRY_VERIFY(!store->cart()[0].thumbnailPath.isEmpty());
    const QString path = store->cart()[0].thumbnailPath;
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QImage(path).size(), QSize(788, 636) * 2); // a 10 × 8 print at 76 points per inch, padded, scale 2
    // The same row object later shows the picture rather than being replaced by a new one.
    QTRY_VERIFY(row->showsPicture());
    EXPECT_EQ(sheet.row(lineID), row) << "the row is kept";
}
