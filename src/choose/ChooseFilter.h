#pragma once

#include "model/Decision.h"

#include <QSet>
#include <QUuid>

#include <optional>
#include <vector>

class FileNameOrder;
struct ImageItem;

// The filters of the Choose grid: a bucket chosen by the chips, and the
// favourite, not-ordered and tag filters of the filter menu. All of them must
// let a photo through for it to be shown.
struct ChooseFilter
{
    std::optional<Decision> bucket;
    bool favoritesOnly = false;
    bool notOrderedOnly = false;
    // A photo must carry every one of these tags.
    QSet<QUuid> tags;

    // A filter of the menu is on (the bucket does not count).
    bool menuActive() const;
    // Turns the menu's filters off; the bucket stays.
    void clearMenu();
    // `ordered`: the ids that cart lines refer to.
    bool keeps(const ImageItem &item, const QSet<QUuid> &ordered) const;

    bool operator==(const ChooseFilter &) const = default;
};

namespace choosefilter {

// The photos the grid shows, in grid order: file-name order (equal names in
// stored order), then the filter applied.
std::vector<ImageItem> visibleChooseItems(
    const std::vector<ImageItem> &items, const QSet<QUuid> &ordered, const ChooseFilter &filter, FileNameOrder &order);

} // namespace choosefilter

// The photos of the whole Folio per bucket, whatever the filters.
struct BucketCounts
{
    int all = 0;
    int yes = 0;
    int maybe = 0;
    int no = 0;

    // The count a chip shows: all for none.
    int of(std::optional<Decision> bucket) const;
};
namespace choosefilter {

BucketCounts bucketCounts(const std::vector<ImageItem> &items);

} // namespace choosefilter
