#pragma once

#include "AlbumPanelRules.h"
#include "BuyDesigns.h"
#include "DesignStudio.h"
#include "DigitalPanelRules.h"

#include "model/DigitalOption.h"
#include "model/Result.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class FileNameOrder;

// Puts what Buy offers into the store's cart: designs, each line at price 0
// and quantity 1, its picture drawn and written after it on the store's cart
// picture thread (ContentStore::addCartLine); albums likewise; digital files.
// Every line is saved as it is added.
namespace buycart {

// One line for the active design.
void addDesign(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio);
// One print line per photo carrying the studio tag "Print", in file-name
// order, at the print design's size turned to each photo; false when no
// photo carries it.
bool addAllPrintTagged(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio, FileNameOrder &order);

// The album's line at its price, with the picture `drawing` draws on the
// store's cart picture thread (none without a drawing).
void addAlbum(ContentStore &store, const albumpanelrules::AlbumLine &line, std::function<Result<QImage>()> drawing);
// The option's lines for the photos of the target; true when anything was
// added (the cart is then opened), false when the target holds no photo.
bool addDigitalFiles(ContentStore &store, const DigitalOption &option, digitalpanelrules::Target target,
    const std::optional<QUuid> &selectedPhotoID);
// One line for the whole order.
void addDigitalOption(ContentStore &store, const DigitalOption &option);

} // namespace buycart
