#pragma once

#include "AlbumPreviewPainter.h"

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
class QPushButton;
struct ImageItem;

// The album panel of the Buy screen: the preview of the album box, the
// controls card (cover, box, spine and ribbon colours) and the price
// with "Add to Cart". It keeps no state: the album design is the Buy screen's.
class AlbumPanel : public QWidget
{
    Q_OBJECT
public:
    AlbumPanel(ContentStore &store, BuyModel &model, ImageCache &cache, std::function<void()> openCart,
               QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_add; }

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
    std::function<void()> m_openCart;
    AlbumPreviewWidget *m_preview = nullptr;
    QLabel *m_nameHeading = nullptr;
    QLabel *m_coverThumb = nullptr;
    QLabel *m_coverText = nullptr;
    AlbumColourField *m_box = nullptr;
    AlbumColourField *m_spine = nullptr;
    AlbumColourField *m_ribbon = nullptr;
    QCheckBox *m_hideRibbon = nullptr;
    QLabel *m_price = nullptr;
    QPushButton *m_add = nullptr;
};
