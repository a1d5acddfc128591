/*
 * Checks the built-in album cover and ribbon colour catalogues, and building a colour from a
 * pipe-separated spec. It also covers display names, texture file URLs, and the JSON form of
 * colours and of an album design that refers to them by id. The catalogues are built once and
 * handed back by reference, so their ids stay the same from call to call.
 */
#include "model/AlbumColour.h"

#include "model/AlbumDesign.h"
#include "support/JsonKeys.h"

#include <set>

#include <gtest/gtest.h>

TEST(AlbumCatalogues, ContentsAndOrder)
{
    const auto &covers = albumcolour::defaultAlbumColours();
    // 54 covers. The first 40 are Cloud Leatherette with a code and a texture, and the last 14 are
    // Linen Fabric with neither, as the loop checks index by index.
    ASSERT_EQ(covers.size(), 54u);
    EXPECT_EQ(covers[0].name, QStringLiteral("White"));
    EXPECT_EQ(covers[0].code, QStringLiteral("FN100"));
    EXPECT_EQ(covers[0].hex, QStringLiteral("#F2F1EE"));
    EXPECT_EQ(covers[0].texture, QStringLiteral("cloud_40.jpg"));
    EXPECT_EQ(covers[39].name, QStringLiteral("Black"));
    EXPECT_EQ(covers[39].code, QStringLiteral("FN02"));
    for (std::size_t i = 0; i < covers.size(); ++i) {
        SCOPED_TRACE(i);
        const bool cloud = i < 40;
        EXPECT_EQ(covers[i].material, cloud ? QStringLiteral("Cloud Leatherette") : QStringLiteral("Linen Fabric"));
        EXPECT_EQ(covers[i].code.isEmpty(), !cloud);
        EXPECT_EQ(covers[i].texture.isEmpty(), !cloud);
    }
    EXPECT_EQ(covers[40].name, QStringLiteral("Natural"));
    EXPECT_EQ(covers[40].hex, QStringLiteral("#E7E0CF"));
    EXPECT_EQ(covers[53].name, QStringLiteral("Charcoal"));

    const auto &ribbons = albumcolour::defaultRibbonColours();
    // 15 Cotton ribbons. displayName puts the code in brackets after the name.
    ASSERT_EQ(ribbons.size(), 15u);
    EXPECT_EQ(ribbons[0].displayName(), QStringLiteral("White (TC01)"));
    EXPECT_EQ(ribbons[14].name, QStringLiteral("Black"));
    EXPECT_EQ(ribbons[14].code, QStringLiteral("TC15"));
    EXPECT_EQ(ribbons[14].texture, QStringLiteral("cotone_15.jpg"));
    EXPECT_EQ(ribbons[14].material, QStringLiteral("Cotton"));

    // 54 covers plus 15 ribbons give 69 distinct ids, so no two entries share one.
    std::set<QString> ids;
    for (const auto *list : { &covers, &ribbons }) {
        for (const auto &c : *list)
            ids.insert(jsonkit::uuidText(c.id));
    }
    EXPECT_EQ(ids.size(), 69u);
}

TEST(AlbumCatalogues, BuiltOnceAndShared)
{
    const auto first = albumcolour::defaultAlbumColours();
    // Each call returns the same object, so an earlier copy still compares equal and ids do not
    // change between calls.
    EXPECT_EQ(&albumcolour::defaultAlbumColours(), &albumcolour::defaultAlbumColours());
    EXPECT_EQ(albumcolour::defaultAlbumColours(), first);
    EXPECT_EQ(albumcolour::defaultRibbonColours()[3].id, albumcolour::defaultRibbonColours()[3].id);
}

TEST(AlbumColour, FromSpec)
{
    // A spec reads as hex|name|code|texture. With only two fields, code and texture stay empty,
    // and the material comes from the second argument.
    const AlbumColour two = albumcolour::albumColourFromSpec(QStringLiteral("#E7E0CF|Natural"), QStringLiteral("Linen Fabric"));
    EXPECT_EQ(two.hex, QStringLiteral("#E7E0CF"));
    EXPECT_EQ(two.name, QStringLiteral("Natural"));
    EXPECT_TRUE(two.code.isEmpty());
    EXPECT_TRUE(two.texture.isEmpty());
    EXPECT_EQ(two.material, QStringLiteral("Linen Fabric"));

    const AlbumColour five
        = albumcolour::albumColourFromSpec(QStringLiteral("#111111|Ink|C1|ink.jpg|extra"), QStringLiteral("Cotton"));
    EXPECT_EQ(five.code, QStringLiteral("C1"));
    EXPECT_EQ(five.texture, QStringLiteral("ink.jpg"));
    // Fields past the fourth are dropped, and every call makes a new id, even for an identical
    // spec.
    EXPECT_NE(
        five.id, albumcolour::albumColourFromSpec(QStringLiteral("#111111|Ink|C1|ink.jpg|extra"), QStringLiteral("Cotton")).id);
}

