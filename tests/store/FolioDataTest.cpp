#include "FolioData.h"
#include "JsonKeys.h"

#include <gtest/gtest.h>

TEST(FolioData, WritesAllNineKeysInOrderAndReadsBack)
{
    FolioData f;
    ImageItem image;
    image.displayPath = QStringLiteral("/data/cache/a_display.jpg");
    f.items.push_back(image);
    f.shuffledOrder = {image.id};
    CartItem line;
    line.title = QStringLiteral("Framed print");
    f.cart.push_back(line);
    f.orderNotes = QStringLiteral("Deliver in May");
    f.priceAdjustment = -12.5;
    f.customerName = QStringLiteral("Ann");
    f.customerEmail = QStringLiteral("ann@example.org");
    f.customerNickname = QStringLiteral("Annie");
    TagDef tag;
    tag.name = QStringLiteral("Wall");
    f.folioTags.push_back(tag);

    const Json j = f.toJson();
    const std::vector<std::string> expected{"items",        "shuffledOrder", "cart",
                                            "orderNotes",   "priceAdjustment", "customerName",
                                            "customerEmail", "customerNickname", "folioTags"};
    EXPECT_EQ(jsonKeys(j), expected);
    EXPECT_EQ(FolioData::fromJson(parseJson(dumpJson(j))), f);
    EXPECT_EQ(jsonKeys(FolioData().toJson()), expected);
}

TEST(FolioData, OnlyItemsAndShuffledOrderAreRequired)
{
    const FolioData f = FolioData::fromJson(parseJson(
        R"({"items":[],"shuffledOrder":[],"cart":null,"settings":{"old":"layout"},"priceAdjustment":3})"));
    EXPECT_TRUE(f.cart.empty());
    EXPECT_EQ(f.priceAdjustment, 3);
    EXPECT_TRUE(f.customerName.isEmpty());
    EXPECT_TRUE(f.folioTags.empty());

    const char *failing[] = {
        R"({"shuffledOrder":[]})",
        R"({"items":[],"shuffledOrder":null})",
        R"({"items":[],"shuffledOrder":["not a uuid"]})",
        R"({"items":[],"shuffledOrder":[],"priceAdjustment":"3"})",
        R"({"items":[],"shuffledOrder":[],"folioTags":[{"name":"no id or key"}]})",
        R"([])",
    };
    for (const char *text : failing) {
        SCOPED_TRACE(text);
        EXPECT_THROW(FolioData::fromJson(parseJson(text)), JsonReadError);
    }
}
