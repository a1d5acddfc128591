/*
 * Checks the JSON reading and writing of the cart records CartItem, DigitalOption and
 * CollectionPreset. Each record writes an object with a fixed key order and reads back equal after
 * a trip through text. fromJson fills defaults for absent or null keys and throws JsonReadError on
 * a value of the wrong type or an unknown text. The built-in digital options are checked to be one
 * shared list whose ids stay the same within a run, and CollectionPreset also goes through the
 * shared expectStrictReading check.
 */
#include "StrictReadCheck.h"

#include "model/CartItem.h"
#include "model/CollectionPreset.h"
#include "model/DigitalOption.h"
#include "support/JsonKeys.h"

#include <set>

#include <gtest/gtest.h>

TEST(CartItem, EmptyObjectGivesDefaults)
{
    const CartItem a = CartItem::fromJson(Json::object());
    // Explicit nulls behave like absent keys and give the same defaults.
    const CartItem b = CartItem::fromJson(Json::parse(R"({"id": null, "quantity": null, "kind": null})"));
    for (const CartItem &c : { a, b }) {
        EXPECT_FALSE(c.id.isNull());
        EXPECT_TRUE(c.title.isEmpty() && c.subtitle.isEmpty() && c.detail.isEmpty() && c.thumbnailPath.isEmpty());
        EXPECT_EQ(c.price, 0);
        EXPECT_EQ(c.quantity, 1);
        EXPECT_EQ(c.kind, CartLineKind::product);
        EXPECT_TRUE(c.imageIDs.empty());
    }
    // Two reads of equally empty input still give different ids, so the default id is made anew on
    // each read rather than fixed.
    EXPECT_NE(a.id, b.id);
}

TEST(CartItem, WritesAllKeysInOrderAndReadsBack)
{
    CartItem c;
    c.title = QStringLiteral("Framed 16\u2033");
    c.subtitle = QStringLiteral("Digital file");
    c.detail = QStringLiteral("IMG_0001.jpg");
    c.thumbnailPath = QStringLiteral("/data/cart/x.png");
    c.price = 149.5;
    c.quantity = 3;
    c.kind = CartLineKind::digital;
    c.imageIDs = { QUuid::createUuid(), QUuid::createUuid() };
    const Json j = c.toJson();
    EXPECT_EQ(jsonKeys(j),
        (std::vector<std::string> {
            "id", "title", "subtitle", "detail", "thumbnailPath", "price", "quantity", "kind", "imageIDs" }));
    EXPECT_EQ(j["kind"], "digital");
    // Quantity is written as a JSON integer, not as a double.
    EXPECT_TRUE(j["quantity"].is_number_integer());
    // Going through dumpJson and parseJson tests the text form as well as the in-memory Json.
    EXPECT_EQ(CartItem::fromJson(jsonkit::parseJson(jsonkit::dumpJson(j))), c);
    // A default item still writes all nine keys, so nothing is left out for being empty.
    EXPECT_EQ(jsonKeys(CartItem {}.toJson()).size(), 9u);
}

TEST(CartItem, WrongValuesFailTheLine)
{
    // Each text must throw. Enum texts are case-sensitive, integers refuse fractions and strings,
    // an id list fails if any one element is not a uuid, and a top-level array is not an object.
    const char *bad[] = {
        R"({"kind": "Product"})",
        R"({"kind": "gift"})",
        R"({"quantity": 1.5})",
        R"({"quantity": "2"})",
        R"({"price": "9.99"})",
        R"({"imageIDs": ["11111111-2222-4333-8444-555555555555", "nope"]})",
        R"({"imageIDs": "11111111-2222-4333-8444-555555555555"})",
        R"({"id": "1234"})",
        R"([])",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CartItem::fromJson(Json::parse(text)), JsonReadError);
    }
    // A number with a zero fraction counts as an integer, so 2.0 reads as quantity 2.
    EXPECT_EQ(CartItem::fromJson(Json::parse(R"({"quantity": 2.0})")).quantity, 2);
}

TEST(DigitalOption, LenientReading)
{
    // Only name is given and every other field takes its default.
    const DigitalOption o = DigitalOption::fromJson(Json::parse(R"({"name": "Prints"})"));
    EXPECT_EQ(o.name, QStringLiteral("Prints"));
    EXPECT_TRUE(o.enabled);
    EXPECT_FALSE(o.perImage);
    EXPECT_EQ(o.price, 0);
    EXPECT_FALSE(o.id.isNull());
    // A present key of the wrong type still throws: enabled must be a boolean, and 1 is refused.
    EXPECT_THROW(DigitalOption::fromJson(Json::parse(R"({"enabled": 1})")), JsonReadError);

    DigitalOption off = o;
    off.enabled = false;
    off.perImage = true;
    off.price = 25;
    EXPECT_EQ(jsonKeys(off.toJson()), (std::vector<std::string> { "id", "name", "perImage", "price", "enabled" }));
    EXPECT_EQ(DigitalOption::fromJson(off.toJson()), off);
}

TEST(DigitalOption, BuiltInOptionsKeepTheirIdsForTheRun)
{
    const auto &first = digitaloption::defaultDigitalOptions();
    const std::vector<DigitalOption> copy = first;
    const auto &again = digitaloption::defaultDigitalOptions();
    // Both calls return the same address, so the list is built once and handed out by reference.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again, copy);
    ASSERT_EQ(first.size(), 3u);
    std::set<QString> ids;
    for (const auto &o : first) {
        ids.insert(jsonkit::uuidText(o.id));
        EXPECT_TRUE(o.enabled);
        EXPECT_EQ(o.price, 0);
    }
    // Three options with three distinct ids.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(first.front().name, QStringLiteral("Digital File"));
    EXPECT_FALSE(first.at(1).perImage);
}

TEST(CollectionPreset, StrictReading)
{
    const CollectionPreset p { QUuid::createUuid(), QStringLiteral("Gold"), 995 };
    const Json j = p.toJson();
    EXPECT_EQ(jsonKeys(j), (std::vector<std::string> { "id", "name", "price" }));
    EXPECT_EQ(CollectionPreset::fromJson(j), p);
    // Every key is required and none is optional.
    expectStrictReading({ "collection", j, { "id", "name", "price" }, {}, [](const Json &v) { CollectionPreset::fromJson(v); } });
}
