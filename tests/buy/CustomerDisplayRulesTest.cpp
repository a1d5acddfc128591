/*
 * Checks the rules for a customer-facing second display: which screen index gets the customer
 * view, the help text of its button, and when the key built from the designs, the room and the
 * offset changes.
 */
#include "buy/CustomerDisplayRules.h"

#include <gtest/gtest.h>

using namespace customerdisplayrules;

// The chosen presentation screen wins unless it is the main screen or is no longer listed;
// otherwise the first screen other than the main one is taken. With fewer than two screens there
// is no result, and with no main screen known, index 0 may be picked.
TEST(CustomerDisplayRules, ChoosesTheClientsScreen)
{
    struct Case
    {
        const char *name;
        std::vector<quint32> ids;
        std::optional<qsizetype> mainIndex;
        std::optional<quint32> presentation;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        { "one screen", { 1 }, 0, 1, std::nullopt },
        { "no screen", {}, std::nullopt, std::nullopt, std::nullopt },
        { "chosen screen", { 1, 2, 3 }, 0, 3, 2 },
        { "chosen is main: first other", { 1, 2, 3 }, 0, 1, 1 },
        { "chosen gone: first other", { 1, 2, 3 }, 0, 9, 1 },
        { "nothing chosen", { 1, 2 }, 0, std::nullopt, 1 },
        { "main not first", { 1, 2, 3 }, 1, std::nullopt, 0 },
        { "no main known", { 1, 2 }, std::nullopt, std::nullopt, 0 },
        { "no main known, chosen", { 1, 2 }, std::nullopt, 2, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(customerScreenIndex(c.ids, c.mainIndex, c.presentation), c.expected);
    }
}

// The first flag decides everything: while it is false, the text asks for a second display
// whatever the second flag says.
TEST(CustomerDisplayRules, TellsWhatTheButtonDoes)
{
    EXPECT_EQ(buttonHelp(false, false), "Connect a second display to show this to the customer");
    EXPECT_EQ(buttonHelp(false, true), "Connect a second display to show this to the customer");
    EXPECT_EQ(buttonHelp(true, true), "Stop showing on the customer display");
    EXPECT_EQ(buttonHelp(true, false), "Show this on the customer display");
}

// The offset counts only in whole points, so 10.2 and 10.8 share a key but 11.0 does not. Leaving
// out the room also changes the key.
TEST(CustomerDisplayRules, KeyChangesWithDesignRoomAndWholePointsOfTheOffset)
{
    BuyDesigns designs;
    RoomScene room;
    const Key base = key(designs, room, { 10.2, -3.4 });
    EXPECT_EQ(key(designs, room, { 10.8, -3.9 }), base); // inside the same whole points
    EXPECT_NE(key(designs, room, { 11.0, -3.4 }), base);
    EXPECT_NE(key(designs, room, { 10.2, -4.0 }), base);
    EXPECT_NE(key(designs, std::nullopt, { 10.2, -3.4 }), base);
    EXPECT_NE(key(designs, RoomScene {}, { 10.2, -3.4 }), base);
    // Cut toward zero: -0.9 and 0.9 both count as 0.
    EXPECT_EQ(key(designs, room, { -0.9, 0.9 }), key(designs, room, { 0, 0 }));

    // Changing the category, or a single field of one design such as the print width, also changes
    // the key.
    BuyDesigns other = designs;
    other.category = ProductCategory::canvas;
    EXPECT_NE(key(other, room, { 10.2, -3.4 }), base);
    other = designs;
    other.printDesign.widthInches += 1;
    EXPECT_NE(key(other, room, { 10.2, -3.4 }), base);
}