TEST(AlbumColour, DisplayNameAndTexture)
{
    const auto &covers = albumcolour::defaultAlbumColours();
    const AlbumColour &white = covers[0];
    const AlbumColour &natural = covers[40];
    EXPECT_EQ(white.displayName(), QStringLiteral("White (FN100)"));
    // Without a code, the display name is the name alone.
    EXPECT_EQ(natural.displayName(), QStringLiteral("Natural"));

    const QString folder = QStringLiteral("/home/p/.local/share/Kestova/albumSwatches");
    EXPECT_EQ(white.textureURL(folder), QUrl::fromLocalFile(folder + QStringLiteral("/cloud_40.jpg")));
    // An empty texture gives no URL at all.
    EXPECT_FALSE(natural.textureURL(folder).has_value());

    // A texture name from another computer that is not one plain file name
    // names no file rather than one outside the folder.
    for (const char *bad : { "..", "../../globals.json", "/etc/passwd", "sub/x.jpg", "." }) {
        SCOPED_TRACE(bad);
        AlbumColour c = white;
        c.texture = QString::fromUtf8(bad);
        EXPECT_FALSE(c.textureURL(folder).has_value());
    }
}

TEST(AlbumColour, LenientJson)
{
    // An empty object still reads, with a fresh id, an empty name, grey #888888 and Cloud
    // Leatherette.
    const AlbumColour empty = AlbumColour::fromJson(Json::object());
    EXPECT_FALSE(empty.id.isNull());
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_EQ(empty.hex, QStringLiteral("#888888"));
    EXPECT_EQ(empty.material, QStringLiteral("Cloud Leatherette"));
    EXPECT_TRUE(empty.code.isEmpty());
    EXPECT_TRUE(empty.texture.isEmpty());
    // A null hex counts as absent and takes the default. A wrongly typed value or an id that is
    // not a UUID throws JsonReadError instead.
    EXPECT_EQ(AlbumColour::fromJson(Json::parse(R"({"hex": null, "name": "Ink"})")).hex, QStringLiteral("#888888"));
    EXPECT_THROW(AlbumColour::fromJson(Json::parse(R"({"code": 5})")), JsonReadError);
    EXPECT_THROW(AlbumColour::fromJson(Json::parse(R"({"id": "nope"})")), JsonReadError);

    const AlbumColour &c = albumcolour::defaultAlbumColours()[5];
    // toJson writes keys in this fixed order, and reading its output gives back an equal colour.
    EXPECT_EQ(jsonKeys(c.toJson()), (std::vector<std::string> { "id", "name", "hex", "material", "code", "texture" }));
    EXPECT_EQ(AlbumColour::fromJson(c.toJson()), c);
}

TEST(AlbumDesign, Json)
{
    // An empty object is refused, yet hideRibbon with a null boxColourID reads as the default
    // design.
    EXPECT_THROW(AlbumDesign::fromJson(Json::object()), JsonReadError);
    const AlbumDesign bare = AlbumDesign::fromJson(Json::parse(R"({"hideRibbon": false, "boxColourID": null})"));
    EXPECT_EQ(bare, AlbumDesign {});

    AlbumDesign d;
    d.boxColourID = albumcolour::defaultAlbumColours()[1].id;
    d.ribbonColourID = QUuid::createUuid(); // an id that names nothing stays as it is
    d.hideRibbon = true;
    // Set ids and the flag are written in this order and read back unchanged.
    EXPECT_EQ(jsonKeys(d.toJson()), (std::vector<std::string> { "boxColourID", "ribbonColourID", "hideRibbon" }));
    EXPECT_EQ(AlbumDesign::fromJson(d.toJson()), d);
}
