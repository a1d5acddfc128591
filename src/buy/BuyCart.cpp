#include "BuyCart.h"

#include "CartLines.h"
#include "DesignGeometry.h"

#include "store/ContentStore.h"
#include "store/StoragePaths.h"

namespace buycart {

namespace {

void addLine(ContentStore &store, const cartlines::LineTexts &texts, const ProductDrawing &view)
{
    CartItem line;
    line.title = texts.title;
    line.subtitle = texts.subtitle;
    line.detail = texts.detail;
    line.imageIDs = texts.imageIDs;
    line.kind = CartLineKind::product;
    line.thumbnailPath = cartlines::renderCartThumbnail(view, store.environment().paths.cartFolder()).valueOr(QString());
    store.addCartLine(line);
}

} // namespace

void addDesign(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio)
{
    const DesignGeometry geometry(designs, studio);
    const double k = cartlines::thumbnailPointsPerInch(geometry.overallSizeInches());
    addLine(store, cartlines::designLine(designs, studio, store.settings()), geometry.productDrawing(k));
}

bool addAllPrintTagged(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio, FileNameOrder &order)
{
    const std::vector<ImageItem> photos = cartlines::photosTagged(studio.items, store.settings(), QStringLiteral("Print"), order);
    const DesignGeometry geometry(designs, studio);
    for (const ImageItem &photo : photos) {
        const QSizeF size = cartlines::printSizeFor(photo, designs.printDesign);
        const FlatProductDrawing view { size.width(), size.height(), geometry.cachedDisplayImage(&photo), Placement {},
            cartlines::thumbnailPointsPerInch(size) };
        addLine(store, cartlines::printTaggedLine(photo, size), view);
    }
    return !photos.empty();
}

} // namespace buycart
