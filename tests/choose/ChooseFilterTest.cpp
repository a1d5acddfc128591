/*
 * Checks the choosefilter functions: visibleChooseItems, which keeps the items that pass a
 * ChooseFilter and an ordered-id set and sorts them with a FileNameOrder, and bucketCounts. photo
 * builds an item with only the fields the filter reads, and names turns a result into filenames
 * for comparison.
 */
#include "choose/ChooseFilter.h"

#include "choose/FileNameOrder.h"
#include "model/ImageItem.h"

#include <gtest/gtest.h>

namespace {

ImageItem photo(
    const QString &name, Decision decision = Decision::undecided, bool favourite = false, std::vector<QUuid> tags = {})
{
    ImageItem item;
    item.filename = name;
    item.decision = decision;
    item.isFavorite = favourite;
    item.tagIDs = std::move(tags);
    return item;
}

QStringList names(const std::vector<ImageItem> &items)
{
    QStringList out;
    for (const ImageItem &item : items)
        out.append(item.filename);
    return out;
}

} // namespace

TEST(ChooseFilter, OrderIsTheFileBrowsersWithEqualNamesInStoredOrder)
{
    std::vector<ImageItem> items
        = { photo("IMG_10.jpg"), photo("img_2.jpg"), photo("IMG_1.jpg"), photo("b.jpg"), photo("A.jpg"), photo("IMG_2.jpg") };
    FileNameOrder order;
    // Sorting ignores case and compares digits as numbers, so IMG_2 comes before IMG_10, while
    // img_2 and IMG_2 compare equal and keep their stored order.
    const auto shown = choosefilter::visibleChooseItems(items, {}, {}, order);
    EXPECT_EQ(names(shown), (QStringList { "A.jpg", "b.jpg", "IMG_1.jpg", "img_2.jpg", "IMG_2.jpg", "IMG_10.jpg" }));
    // Equal names keep the stored order.
    EXPECT_EQ(shown[3].id, items[1].id);
}

TEST(ChooseFilter, FiltersAreAnded)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const std::vector<ImageItem> items = {
        photo("1", Decision::yes, true, { a }),
        photo("2", Decision::yes, true, { a, b, c }),
        photo("3", Decision::maybe, true, { a, b }),
        photo("4", Decision::yes, false, { a, b }),
        photo("5", Decision::yes, true, { b, a }),
    };
    // Photo 5 counts as ordered, which only the not-ordered filter reads.
    const QSet<QUuid> ordered = { items[4].id };
    FileNameOrder order;

    ChooseFilter filter;
    // A photo must carry every listed tag, in any order: 1 lacks b, and 5 lists b before a.
    filter.tags = { a, b };
    EXPECT_EQ(names(choosefilter::visibleChooseItems(items, ordered, filter, order)), (QStringList { "2", "3", "4", "5" }));
    filter.bucket = Decision::yes;
    // The yes bucket drops photo 3, which is maybe.
    EXPECT_EQ(names(choosefilter::visibleChooseItems(items, ordered, filter, order)), (QStringList { "2", "4", "5" }));
    filter.favoritesOnly = true;
    EXPECT_EQ(names(choosefilter::visibleChooseItems(items, ordered, filter, order)), (QStringList { "2", "5" }));
    filter.notOrderedOnly = true;
    // Not ordered drops photo 5.
    EXPECT_EQ(names(choosefilter::visibleChooseItems(items, ordered, filter, order)), (QStringList { "2" }));

    EXPECT_TRUE(filter.menuActive());
    // clearMenu clears tags, favourites and not ordered but keeps the bucket, so photo 3 stays out
    // while 1 and 5 return.
    filter.clearMenu();
    EXPECT_FALSE(filter.menuActive());
    EXPECT_EQ(filter.bucket, Decision::yes);
    EXPECT_EQ(names(choosefilter::visibleChooseItems(items, ordered, filter, order)), (QStringList { "1", "2", "4", "5" }));
}

TEST(ChooseFilter, BucketCountsCountTheWholeFolio)
{
    const std::vector<ImageItem> items = { photo("1", Decision::yes), photo("2", Decision::no), photo("3", Decision::yes),
        photo("4"), photo("5", Decision::maybe) };
    const BucketCounts counts = choosefilter::bucketCounts(items);
    // nullopt counts all five photos whatever their decision.
    EXPECT_EQ(counts.of(std::nullopt), 5);
    EXPECT_EQ(counts.of(Decision::yes), 2);
    EXPECT_EQ(counts.of(Decision::maybe), 1);
    EXPECT_EQ(counts.of(Decision::no), 1);
    EXPECT_EQ(counts.of(Decision::undecided), 1);
}

TEST(ChooseFilter, AFolioOfThousandsOfNewNamesSortsByNumber)
{
    // Enough new names at once to make the order's key table grow while it sorts.
    std::vector<ImageItem> items;
    // Names are added from DSC_3000 down, the reverse of their sorted order.
    for (int i = 3000; i > 0; --i)
        items.push_back(photo(QStringLiteral("DSC_%1.jpg").arg(i)));
    FileNameOrder order;
    const auto shown = choosefilter::visibleChooseItems(items, {}, {}, order);
    ASSERT_EQ(shown.size(), items.size());
    EXPECT_EQ(shown.front().filename, "DSC_1.jpg");
    // DSC_10 is at index 9 because DSC_1 to DSC_9 sort before it by number.
    EXPECT_EQ(shown[9].filename, "DSC_10.jpg");
    EXPECT_EQ(shown.back().filename, "DSC_3000.jpg");
}
