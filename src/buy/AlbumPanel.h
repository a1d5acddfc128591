#pragma once

#include "AlbumPreviewPainter.h"

#include "store/PictureLoader.h"

#include <QWidget>

#include <functional>
#include <optional>

class AlbumColourField;
class AlbumPreviewWidget;
class BuyModel;
class ContentStore;
class ImageCache;
class QCheckBox;
class QLabel;
struct ImageItem;

// The album's card of the Buy screen: the cover and the box, spine and ribbon
// colours. It draws the album box into the preview it is given; the price and
// "Add to Cart" stand in the design row's actions card, where every product
// has them. It keeps no state: the album design is the Buy screen's.
class AlbumPanel : public QWidget
{
    Q_OBJECT
public:
    AlbumPanel(ContentStore &store, BuyModel &model, ImageCache &cache, std::function<void()> openCart,
        AlbumPreviewWidget &preview, QWidget *parent = nullptr);

    // The drawing's content from the design and the studio's colours.
    AlbumPreviewContent previewContent() const;
    // Appends the album line with a fresh thumbnail and opens the cart.
    void addAlbumToCart();

private:
    void refresh();
    std::optional<ImageItem> coverItem() const;

    ContentStore &m_store;
    BuyModel &m_model;
    ImageCache &m_cache;
    // Reads the colour fields' textures at the size of their swatches.
    PictureLoader m_pictures;
    std::function<void()> m_openCart;
    AlbumPreviewWidget &m_preview;
    QLabel *m_nameHeading = nullptr;
    QLabel *m_coverThumb = nullptr;
    QLabel *m_coverText = nullptr;
    AlbumColourField *m_box = nullptr;
    AlbumColourField *m_spine = nullptr;
    AlbumColourField *m_ribbon = nullptr;
    QCheckBox *m_hideRibbon = nullptr;
};
