/*
 * Checks ImageItem JSON. An empty object gives defaults with a fresh id and still writes all ten
 * keys in order, and a trip through text gives back an equal item. fromJson throws JsonReadError
 * on wrong types, ignores unknown keys and treats null as absent.
 */
#include "model/ImageItem.h"

#include "support/JsonKeys.h"

#include <gtest/gtest.h>

TEST(ImageItem, EmptyObjectTakesDefaultsAndWritesAllTenKeys)
{
    const ImageItem a = ImageItem::fromJson(Json::object());
    const ImageItem b = ImageItem::fromJson(Json::object());
    EXPECT_FALSE(a.id.isNull());
    // Each read of an empty object creates a different id.
    EXPECT_NE(a.id, b.id);
    EXPECT_TRUE(a.filename.isEmpty());
    EXPECT_EQ(a.decision, Decision::undecided);
    EXPECT_FALSE(a.isFavorite);
    EXPECT_EQ(a.pixelWidth, 0);
    EXPECT_TRUE(a.tagIDs.empty());

    const std::vector<std::string> keys = jsonKeys(a.toJson());
    const std::vector<std::string> expected { "id", "filename", "originalPath", "displayPath", "thumbnailPath", "decision",
        "isFavorite", "pixelWidth", "pixelHeight", "tagIDs" };
    EXPECT_EQ(keys, expected);
}

TEST(ImageItem, RoundTrip)
{
    ImageItem it;
    it.filename = QStringLiteral("IMG_0001.jpg");
    it.originalPath = QStringLiteral("/photos/IMG_0001.jpg");
    it.displayPath = QStringLiteral("/data/cache/x_display.jpg");
    it.thumbnailPath = QStringLiteral("/data/cache/x_thumb.jpg");
    it.decision = Decision::maybe;
    it.isFavorite = true;
    it.pixelWidth = 3000;
    it.pixelHeight = 2000;
    it.tagIDs = { QUuid::createUuid(), QUuid::createUuid() };
    const QByteArray text = jsonkit::dumpJson(it.toJson());
    EXPECT_EQ(ImageItem::fromJson(jsonkit::parseJson(text)), it);
    // The dumped text contains the id in its uuidText form.
    EXPECT_TRUE(text.contains(jsonkit::uuidText(it.id).toLatin1()));

    ImageItem swapped = it;
    // Equality depends on the order of tagIDs, not just their contents.
    std::swap(swapped.tagIDs[0], swapped.tagIDs[1]);
    EXPECT_NE(swapped, it);
}

TEST(ImageItem, StrictFailuresAndNulls)
{
    struct Case
    {
        const char *json;
        bool ok;
    };
    // A null decision is accepted and unknown keys are ignored, even ones holding objects. Refused
    // are a decision text outside the enum, a string or fractional pixelWidth, a malformed id, one
    // bad element in tagIDs, a non-boolean isFavorite, and a top-level array.
    const Case cases[] = {
        { R"({"decision": null})", true },
        { R"({"decision": "Yes"})", false },
        { R"({"pixelWidth": "10"})", false },
        { R"({"pixelWidth": 10.5})", false },
        { R"({"id": "not-a-uuid"})", false },
        { R"({"tagIDs": ["A1B2C3D4-E5F6-4788-99AA-BBCCDDEEFF00", 5]})", false },
        { R"({"isFavorite": 1})", false },
        { R"([])", false },
        { R"({"unknown": {"x": 1}, "filename": "a.jpg"})", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        if (c.ok)
            EXPECT_NO_THROW(ImageItem::fromJson(Json::parse(c.json)));
        else
            EXPECT_THROW(ImageItem::fromJson(Json::parse(c.json)), JsonReadError);
    }
    // The null decision reads as undecided.
    EXPECT_EQ(ImageItem::fromJson(Json::parse(R"({"decision": null})")).decision, Decision::undecided);
}
