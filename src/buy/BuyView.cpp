/*
 * Builds the Buy screen and keeps it in step with a BuyModel that outlives it. The widgets are the
 * photos pane, its divider, and a category column holding the picker, a stacked preview area and
 * the design row. User actions go through m_model.edit, and the model's changed signal brings
 * control back to showState. showState picks the stacked page and opens or closes the cart,
 * compare and layout-designer sheets to match the state. appear, framesChanged and settingsChanged
 * lay store defaults over the model, each comparing against values it remembered so unrelated
 * changes edit nothing.
 */
#include "BuyView.h"

#include "AlbumPanel.h"
#include "AlbumPreviewWidget.h"
#include "BuyDesignControls.h"
#include "BuyDesignPanel.h"
#include "BuyLayouts.h"
#include "BuyPhotosPane.h"
#include "BuyPreviewCanvas.h"
#include "BuyShell.h"
#include "CartLines.h"
#include "CategoryPicker.h"
#include "CompareBar.h"
#include "DesignControls.h"
#include "DesignGeometry.h"
#include "DesignSnapshot.h"
#include "DigitalPanel.h"
#include "PhotosDivider.h"
#include "PreviewRoomDisplay.h"
#include "ProductCompareView.h"
#include "ProductPanelHeading.h"

#include "layout/LayoutDesignerSheet.h"
#include "layout/LayoutDesignerState.h"
#include "layout/LayoutDesignerView.h"
#include "platform/Palette.h"
#include "platform/Preferences.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"
#include "store/StoragePaths.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// m_modelAlive watches the same model as m_model so the destructor can tell whether it still
// exists. closeSheets runs before any connection to the model, so it cannot reach showState.
// appear runs last, after every widget and connection exists, so its edit can show the state.
BuyView::BuyView(
    BuyModel &model, ContentStore &store, Preferences &preferences, ImageCache &cache, CartOpener openCart, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_modelAlive(&model)
    , m_store(store)
    , m_preferences(preferences)
    , m_openCart(std::move(openCart))
    , m_images(cache, store.environment().paths.framesFolder())
{
    // The sheets the last screen left open start closed.
    m_model.edit(buyshell::closeSheets);
    // The panels ask for the cart through the state.
    const auto askForCart = [this] { m_model.setShowCart(true); };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_photos = new BuyPhotosPane(store, m_model, cache, this);
    m_photos->setObjectName(QStringLiteral("photosPane"));
    row->addWidget(m_photos);
    m_divider = new PhotosDivider(this);
    m_divider->setObjectName(QStringLiteral("divider"));
    row->addWidget(m_divider);

    // The category picker stands above every category's panel, so it never
    // moves when the category changes.
    auto *categoryColumn = new QWidget(this);
    categoryColumn->setObjectName(QStringLiteral("categoryColumn"));
    categoryColumn->setMinimumWidth(480);
    auto *categoryLayout = new QVBoxLayout(categoryColumn);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->setSpacing(0);
    m_categoryPicker = new CategoryPicker;
    // Picking a category only writes it into the state; showState then sees the new category and
    // clamps the selected cell.
    connect(m_categoryPicker, &CategoryPicker::categoryChosen, this,
        [this](ProductCategory category) { m_model.edit([category](BuyState &s) { s.designs.category = category; }); });
    categoryLayout->addWidget(productpanelheading::productBar(m_categoryPicker, categoryColumn));
    categoryLayout->addWidget(productpanelheading::panelDivider(categoryColumn));
    // Above the row, the preview of the category: the design's, the album's,
    // or the digital panel, which takes the whole area.
    m_area = new QStackedWidget(categoryColumn);
    categoryLayout->addWidget(m_area, 1);
    // Children get a function that calls studio() instead of one DesignStudio, so each use sees
    // the store's current frames and layouts.
    m_preview = new BuyPreviewCanvas(
        m_model, [this] { return studio(); }, m_area);
    m_preview->setObjectName(QStringLiteral("previewCanvas"));
    m_area->addWidget(m_preview);
    m_roomDisplay = new PreviewRoomDisplay(m_model, *m_preview, store, [this] { return studio(); });
    m_albumPreview = new AlbumPreviewWidget(m_area);
    m_albumPreview->setObjectName(QStringLiteral("albumPreview"));
    m_area->addWidget(m_albumPreview);
    m_digitalPanel = new DigitalPanel(store, m_model, askForCart, m_area);
    m_digitalPanel->setObjectName(QStringLiteral("digitalPanel"));
    m_area->addWidget(m_digitalPanel);
    // This line above the design row is hidden, with the row, while the digital panel fills the
    // area.
    m_rowLine = productpanelheading::panelDivider(categoryColumn);
    categoryLayout->addWidget(m_rowLine);

    // One row under every preview, so its actions card, and "Add to Cart" in
    // it, stand in one place for every product.
    m_designPanel = new BuyDesignPanel(
        store, preferences, m_model, [this] { return studio(); }, askForCart, categoryColumn);
    m_designPanel->setObjectName(QStringLiteral("designPanel"));
    categoryLayout->addWidget(m_designPanel);
    connect(m_designPanel, &BuyDesignPanel::addToCompareRequested, this, &BuyView::addToCompare);
    // The compare bar is a child of the design panel, which places it through setCompareBar.
    m_compareBar = new CompareBar(m_model, m_designPanel);
    m_compareBar->setObjectName(QStringLiteral("compareBar"));
    m_designPanel->setCompareBar(m_compareBar);
    m_designControls = new BuyDesignControls(
        m_model, store, [this] { return studio(); }, [this](const CustomLayout &layout) { editLayout(layout); }, m_designPanel);
    m_designControls->setObjectName(QStringLiteral("designControls"));
    m_designControls->setHeadingShown(false); // the panel's section has the heading
    m_designPanel->setLayoutControls(m_designControls);
    m_albumPanel = new AlbumPanel(store, m_model, cache, askForCart, *m_albumPreview, m_designPanel);
    m_albumPanel->setObjectName(QStringLiteral("albumPanel"));
    m_designPanel->setAlbumCard(m_albumPanel);
    row->addWidget(categoryColumn, 1);

    // m_photosDragAnchor is handed over by reference so buyshell can hold the pane's starting
    // width across the drag's steps. The end of the drag stores the width under photosWidthKey,
    // and appear reads it back and clamps it.
    connect(m_divider, &PhotosDivider::dragChanged, this, [this](double translation) {
        m_model.edit([&](BuyState &s) { buyshell::dividerDragChanged(s, m_photosDragAnchor, translation); });
    });
    connect(m_divider, &PhotosDivider::dragEnded, this,
        [this] { m_preferences.setValue(photosWidthKey, buyshell::dividerDragEnded(m_model.state(), m_photosDragAnchor)); });
    // The menu is rebuilt each time it opens, so its actions capture the layout of the design
    // shown at that moment.
    connect(m_preview->layoutMenu(), &QMenu::aboutToShow, this, &BuyView::fillLayoutMenu);
    // showCartSheet ignores repeated requests through m_cartShown. That lets both this signal and
    // showState call it.
    connect(&m_model, &BuyModel::changed, this, &BuyView::showState);
    connect(&m_model, &BuyModel::showCartChanged, this, [this] { showCartSheet(m_model.state().showCart); });
    connect(&store, &ContentStore::framesChanged, this, &BuyView::framesChanged);
    connect(&store, &ContentStore::settingsChanged, this, &BuyView::settingsChanged);
    // The window resets the model for a new folio; this screen lays its defaults over it again.
    connect(&store, &ContentStore::sessionReplaced, this, &BuyView::appear);
    appear();
}

BuyView::~BuyView()
{
    // The model goes on after the screen: its children stop hearing of it
    // before they go. A screen retired by the window's last switch may go
    // after the window and its model, which then took the connections along.
    if (m_modelAlive) {
        // findChildren searches the whole tree, so nested widgets that connected to the model are
        // reached too. disconnect with a receiver drops every connection from the model to that
        // object.
        const QList<QObject *> listeners = findChildren<QObject *>();
        for (const QObject *listener : listeners)
            m_model.disconnect(listener);
        m_model.disconnect(this);
    }
    // The sheet belongs to the window; it goes with the state it edits.
    if (m_layoutSheet) {
        // The sheet is disconnected first, so no signal it sends while going reaches this screen
        // mid-destruction.
        m_layoutSheet->disconnect(this);
        delete m_layoutSheet;
    }
}

// A new DesignStudio is built on each call from the store and the address of m_images, which lives
// as long as the screen.
DesignStudio BuyView::studio() const
{
    return DesignStudio::of(m_store, &m_images);
}

void BuyView::appear()
{
    // The frame count, default frame and enabled categories kept here are the baselines that
    // framesChanged and settingsChanged compare against.
    const AppSettings &settings = m_store.settings();
    m_frameCount = m_store.frames().size();
    m_defaultFrameID = settings.defaultFrameID;
    m_enabledCategories = settings.enabledProductCategories;
    // A missing preference falls back to photosWidthDefault; clampPhotosWidth then keeps any
    // stored value in range.
    const double saved = m_preferences.value(photosWidthKey, BuyState::photosWidthDefault).toDouble();
    const DesignStudio designStudio = studio();
    m_model.edit([&](BuyState &s) {
        buyshell::applyFrameAndMountDefaults(s, designStudio, settings.defaultDoubleMount);
        buyshell::applyAlbumDefaults(s.album, settings);
        buyshell::ensureEnabledCategory(s, settings);
        s.photosWidth = buyshell::clampPhotosWidth(saved);
    });
    // The category and kind are recorded after the edit, so showState compares against what appear
    // left.
    m_shownCategory = m_model.state().designs.category;
    m_shownKind = m_model.state().designs.framedKind;
}

void BuyView::framesChanged()
{
    // Only a change in the number of frames reapplies defaults; an edited frame that leaves the
    // count unchanged keeps the design as it is.
    if (m_store.frames().size() == m_frameCount)
        return;
    m_frameCount = m_store.frames().size();
    const DesignStudio designStudio = studio();
    const bool doubleMount = m_store.settings().defaultDoubleMount;
    m_model.edit([&](BuyState &s) { buyshell::applyFrameAndMountDefaults(s, designStudio, doubleMount); });
}

void BuyView::settingsChanged()
{
    const AppSettings &settings = m_store.settings();
    // The two checks are independent, and one call may make both edits. A settings change touching
    // neither field, such as the currency, edits nothing.
    if (settings.defaultFrameID != m_defaultFrameID) {
        m_defaultFrameID = settings.defaultFrameID;
        const DesignStudio designStudio = studio();
        m_model.edit([&](BuyState &s) { buyshell::applyFrameAndMountDefaults(s, designStudio, settings.defaultDoubleMount); });
    }
    if (settings.enabledProductCategories != m_enabledCategories) {
        m_enabledCategories = settings.enabledProductCategories;
        m_model.edit([&](BuyState &s) { buyshell::ensureEnabledCategory(s, settings); });
    }
}

void BuyView::showState()
{
    const BuyState &state = m_model.state();
    // When the category or framed kind changes, the selected cell may point past the new design's
    // cells. For example, moving from a six-cell collage with cell 4 selected to single gives
    // clampSelectedCell a count of 1.
    if (state.designs.category != m_shownCategory || state.designs.framedKind != m_shownKind) {
        m_shownCategory = state.designs.category;
        m_shownKind = state.designs.framedKind;
        const DesignStudio designStudio = studio();
        const int cells = DesignGeometry(state.designs, designStudio).cellCount();
        m_model.edit([cells](BuyState &s) { buyshell::clampSelectedCell(s, cells); });
        return; // the edit shows the state again
    }
    // The width is truncated to whole pixels.
    m_photos->setFixedWidth(int(state.photosWidth));

    const std::vector<ProductCategory> enabled = buyshell::enabledCategories(m_store.settings());
    m_categoryPicker->showCategories(enabled, m_store.settings(), state.designs.category);

    const bool digital = state.designs.category == ProductCategory::digital;
    // Albums show the album preview, digital shows its panel, and every other category shows the
    // design preview.
    if (state.designs.category == ProductCategory::album)
        m_area->setCurrentWidget(m_albumPreview);
    else if (digital)
        m_area->setCurrentWidget(m_digitalPanel);
    else
        m_area->setCurrentWidget(m_preview);
    m_rowLine->setVisible(!digital);
    m_designPanel->setVisible(!digital);
    // Each sheet call compares the wanted state with what is open, so calling all three on every
    // change opens or closes only what differs.
    showCartSheet(state.showCart);
    showCompareSheet(state.showCompare);
    showLayoutSheet(state.editingLayout);
}

void BuyView::addToCompare()
{
    // The design is checked before anything is drawn, so a design the cart would refuse costs no
    // picture.
    const DesignStudio designStudio = studio();
    // The same rule as "Add to Cart": a design the cart would refuse is no option either.
    if (!cartlines::canAddDesign(m_model.state().designs, designStudio))
        return;
    const DesignGeometry geometry(m_model.state().designs, designStudio);
    const auto option = designsnapshot::comparedProduct(
        m_model.state(), m_store.settings(), geometry.productImage(900), geometry.overallSizeInches());
    // comparedProduct can return nothing, and then the state stays as it was.
    if (!option)
        return;
    m_model.edit([&](BuyState &s) { designsnapshot::addToCompare(s.compareItems, *option); });
}

void BuyView::showCartSheet(bool show)
{
    // Only a request while no cart sheet is open, and with an opener given, opens one.
    if (!show || m_cartShown || !m_openCart)
        return;
    m_cartShown = true;
    QPointer<BuyView> self(this);
    // The closed callback may run after the screen is gone, so it checks the QPointer before
    // clearing the flag and the model's showCart.
    m_openCart([self] {
        if (!self)
            return;
        self->m_cartShown = false;
        self->m_model.setShowCart(false);
    });
}

void BuyView::showCompareSheet(bool show)
{
    // m_compareSheet is a QPointer and the dialog deletes itself on close. The pointer is
    // therefore null exactly when no sheet is open, and a show that matches that state returns at
    // once.
    if (show == (m_compareSheet != nullptr))
        return;
    if (!show) {
        QWidget *sheet = m_compareSheet;
        // The pointer is cleared before close(), so a state change that the closing dialog causes
        // finds no sheet left to close.
        m_compareSheet = nullptr;
        sheet->close();
        return;
    }
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("compareSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(QStringLiteral("Compare"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<BuyView> self(this);
    // close only writes showCompare = false. Wired to finished, it runs however the dialog ends,
    // including the user dismissing it, so the state follows the dialog.
    const auto close = [self] {
        if (self)
            self->m_model.edit([](BuyState &s) { s.showCompare = false; });
    };
    layout->addWidget(new ProductCompareView(
        m_model.state().compareItems, m_store.settings().currencyCode, close,
        [self, close](const ComparedProduct &item) {
            if (self)
                self->m_model.edit([&](BuyState &s) { designsnapshot::restore(s, item.design); });
            close();
        },
        palette::windowCoral(), dialog));
    connect(dialog, &QDialog::finished, this, close);
    m_compareSheet = dialog;
    dialog->open();
}

// Edit and Duplicate are always offered. Delete appears only when the current kind's design uses a
// custom layout.
void BuyView::fillLayoutMenu()
{
    QMenu *menu = m_preview->layoutMenu();
    menu->clear();
    const ProductKind kind = m_model.state().designs.currentKind();
    const DesignStudio designStudio = studio();
    const CustomLayout *custom = DesignGeometry(m_model.state().designs, designStudio).customLayout(kind);
    const CustomLayout layout = buylayouts::layoutForEditing(m_model.state().designs, designStudio);
    const QColor ink = palette().color(QPalette::WindowText);
    menu->addAction(symbolicons::symbolIcon(QStringLiteral("pencil"), ink, 14), QStringLiteral("Edit layout…"), this,
        [this, layout] { editLayout(layout); });
    menu->addAction(symbolicons::symbolIcon(QStringLiteral("plus.square.on.square"), ink, 14), QStringLiteral("Duplicate layout"),
        this, [this, layout] {
            // The copy is saved before a fresh studio is taken, so the studio passed to
            // useCustomLayout already holds the new layout.
            const CustomLayout copy = buylayouts::duplicateOf(layout);
            m_store.saveCustomLayout(copy);
            const DesignStudio now = studio();
            m_model.edit([&](BuyState &s) { buyshell::useCustomLayout(s, copy, now); });
            editLayout(copy);
        });
    if (!custom)
        return;
    menu->addSeparator();
    // The delete action runs later, when chosen, so it captures the id and kind by value rather
    // than the layout pointer.
    const QUuid id = custom->id;
    QAction *remove = menu->addAction(symbolicons::symbolIcon(QStringLiteral("trash"), ink, 14),
        QStringLiteral("Delete “") + custom->name + QStringLiteral("”"), this, [this, id, kind] {
            m_store.deleteCustomLayout(id);
            const DesignStudio now = studio();
            m_model.edit([&](BuyState &s) { designcontrols::forgetCustomLayout(s, kind, now); });
        });
    remove->setObjectName(QStringLiteral("deleteLayout"));
}

// Opening happens in showState, which sees editingLayout set and builds the sheet.
void BuyView::editLayout(const CustomLayout &layout)
{
    m_model.edit([&layout](BuyState &s) { s.editingLayout = layout; });
}

void BuyView::saveEditedLayout(const CustomLayout &edited)
{
    // The layout is stored before a new studio is read, so the design is put on the saved version.
    // Clearing editingLayout in the same edit closes the sheet on the next showState.
    m_store.saveCustomLayout(edited);
    const DesignStudio designStudio = studio();
    m_model.edit([&](BuyState &s) {
        buyshell::useCustomLayout(s, edited, designStudio);
        s.editingLayout.reset();
    });
}

void BuyView::cancelLayoutEditing()
{
    // The guard keeps a rejected signal, arriving when editingLayout is already clear, from making
    // an empty edit.
    if (m_model.state().editingLayout)
        m_model.edit([](BuyState &s) { s.editingLayout.reset(); });
}

void BuyView::showLayoutSheet(const std::optional<CustomLayout> &layout)
{
    // A sheet is closed when nothing is being edited or the edited layout has another id. It is
    // disconnected first so its rejected does not reach cancelLayoutEditing and clear the layout
    // that replaces it.
    if (m_layoutSheet && (!layout || layout->id != m_layoutSheet->view()->state().layout().id)) {
        LayoutDesignerSheet *sheet = m_layoutSheet;
        m_layoutSheet = nullptr;
        sheet->disconnect(this);
        sheet->close();
    }
    // A sheet for the same id stays open; a new one is made only when a layout is wanted and none
    // is open.
    if (!layout || m_layoutSheet)
        return;
    // The designer works on its own copy; only its save comes back here.
    auto *sheet = new LayoutDesignerSheet(
        *layout, m_store, m_preferences, [this](const CustomLayout &edited) { saveEditedLayout(edited); }, window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::rejected, this, &BuyView::cancelLayoutEditing);
    m_layoutSheet = sheet;
    sheet->open();
}

SegmentedPicker *BuyView::categoryPicker() const
{
    return m_categoryPicker->segments();
}
