#include "BuyPhotos.h"

#include "choose/FileNameOrder.h"
#include "PlacementEdits.h"

#include <algorithm>

namespace buyphotos {

std::vector<const ImageItem *> filteredPhotos(
    const std::vector<ImageItem> &items, const BuyState &state, const QSet<QUuid> &orderedImageIDs, FileNameOrder &order)
{
    std::vector<const ImageItem *> kept;
    kept.reserve(items.size());
    for (const int index : order.sorted(items)) {
        const ImageItem &item = items[size_t(index)];
        if (state.photoFilter.keeps(item, orderedImageIDs))
            kept.push_back(&item);
    }
    return kept;
}

bool isPhotoInDesign(const BuyState &state, const QUuid &photo)
{
    const BuyDesigns &d = state.designs;
    const auto inList = [&](const std::vector<Placement> &list) {
        return std::any_of(list.begin(), list.end(), [&](const Placement &p) { return p.imageID == photo; });
    };
    switch (d.currentKind()) {
    case ProductKind::single:
        return d.single.placement.imageID == photo;
    case ProductKind::collage:
        return inList(d.collage.placements);
    case ProductKind::artPanel:
        return inList(d.artPanel.placements);
    case ProductKind::cluster:
        return inList(d.cluster.placements);
    case ProductKind::print:
    case ProductKind::canvas:
        break;
    }
    return d.currentFlat().placement.imageID == photo;
}

bool isPhotoHighlighted(const BuyState &state, const QUuid &photo)
{
    switch (state.designs.category) {
    case ProductCategory::digital:
        return state.selectedPhotoID == photo;
    case ProductCategory::album:
        return state.album.coverImageID == photo;
    default:
        return isPhotoInDesign(state, photo);
    }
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
