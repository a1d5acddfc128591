#pragma once

#include "BuyState.h"
#include "DesignStudio.h"

#include "model/ImageItem.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

class FileNameOrder;

// What the Buy screen's photos pane lists and what a click on a photo does.
namespace buyphotos {

// The photos in file-manager order by file name (stable), kept by the pane's
// bucket, favourite, not-ordered and tag filters (every chosen tag).
std::vector<const ImageItem *> filteredPhotos(
    const std::vector<ImageItem> &items, const BuyState &state, const QSet<QUuid> &orderedImageIDs, FileNameOrder &order);
// The photos outlined as used: the digital pick, the album cover, or the
// photos the cells of the active design show (those its cart line lists).
QSet<QUuid> highlightedPhotos(const BuyState &state, const DesignStudio &studio);
// A click: picks for a digital file, sets the album cover, or fills the
// selected cell.
void photoTapped(BuyState &state, const QUuid &photo);
// The help text of a photo in the current category.
QString photoHelpText(ProductCategory category);

} // namespace buyphotos
