/*
 * Checks what FolioData::fromJson accepts. A manifest needs only items and shuffledOrder. A null
 * cart, unknown settings and the other missing keys fall back to empty values, and any other break
 * in shape throws JsonReadError.
 */
#include "store/FolioData.h"

#include <gtest/gtest.h>

TEST(FolioData, OnlyItemsAndShuffledOrderAreRequired)
{
    const FolioData f = FolioData::fromJson(
        jsonkit::parseJson(R"({"items":[],"shuffledOrder":[],"cart":null,"settings":{"old":"layout"},"priceAdjustment":3})"));
    EXPECT_TRUE(f.cart.empty());
    EXPECT_EQ(f.priceAdjustment, 3);
    EXPECT_TRUE(f.customerName.isEmpty());
    EXPECT_TRUE(f.folioTags.empty());

    // Each case breaks one rule: a missing or null required array, an order entry that is not a
    // UUID, a number given as a string, a tag with neither id nor key, or a top level that is not
    // an object.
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
        EXPECT_THROW(FolioData::fromJson(jsonkit::parseJson(text)), JsonReadError);
    }
}
