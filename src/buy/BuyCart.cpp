#include "BuyCart.h"

#include "CartLines.h"
#include "DesignGeometry.h"

#include "choose/FileNameOrder.h"
#include "model/CartItem.h"
#include "model/TagDef.h"
#include "store/ContentStore.h"

namespace buycart {

namespace {

CartItem productLine(const cartlines::LineTexts &texts)
{
    CartItem line;
    line.title = texts.title;
    line.subtitle = texts.subtitle;
    line.detail = texts.detail;
    line.imageIDs = texts.imageIDs;
    line.kind = CartLineKind::product;
    return line;
}

} // namespace

void addDesign(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio)
{
    const DesignGeometry geometry(designs, studio);
    const double k = cartlines::thumbnailPointsPerInch(geometry.overallSizeInches());
    // The drawing holds copies of what it draws: it is drawn on the store's thread.
    store.addCartLine(productLine(cartlines::designLine(designs, studio, store.settings())),
        [view = geometry.productDrawing(k)] { return cartlines::drawCartThumbnail(view); });
}

bool addAllPrintTagged(ContentStore &store, const BuyDesigns &designs, const DesignStudio &studio, FileNameOrder &order)
{
    const std::vector<ImageItem> photos = cartlines::photosTagged(studio.items, store.settings(), QStringLiteral("Print"), order);
    const DesignGeometry geometry(designs, studio);
    // One change for them all: the cart sheet lays its rows out once.
    std::vector<ContentStore::PicturedCartLine> lines;
    for (const ImageItem &photo : photos) {
        const QSizeF size = cartlines::printSizeFor(photo, designs.printDesign);
        const FlatProductDrawing view { size.width(), size.height(), QImage(), Placement {},
            cartlines::thumbnailPointsPerInch(size) };
        // Each photo is read with its picture, on the store's thread and at the
        // size the picture draws it: camera-size display copies decoded here
        // would hold the window for most of a second. The store keeps the
        // display copy until it has been read; a photo that cannot be read
        // leaves its line without a picture, never with a blank print.
        const int pixels = cartlines::thumbnailPhotoPixels(view, QSizeF(photo.pixelWidth, photo.pixelHeight));
        lines.push_back({ productLine(cartlines::printTaggedLine(photo, size)),
            [view = view, read = geometry.displayImageReading(&photo, pixels)]() mutable -> Result<QImage> {
                Result<QImage> image = read();
                if (!image)
                    return Failure { image.error() };
                view.image = std::move(*image);
                return cartlines::drawCartThumbnail(view);
            },
            { photo.displayPath } });
    }
    store.addCartLines(std::move(lines));
    return !photos.empty();
}

void addAlbum(ContentStore &store, const albumpanelrules::AlbumLine &line, std::function<Result<QImage>()> drawing)
{
    CartItem item;
    item.title = line.title;
    item.subtitle = line.subtitle;
    item.detail = line.detail;
    item.price = line.price;
    item.kind = CartLineKind::product;
    item.imageIDs = line.imageIDs;
    store.addCartLine(item, std::move(drawing));
}

bool addDigitalFiles(ContentStore &store, const DigitalOption &option, digitalpanelrules::Target target,
    const std::optional<QUuid> &selectedPhotoID)
{
    FileNameOrder order;
    const std::vector<ImageItem> photos
        = digitalpanelrules::targetPhotos(store.items(), store.settings().tags, target, selectedPhotoID, order);
    if (photos.empty())
        return false;
    store.addDigitalFiles(option.name, option.price, photos);
    return true;
}

void addDigitalOption(ContentStore &store, const DigitalOption &option)
{
    store.addDigitalOption(option.name, option.price);
}

} // namespace buycart
