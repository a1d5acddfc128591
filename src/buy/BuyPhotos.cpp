/*
 * Decides what the Buy photos pane lists, which photos it outlines and what a click on a photo
 * does, each by the design's category. Digital and album categories work on their own single pick.
 * Every other category works on the cells of the active design.
 */
#include "BuyPhotos.h"

#include "CartLines.h"
#include "PlacementEdits.h"

#include "choose/FileNameOrder.h"

namespace buyphotos {

std::vector<const ImageItem *> filteredPhotos(
    const std::vector<ImageItem> &items, const BuyState &state, const QSet<QUuid> &orderedImageIDs, FileNameOrder &order)
{
    std::vector<const ImageItem *> kept;
    kept.reserve(items.size());
    // order.sorted gives store indexes in file-name order, and filtering afterwards keeps that
    // order. The pointers point into items, so they are only valid while that vector is unchanged.
    for (const int index : order.sorted(items)) {
        const ImageItem &item = items[size_t(index)];
        if (state.photoFilter.keeps(item, orderedImageIDs))
            kept.push_back(&item);
    }
    return kept;
}

QSet<QUuid> highlightedPhotos(const BuyState &state, const DesignStudio &studio)
{
    // An unset pick gives an empty set, so nothing is outlined.
    const auto one = [](const std::optional<QUuid> &id) { return id ? QSet<QUuid> { *id } : QSet<QUuid> {}; };
    switch (state.designs.category) {
    case ProductCategory::digital:
        return one(state.selectedPhotoID);
    case ProductCategory::album:
        return one(state.album.coverImageID);
    default:
        break;
    }
    // Other categories outline every photo the active design's cells show; a photo shown in
    // several cells appears once in the set.
    const std::vector<QUuid> shown = cartlines::shownPhotoIDs(state.designs, studio);
    return QSet<QUuid>(shown.begin(), shown.end());
}

void photoTapped(BuyState &state, const QUuid &photo)
{
    switch (state.designs.category) {
    case ProductCategory::digital:
        state.selectedPhotoID = photo;
        return;
    case ProductCategory::album:
        state.album.coverImageID = photo;
        return;
    default:
        // The photo goes into whichever cell the state has selected.
        placementedits::placePhoto(state, photo, state.selectedCell);
    }
}

QString photoHelpText(ProductCategory category)
{
    switch (category) {
    case ProductCategory::digital:
        return QStringLiteral("Click to select for a digital file");
    case ProductCategory::album:
        return QStringLiteral("Click to set the album cover");
    default:
        return QStringLiteral("Drag onto a cell · click to place · right-click for bucket/tags");
    }
}

} // namespace buyphotos
