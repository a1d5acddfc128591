// The album panel: colour lookups with their fallbacks, the colour field, the
// cart line's texts and the preview geometry.
#include "buy/AlbumPanelRules.h"

#include "buy/AlbumColourFieldRules.h"
#include "buy/AlbumPreviewGeometry.h"
#include "buy/AlbumPreviewPainter.h"
#include "buy/BuyCart.h"
#include "model/AppSettings.h"
#include "store/ContentStore.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Every colour made here has the same hex, so the tests tell colours apart by name and by the id
// each AlbumColour gets.
AlbumColour makeColour(const QString &name, const QString &code = {}, const QString &material = "Cloud Leatherette")
{
    AlbumColour c;
    c.name = name;
    c.code = code;
    c.material = material;
    c.hex = "#112233";
    return c;
}

// A fresh AlbumDesign has no box colour id, so the lookup falls back to the first album colour,
// Black.
TEST(AlbumPanel, LookupsFallBackToTheFirstColourThenTheBuiltIn)
{
    AppSettings settings;
    settings.albumColours = { makeColour("Black", "FN02"), makeColour("White") };
    settings.ribbonColours = { makeColour("Red"), makeColour("Gold") };
    AlbumDesign album;
    EXPECT_EQ(albumpanelrules::boxColour(album, settings).name, "Black");
    // The box points at White. The spine points at an id no colour has, so it falls back to the
    // first colour, Black. The ribbon points at Gold in the ribbon list.
    album.boxColourID = settings.albumColours[1].id;
    album.spineColourID = QUuid::createUuid(); // deleted since
    album.ribbonColourID = settings.ribbonColours[1].id;
    EXPECT_EQ(albumpanelrules::boxColour(album, settings).name, "White");
    EXPECT_EQ(albumpanelrules::spineColour(album, settings).name, "Black");
    EXPECT_EQ(albumpanelrules::ribbonColour(album, settings).name, "Gold");

    // With both lists empty, every lookup builds a built-in colour: Black #1A1A1A for the box and
    // #1C1C1C for the ribbon.
    settings.albumColours.clear();
    settings.ribbonColours.clear();
    const AlbumColour box = albumpanelrules::boxColour(album, settings);
    EXPECT_EQ(box.name, "Black");
    EXPECT_EQ(box.hex, "#1A1A1A");
    EXPECT_EQ(albumpanelrules::ribbonColour(album, settings).hex, "#1C1C1C");
    // Each call makes the built-in colour anew with its own id, so two lookups never match by id.
    EXPECT_NE(albumpanelrules::boxColour(album, settings).id, box.id);
}

