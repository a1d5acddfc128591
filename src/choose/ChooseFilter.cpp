/*
 * Implements the Choose grid's filter test, the list of photos the grid shows and the counts per
 * bucket. keeps tries the bucket, then favourite, then the not-ordered set, then every required
 * tag, and refuses at the first test that fails. visibleChooseItems walks the items in the index
 * order FileNameOrder gives and copies those kept. bucketCounts tallies decisions over all items
 * and ignores the filter.
 */
#include "ChooseFilter.h"

#include "FileNameOrder.h"

#include "model/ImageItem.h"

#include <algorithm>

bool ChooseFilter::menuActive() const
{
    return favoritesOnly || notOrderedOnly || !tags.isEmpty();
}

void ChooseFilter::clearMenu()
{
    favoritesOnly = false;
    notOrderedOnly = false;
    tags.clear();
}

bool ChooseFilter::keeps(const ImageItem &item, const QSet<QUuid> &ordered) const
{
    if (bucket && *bucket != item.decision)
        return false;
    if (favoritesOnly && !item.isFavorite)
        return false;
    if (notOrderedOnly && ordered.contains(item.id))
        return false;
    // An empty tag set makes all_of true, so with no tag filter every photo passes this test.
    return std::all_of(tags.begin(), tags.end(),
        [&](const QUuid &tag) { return std::find(item.tagIDs.begin(), item.tagIDs.end(), tag) != item.tagIDs.end(); });
}

namespace choosefilter {

std::vector<ImageItem> visibleChooseItems(
    const std::vector<ImageItem> &items, const QSet<QUuid> &ordered, const ChooseFilter &filter, FileNameOrder &order)
{
    std::vector<ImageItem> out;
    out.reserve(items.size());
    // sorted yields indices into items, so the copies come out in file-name order and items itself
    // is never reordered.
    for (const int index : order.sorted(items)) {
        if (filter.keeps(items[index], ordered))
            out.push_back(items[index]);
    }
    return out;
}

} // namespace choosefilter

int BucketCounts::of(std::optional<Decision> bucket) const
{
    if (!bucket)
        return all;
    switch (*bucket) {
    case Decision::yes:
        return yes;
    case Decision::maybe:
        return maybe;
    case Decision::no:
        return no;
    case Decision::undecided:
        break;
    }
    // Undecided is never counted directly but derived: 10 photos with 3 yes, 2 maybe and 1 no give
    // 4 undecided.
    return all - yes - maybe - no;
}

namespace choosefilter {

BucketCounts bucketCounts(const std::vector<ImageItem> &items)
{
    BucketCounts counts;
    counts.all = int(items.size());
    for (const ImageItem &item : items) {
        switch (item.decision) {
        case Decision::yes:
            ++counts.yes;
            break;
        case Decision::maybe:
            ++counts.maybe;
            break;
        case Decision::no:
            ++counts.no;
            break;
        case Decision::undecided:
            break;
        }
    }
    return counts;
}

} // namespace choosefilter
