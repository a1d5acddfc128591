#pragma once

#include "BuyModel.h"
#include "DesignImages.h"
#include "DesignStudio.h"

#include "layout/LayoutDesignerSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BuyDesignControls;
class BuyDesignPanel;
class AlbumPanel;
class AlbumPreviewWidget;
class BuyPhotosPane;
class CompareBar;
class DigitalPanel;
class BuyPreviewCanvas;
class ContentStore;
class ImageCache;
class PhotosDivider;
class PreviewRoomDisplay;
class Preferences;
class CategoryPicker;
class QFrame;
class QPushButton;
class QStackedWidget;
class SegmentedPicker;
struct CustomLayout;

// The Buy screen: the photos pane, its divider and the category area with
// the preview of the active design and the row under it. Made afresh each
// time the Buy section is shown, it works on the model its owner keeps for
// the session, so it takes up the work the last one left; a new or opened
// Folio starts that afresh.
class BuyView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString photosWidthKey = QStringLiteral("ksv.buyPhotosWidth");

    // Opens the cart sheet; the sheet calls closed when it goes.
    using CartOpener = std::function<void(std::function<void()> closed)>;

    // Works on model, which must outlive the screen; the sheets the last
    // screen left open start closed.
    BuyView(BuyModel &model, ContentStore &store, Preferences &preferences, ImageCache &cache, CartOpener openCart,
        QWidget *parent = nullptr);

    BuyModel &model() { return m_model; }
    DesignStudio studio() const;
    // The room view and the customer display of the preview.
    PreviewRoomDisplay *roomDisplay() const { return m_roomDisplay; }
    SegmentedPicker *categoryPicker() const;

    // The open side-by-side comparison; null while it is closed.
    QWidget *compareSheet() const { return m_compareSheet; }

    // Keeps the active design, with its picture, as a comparison option; the
    // oldest goes beyond six. Nothing happens when no picture can be drawn.
    void addToCompare();

    // Opens the layout designer on a layout (it becomes the editing layout).
    void editLayout(const CustomLayout &layout);
    // The designer's save: stores the layout, puts the design of its kind on
    // it and closes the designer.
    void saveEditedLayout(const CustomLayout &edited);
    // The designer's cancel: closes it; nothing is saved.
    void cancelLayoutEditing();
    // The open layout designer; null while no layout is being edited.
    LayoutDesignerSheet *layoutSheet() const { return m_layoutSheet; }

    ~BuyView() override;

private:
    void appear();
    void showState();
    void fillLayoutMenu();
    void settingsChanged();
    void framesChanged();
    void showCompareSheet(bool show);
    void showLayoutSheet(const std::optional<CustomLayout> &layout);
    void showCartSheet(bool show);

    BuyModel &m_model;
    QPointer<BuyModel> m_modelAlive;
    ContentStore &m_store;
    Preferences &m_preferences;
    CartOpener m_openCart;
    bool m_cartShown = false;
    DesignImages m_images;
    BuyPhotosPane *m_photos = nullptr;
    PhotosDivider *m_divider = nullptr;
    QStackedWidget *m_area = nullptr;
    BuyPreviewCanvas *m_preview = nullptr;
    PreviewRoomDisplay *m_roomDisplay = nullptr;
    BuyDesignPanel *m_designPanel = nullptr;
    CategoryPicker *m_categoryPicker = nullptr; // one, over every category's panel
    AlbumPreviewWidget *m_albumPreview = nullptr;
    AlbumPanel *m_albumPanel = nullptr;
    QFrame *m_rowLine = nullptr; // above the design row
    DigitalPanel *m_digitalPanel = nullptr;
    CompareBar *m_compareBar = nullptr;
    QPointer<QWidget> m_compareSheet;
    QPointer<LayoutDesignerSheet> m_layoutSheet; // made again for a layout of another id
    BuyDesignControls *m_designControls = nullptr;
    std::optional<double> m_photosDragAnchor; // the pane's width when the divider drag began

    // What the change handlers compare against, so none runs for the initial value.
    size_t m_frameCount = 0;
    std::optional<QUuid> m_defaultFrameID;
    std::vector<QString> m_enabledCategories;
    ProductCategory m_shownCategory = ProductCategory::framed;
    ProductKind m_shownKind = ProductKind::single;
};