// A colour's code is shown in brackets only when it has one, e.g. "Black (FN02)" but plain
// "White". Hiding the ribbon turns its part into "no ribbon".
TEST(AlbumPanel, LineTexts)
{
    AppSettings settings;
    settings.albumName = "Go Book";
    settings.albumPrice = 450;
    settings.albumColours = { makeColour("Black", "FN02"), makeColour("White") };
    settings.ribbonColours = { makeColour("Red", "R1") };
    AlbumDesign album;
    album.spineColourID = settings.albumColours[1].id;
    const QUuid cover = QUuid::createUuid();
    album.coverImageID = cover;

    const struct
    {
        bool hide;
        std::optional<QString> filename;
        const char *subtitle;
        const char *detail;
    } cases[] = {
        { false, QString("IMG_7.jpg"), "Box: Black (FN02) · Spine: White · Ribbon: Red (R1)", "Cover: IMG_7.jpg" },
        { true, std::nullopt, "Box: Black (FN02) · Spine: White · no ribbon", "" },
    };
    // Title, price and imageIDs come from the settings and the album alone. The cover's id is
    // listed even when its filename is unknown, in which case the detail is empty.
    for (const auto &c : cases) {
        album.hideRibbon = c.hide;
        const auto l = albumpanelrules::line(album, settings, c.filename);
        EXPECT_EQ(l.title, "Go Book album · 30×20cm");
        EXPECT_EQ(l.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(l.detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(l.price, 450);
        EXPECT_EQ(l.imageIDs, std::vector<QUuid>({ cover }));
    }

    // With the lists empty, all three parts name the built-in Black, which has no code.
    settings.albumColours.clear();
    settings.ribbonColours.clear();
    album.hideRibbon = false;
    EXPECT_EQ(albumpanelrules::line(album, settings, std::nullopt).subtitle, "Box: Black · Spine: Black · Ribbon: Black");
}

// The first add gets a thumbnail renderer, and the second an empty function, which leaves that
// line without a picture.
TEST(AlbumPanel, AddToCartAppendsOneProductLineAndSaves)
{
    StoreFixture fixture;
    auto store = fixture.makeStore();
    albumpanelrules::AlbumLine l;
    l.title = "Go Book album · 30×20cm";
    l.price = 300;
    buycart::addAlbum(*store, l, [] { return Result<QImage>(albumpreviewpainter::renderAlbumThumbnail({})); });
    buycart::addAlbum(*store, l, {});
    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_NE(store->cart()[0].id, store->cart()[1].id);
    EXPECT_EQ(store->cart()[1].quantity, 1);
    EXPECT_EQ(store->cart()[1].kind, CartLineKind::product);
    // Forces the queued save now, so folioDirty can be checked without waiting.
    store->flushPendingSave();
    EXPECT_TRUE(store->folioDirty());
    // The first line's picture follows it; the second has none.
    QTRY_COMPARE(store->cartPicturesPending(), 0);
    // The saved thumbnail keeps the 896 by 616 size of renderAlbumThumbnail's image.
    EXPECT_EQ(QImage(store->cart()[0].thumbnailPath).size(), QSize(896, 616));
    EXPECT_TRUE(store->cart()[1].thumbnailPath.isEmpty());
}

// Only the texture's last path component is used, split on both "/" and "\", and joined to the
// folder "/s". An empty, "." or ".." last component gives no path, so "a/.." is refused rather
// than resolved to "a".
TEST(AlbumPanel, TextureNameUsesItsLastComponentOnly)
{
    const struct
    {
        const char *texture;
        std::optional<QString> path;
    } cases[] = {
        { "linen.jpg", QString("/s/linen.jpg") },
        { "../../etc/linen.jpg", QString("/s/linen.jpg") },
        { "a\\b\\linen.jpg", QString("/s/linen.jpg") },
        { "", std::nullopt },
        { "..", std::nullopt },
        { "a/..", std::nullopt },
        { ".", std::nullopt },
    };
    for (const auto &c : cases) {
        AlbumColour col;
        col.texture = QString::fromLatin1(c.texture);
        EXPECT_EQ(albumpanelrules::texturePath(col, "/s"), c.path) << c.texture;
    }
}

TEST(AlbumPanel, PreviewWidthAndGeometry)
{
    // The expected widths are 630 for 900×500, 520 for 600×700 and 160 for 200×150.
    EXPECT_DOUBLE_EQ(albumpanelrules::previewWidth({ 900, 500 }), 630);
    EXPECT_DOUBLE_EQ(albumpanelrules::previewWidth({ 600, 700 }), 520);
    EXPECT_DOUBLE_EQ(albumpanelrules::previewWidth({ 200, 150 }), 160);

    // Every part scales with the width 420. The box is 3:2 (420×280). The inner area loses 37.8
    // from each dimension (382.2 and 242.2). The spine is 420/20 = 21, the ribbon 42×21 on the
    // right edge at mid-height, the shadow radius 420/40 = 10.5 and its offset 420/100 = 4.2.
    const AlbumPreviewGeometry g(420);
    EXPECT_EQ(g.box.size(), QSizeF(420, 280));
    EXPECT_NEAR(g.inner.width(), 382.2, 1e-9);
    EXPECT_NEAR(g.inner.height(), 242.2, 1e-9);
    EXPECT_NEAR(g.spine.width(), 21, 1e-9);
    EXPECT_NEAR(g.ribbon.width(), 42, 1e-9);
    EXPECT_NEAR(g.ribbon.height(), 21, 1e-9);
    EXPECT_NEAR(g.ribbon.right(), 420, 1e-9);
    EXPECT_NEAR(g.ribbon.center().y(), 140, 1e-9);
    EXPECT_NEAR(g.shadowRadius, 10.5, 1e-9);
    EXPECT_NEAR(g.shadowOffsetY, 4.2, 1e-9);
    // The cover spans from one unit right of the spine to the inner area's right edge.
    EXPECT_NEAR(g.cover.right(), g.inner.right(), 1e-9);
    EXPECT_NEAR(g.cover.left(), g.spine.right() + 1, 1e-9);
}

TEST(AlbumColourField, CurrentColourAndMaterialGroups)
{
    const std::vector<AlbumColour> colours = {
        makeColour("Black", {}, "Cloud Leatherette"),
        makeColour("Sand", {}, "Linen Fabric"),
        makeColour("White", {}, "Cloud Leatherette"),
        makeColour("Odd", {}, "linen fabric"),
        makeColour("Bare", {}, ""),
    };
    // current falls back to the first colour for an unknown id and for no id.
    EXPECT_EQ(albumcolourfieldrules::current(colours, colours[2].id).name, "White");
    EXPECT_EQ(albumcolourfieldrules::current(colours, QUuid::createUuid()).name, "Black");
    EXPECT_EQ(albumcolourfieldrules::current(colours, std::nullopt).name, "Black");
    // An empty list gives a grey "—" placeholder with no texture.
    const AlbumColour none = albumcolourfieldrules::current({}, std::nullopt);
    EXPECT_EQ(none.name, QString::fromUtf8("—"));
    EXPECT_EQ(none.hex, "#888888");
    EXPECT_TRUE(none.texture.isEmpty());

    // Materials keep their first-seen order and drop repeats. They are compared case-sensitively,
    // so "linen fabric" is separate, and the empty material is listed too.
    EXPECT_EQ(
        albumcolourfieldrules::materials(colours), QStringList({ "Cloud Leatherette", "Linen Fabric", "linen fabric", "" }));
    // The colours of one material keep the list's order, so White follows Black.
    const auto leather = albumcolourfieldrules::coloursOfMaterial(colours, "Cloud Leatherette");
    ASSERT_EQ(leather.size(), 2u);
    EXPECT_EQ(leather[1].name, "White");
}

} // namespace
