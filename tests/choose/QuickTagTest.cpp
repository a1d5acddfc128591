/*
 * Tests the quick tag helpers and the choose texts. quicktag::name trims blanks of every kind,
 * quicktag::match finds a tag by name regardless of case, and the count line and the removal and
 * compare texts are checked against exact strings.
 */
#include "choose/QuickTag.h"

#include "choose/ChooseTexts.h"

#include <gtest/gtest.h>

TEST(QuickTag, NameIsTrimmedOfBlanksOfEveryKindButNotOfLineBreaks)
{
    // Tabs and Unicode spaces are trimmed from both ends, but newlines are kept, and input of
    // blanks only trims to empty.
    const struct
    {
        QString typed;
        QString name;
    } cases[] = {
        { "  Wall  ", "Wall" },
        { "\tWall\t", "Wall" },
        { QString::fromUtf8("\u00a0Wall\u2003"), "Wall" }, // no-break and em space
        { QString::fromUtf8("\u3000Mum & Dad\u202f"), "Mum & Dad" }, // ideographic, narrow no-break
        { " \t \u00a0", "" },
        { "\nWall\n", "\nWall\n" },
        { "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(quicktag::name(c.typed), c.name);
    }
}

TEST(QuickTag, MatchIgnoresCaseAndPrefersTheFirstTag)
{
    TagDef studio;
    studio.name = QStringLiteral("Wall Art");
    studio.key = QStringLiteral("w");
    TagDef folio;
    folio.name = QStringLiteral("wall art");
    TagDef other;
    other.name = QStringLiteral("Wäll");
    const std::vector<TagDef> tags = { studio, folio, other };

    // When several tags match regardless of case, the first in list order wins, as the swapped
    // list shows.
    EXPECT_EQ(quicktag::match(tags, QStringLiteral("WALL ART")), studio);
    EXPECT_EQ(quicktag::match({ folio, studio }, QStringLiteral("Wall art")), folio);
    // Case folding also covers non-ASCII letters such as ä and Ä.
    EXPECT_EQ(quicktag::match(tags, QStringLiteral("WÄLL")), other);
    // Accents are letters of their own.
    EXPECT_EQ(quicktag::match(tags, QStringLiteral("Wall")), std::nullopt);
    EXPECT_EQ(quicktag::match({}, QStringLiteral("Wall Art")), std::nullopt);
}

TEST(QuickTag, CountLine)
{
    // Only a count of 1 takes the singular; 0 uses the plural.
    EXPECT_EQ(quicktag::countLine(1), "1 photo selected");
    EXPECT_EQ(quicktag::countLine(0), "0 photos selected");
    EXPECT_EQ(quicktag::countLine(12), "12 photos selected");
}

TEST(ChooseTexts, RemovalAndCompareTexts)
{
    EXPECT_EQ(choosetexts::removalMessage(1), "Remove this photo from the folio?");
    EXPECT_EQ(choosetexts::removalMessage(2), "Remove 2 photos from the folio?");
    EXPECT_EQ(choosetexts::removalMessage(1500), "Remove 1500 photos from the folio?");
    EXPECT_EQ(choosetexts::removalInformativeText(),
        "They'll be removed from Choose, Show and the cart. Your original files are not deleted.");
    // The bar prompts for one more photo at a count of 1 and shows the count once photos are
    // compared.
    EXPECT_EQ(choosetexts::compareBarText(1), "Ctrl-click one more to compare");
    EXPECT_EQ(choosetexts::compareBarText(3), "Comparing 3");
}
