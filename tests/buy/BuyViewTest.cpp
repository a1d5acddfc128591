// The Buy screen's shell over a real store: the photos pane's width and its
// divider, the studio settings it follows while open, and the photos pane.
#include "buy/BuyView.h"

#include "app/GrabSupport.h"
#include "buy/AlbumPanel.h"
#include "buy/BuyDesignPanel.h"
#include "buy/BuyModel.h"
#include "buy/BuyPhotosPane.h"
#include "buy/BuyPreviewCanvas.h"
#include "buy/CategoryPicker.h"
#include "buy/DesignControls.h"
#include "buy/DigitalPanel.h"
#include "buy/PhotosDivider.h"
#include "buy/PreviewLayout.h"
#include "choose/BucketChip.h"
#include "choose/ThumbnailLoader.h"
#include "layout/LayoutDesignerSheet.h"
#include "layout/LayoutDesignerState.h"
#include "layout/LayoutDesignerView.h"
#include "platform/SegmentedPicker.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/QtTryAsserts.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test gets its own store, preferences and image cache through StoreFixture. Screens built by
// makeView share this fixture's BuyModel and report cart openings back to it.
class BuyViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<BuyView> makeView()
    {
        // The cart callback counts how many times the cart was opened and keeps the closing
        // function it is handed.
        auto view = std::make_unique<BuyView>(buyModel, *store, fixture.prefs, cache, [this](std::function<void()> closed) {
            ++cartOpened;
            closeCart = std::move(closed);
        });
        // Shows the view at a fixed size so that geometry checks and grabs do not depend on the
        // screen.
        view->resize(1200, 760);
        view->show();
        return view;
    }

    // A photo whose thumbnail and display copy are real pictures of one colour.
    ImageItem photo(const QString &name, QColor colour, QSize size = { 600, 400 })
    {
        ImageItem item = fixture.makeImage(name);
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        // A darker top-left quarter makes the picture non-uniform, so its orientation shows in
        // grabs.
        painter.fillRect(QRect(QPoint(0, 0), size / 2), colour.darker(160));
        painter.end();
        // The same JPEG is written to both paths, so the thumbnail loader and the preview read a
        // real image. The pixel size is set to match it.
        image.save(item.displayPath, "JPG");
        image.save(item.thumbnailPath, "JPG");
        item.pixelWidth = size.width();
        item.pixelHeight = size.height();
        return item;
    }

    // Sends the mouse event straight to the widget. Press and move report the left button as held,
    // and release reports no button, which is how a drag looks to the widget.
    static void mouse(QWidget *widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    ImageCache cache;
    BuyModel buyModel; // the window's, kept across the screens a test makes
    int cartOpened = 0;
    std::function<void()> closeCart;
};

TEST_F(BuyViewTest, PaneWidthIsClampedOnOpenAndStoredOnlyWhenTheDragEnds)
{
    // A stored width is clamped when a screen opens: 100 shows as 200 and 1000 shows as 460.
    for (const auto &[stored, shown] : std::vector<std::pair<double, int>> { { 100, 200 }, { 1000, 460 }, { 300, 300 } }) {
        fixture.prefs.setValue(BuyView::photosWidthKey, stored);
        const auto view = makeView();
        EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->width(), shown) << stored;
    }
    fixture.prefs.remove(BuyView::photosWidthKey);
    const auto view = makeView();
    // With no stored width, the pane opens at 260.
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->width(), 260);
    PhotosDivider *divider = child<PhotosDivider>(view, "divider");
    mouse(divider, QEvent::MouseButtonPress, { 4, 100 });
    // Moving from x = 4 to x = 504 is +500. 260 + 500 is clamped to 460.
    mouse(divider, QEvent::MouseMove, { 504, 100 });
    EXPECT_EQ(view->model().state().photosWidth, 460);
    // Moving to x = −36 is −40 from the press point, so the width is 260 − 40 = 220, measured from
    // the drag's start.
    mouse(divider, QEvent::MouseMove, { -36, 100 });
    EXPECT_EQ(view->model().state().photosWidth, 220);
    // While the drag is still going, nothing is written to the preferences.
    EXPECT_FALSE(fixture.prefs.contains(BuyView::photosWidthKey));
    mouse(divider, QEvent::MouseButtonRelease, { -36, 100 });
    // The release writes the final width to the preferences and the pane takes it.
    EXPECT_EQ(fixture.prefs.value(BuyView::photosWidthKey).toDouble(), 220);
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->width(), 220);
}

TEST_F(BuyViewTest, FollowsTheEnabledCategoriesAndTheStudioDefaults)
{
    AppSettings settings = store->settings();
    settings.enabledProductCategories = { QStringLiteral("Canvas"), QStringLiteral("Print") };
    settings.defaultDoubleMount = true;
    store->setSettings(settings);
    const auto view = makeView();
    // Canvas and Print are enabled. Print comes first in the declared category order, so the
    // screen opens on print even though Canvas is listed first.
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::print);
    EXPECT_EQ(view->categoryPicker()->count(), 2);
    // The studio's double-mount default and first album colour are applied when the screen opens.
    EXPECT_TRUE(view->model().state().designs.single.doubleMount);
    EXPECT_EQ(view->model().state().album.boxColourID, settings.albumColours.front().id);

    settings.enabledProductCategories = { QStringLiteral("Canvas") };
    settings.defaultDoubleMount = false; // not applied again while the screen is open
    store->setSettings(settings);
    // A settings change while the screen is open moves the category to the only one still enabled.
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::canvas);
    EXPECT_TRUE(view->model().state().designs.single.doubleMount);

    FrameStyle frame;
    frame.widthInchesParsed = 1;
    // Frames arriving after the screen opened are applied to the single, which had no frame until
    // now.
    store->setFrames({ frame });
    EXPECT_EQ(view->model().state().designs.single.frameID, frame.id);
}

TEST_F(BuyViewTest, PhotosPaneListsFiltersAndPlacesPhotos)
{
    auto view = makeView();
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->emptyTitle(), QStringLiteral("No images"));

    ImageItem b = photo(QStringLiteral("IMG_10.jpg"), Qt::darkCyan);
    ImageItem a = photo(QStringLiteral("img_2.jpg"), Qt::darkRed);
    a.decision = Decision::maybe;
    store->setItems({ b, a });
    BuyPhotosModel *photos = child<BuyPhotosPane>(view, "photosPane")->photos();
    ASSERT_EQ(photos->rowCount(), 2);
    // img_2 is listed before IMG_10 even though it was added after it, so the list does not keep
    // insertion order.
    EXPECT_EQ(photos->photo(photos->index(0))->filename, QStringLiteral("img_2.jpg"));
    EXPECT_EQ(photos->index(0).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Drag onto a cell · click to place · right-click for bucket/tags"));
    std::unique_ptr<QMimeData> mime(photos->mimeData({ photos->index(1) }));
    // Drag data carries the photo's id as upper-case text without braces.
    EXPECT_EQ(mime->text(), b.id.toString(QUuid::WithoutBraces).toUpper());

    // The "no" bucket is empty, which changes the empty title. The "maybe" chip lists only a, and
    // the chip with no decision lists both photos again.
    ASSERT_TRUE(realClick(child<BuyPhotosPane>(view, "photosPane")->chip(Decision::no)));
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->emptyTitle(), QStringLiteral("Nothing here"));
    ASSERT_TRUE(realClick(child<BuyPhotosPane>(view, "photosPane")->chip(Decision::maybe)));
    ASSERT_EQ(photos->rowCount(), 1);
    ASSERT_TRUE(realClick(child<BuyPhotosPane>(view, "photosPane")->chip(std::nullopt)));
    ASSERT_EQ(photos->rowCount(), 2);

    // The four chips stay on one line in the narrowest pane.
    view->model().edit([](BuyState &s) { s.photosWidth = BuyState::photosWidthMin; });
    view->layout()->activate();
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->chip(std::nullopt)->y(),
        child<BuyPhotosPane>(view, "photosPane")->chip(Decision::no)->y());

    // At every pane width the cells widen to fill the row, whatever is left over.
    BuyPhotosGrid *grid = child<BuyPhotosPane>(view, "photosPane")->grid();
    // Checks every pane width from the minimum to the maximum. Whatever the width, the grid's
    // leftover space after whole columns is at most one point per column plus one, so the cells
    // stretch to fill the row. Cells are never narrower than 84 points.
    for (int width = int(BuyState::photosWidthMin); width <= int(BuyState::photosWidthMax); ++width) {
        view->model().edit([width](BuyState &s) { s.photosWidth = width; });
        view->layout()->activate();
        const int step = grid->gridSize().width();
        const int available = grid->viewport()->width();
        ASSERT_GE(step, 84) << width;
        const int columns = available / step;
        EXPECT_LE(available - columns * step, columns + 1) << "pane " << width << ", step " << step;
    }

    // Clicking the second row's cell places b in the single design, and that row becomes
    // highlighted.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(photos->index(1)).center());
    EXPECT_EQ(view->model().state().designs.single.placement.imageID, b.id);
    EXPECT_TRUE(photos->index(1).data(BuyPhotosModel::highlightRole).toBool()); // outlined

    // The cart button opens the window's cart.
    ASSERT_TRUE(realClick(view->findChild<QPushButton *>(QStringLiteral("viewCart"))));
    EXPECT_EQ(cartOpened, 1);
}

// A decision redraws only its photo's cell while the photo stays in the list,
// and takes the photo out when the bucket shown no longer holds it.
TEST_F(BuyViewTest, PhotosPaneRedrawsOnlyTheCellOfAChangedPhoto)
{
    auto view = makeView();
    const ImageItem b = photo(QStringLiteral("IMG_10.jpg"), Qt::darkCyan);
    const ImageItem a = photo(QStringLiteral("img_2.jpg"), Qt::darkRed);
    store->setItems({ b, a });
    BuyPhotosModel *photos = child<BuyPhotosPane>(view, "photosPane")->photos();
    ASSERT_EQ(photos->rowCount(), 2);
    // The two spies separate a one-cell redraw (dataChanged) from the whole list being rebuilt
    // (modelReset).
    QSignalSpy changed(photos, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(photos, &QAbstractItemModel::modelReset);

    // Marking b a favourite sends one dataChanged signal, covering row 1 to row 1, and no reset.
    store->toggleFavorite(b.id); // IMG_10, the second row
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(reset.count(), 0);

    ASSERT_TRUE(realClick(child<BuyPhotosPane>(view, "photosPane")->chip(Decision::yes)));
    // Under the "yes" filter, setting a to no leaves only b listed.
    store->setDecision(Decision::no, a.id);
    ASSERT_EQ(photos->rowCount(), 1);
    EXPECT_EQ(photos->photo(photos->index(0))->id, b.id);
}

// The cart changes the photos listed only through the not-ordered filter: a
// line added or priced lists nothing afresh unless that filter is on and the
// photos the lines name changed. The cart button counts the lines.
TEST_F(BuyViewTest, ACartChangeListsThePhotosAfreshOnlyWhenTheNotOrderedFilterKeepsOthers)
{
    auto view = makeView();
    const ImageItem a = photo(QStringLiteral("a.jpg"), Qt::darkCyan);
    const ImageItem b = photo(QStringLiteral("b.jpg"), Qt::darkRed);
    store->setItems({ a, b });
    BuyPhotosModel *photos = child<BuyPhotosPane>(view, "photosPane")->photos();
    auto *viewCart = view->findChild<QPushButton *>(QStringLiteral("viewCart"));
    ASSERT_TRUE(viewCart);
    QSignalSpy reset(photos, &QAbstractItemModel::modelReset);

    CartItem first;
    first.title = QStringLiteral("Print");
    first.imageIDs = { a.id };
    // With no filter on, a new cart line does not rebuild the list. Only the button's count
    // changes.
    store->addCartLine(first);
    EXPECT_EQ(reset.count(), 0) << "no filter on: the list stays";
    EXPECT_EQ(photos->rowCount(), 2);
    EXPECT_EQ(viewCart->text(), "View Cart (1)");

    // Turning on the not-ordered filter hides a, which the first line names.
    view->model().edit([](BuyState &s) { s.photoFilter.notOrderedOnly = true; });
    ASSERT_EQ(photos->rowCount(), 1);
    EXPECT_EQ(photos->photo(photos->index(0))->id, b.id);
    reset.clear();
    // A price change leaves the set of ordered photos as it was, so there is no reset.
    store->setCartPrice(store->cart().front().id, 30);
    EXPECT_EQ(reset.count(), 0) << "the same photos ordered";

    CartItem second = first;
    second.id = QUuid::createUuid();
    second.imageIDs = { b.id };
    // The second line orders b as well, leaving nothing unordered to list.
    store->addCartLine(second);
    EXPECT_EQ(photos->rowCount(), 0) << "b ordered too";
    EXPECT_EQ(viewCart->text(), "View Cart (2)");
    // Clearing the order brings both photos back and the count returns to zero.
    store->clearOrder();
    EXPECT_EQ(photos->rowCount(), 2);
    EXPECT_EQ(viewCart->text(), "View Cart (0)");
}

// A 4-photo Wall Art switched to a 3-cell layout: the photos pane outlines
// the three photos the design shows, the ones its cart line lists, and no
// longer the fourth.
TEST_F(BuyViewTest, PhotosPaneOutlinesOnlyThePhotosTheLayoutShows)
{
    std::vector<ImageItem> items;
    for (int i = 1; i <= 4; ++i)
        items.push_back(photo(QStringLiteral("IMG_%1.jpg").arg(i), QColor(40 * i, 90, 150)));
    store->setItems(items);
    const auto view = makeView();
    view->model().edit([&](BuyState &s) {
        s.designs.category = ProductCategory::artPanel;
        for (int cell = 0; cell < 4; ++cell)
            s.designs.artPanel.setCellImage(items[size_t(cell)].id, cell);
    });
    BuyPhotosModel *photos = child<BuyPhotosPane>(view, "photosPane")->photos();
    ASSERT_EQ(photos->rowCount(), 4);
    const auto outlined = [&] {
        QStringList names;
        for (int row = 0; row < photos->rowCount(); ++row) {
            if (photos->index(row).data(BuyPhotosModel::highlightRole).toBool())
                names.push_back(photos->photo(photos->index(row))->filename);
        }
        return names;
    };
    EXPECT_EQ(outlined(), QStringList({ "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_4.jpg" }));

    QSignalSpy redrawn(photos, &QAbstractItemModel::dataChanged);
    const DesignStudio studio = view->studio();
    view->model().edit(
        [&](BuyState &s) { designcontrols::selectLayoutTag(s, ProductKind::artPanel, QStringLiteral("1x3"), studio); });
    ASSERT_EQ(view->model().state().designs.artPanel.placements.size(), 4u) << "the fourth stays placed for a larger layout";
    EXPECT_EQ(outlined(), QStringList({ "IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg" }));
    EXPECT_EQ(redrawn.size(), 1) << "the grid hears that the outlines changed";
    EXPECT_EQ(child<BuyPhotosPane>(view, "photosPane")->photos()->highlighted(),
        (QSet<QUuid> { items[0].id, items[1].id, items[2].id }));

    // The cart line lists only the three photos the layout shows, in cell order.
    ASSERT_TRUE(realClick(child<QPushButton>(view.get(), "addToCart")));
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(store->cart().front().imageIDs, (std::vector<QUuid> { items[0].id, items[1].id, items[2].id }));
    // Grabbing asks for thumbnails. The test then waits until none are pending and handles the
    // events that deliver them before keeping the final grab.
    view->grab(); // asks for the thumbnails
    QTRY_COMPARE(child<BuyPhotosPane>(view, "photosPane")->thumbnails()->pendingCount(), 0);
    QApplication::processEvents();
    keepGrab(view->grab(), QStringLiteral("buy-wall-art-three-of-four-used"));
}

TEST_F(BuyViewTest, ScreenWithAFramedSingleAndACollage)
{
    FrameStyle frame;
    frame.widthInchesParsed = 1.25;
    store->setFrames({ frame });
    std::vector<ImageItem> items;
    const std::vector<QColor> colours { QColor(180, 90, 60), QColor(60, 120, 170), QColor(90, 150, 80), QColor(200, 170, 60),
        QColor(120, 80, 150), QColor(70, 70, 70) };
    for (size_t i = 0; i < colours.size(); ++i)
        items.push_back(photo(QStringLiteral("IMG_%1.jpg").arg(i + 1), colours[i], i % 2 ? QSize(400, 600) : QSize(600, 400)));
    store->setItems(items);
    const auto view = makeView();
    view->model().edit([&](BuyState &s) { s.designs.single.placement.imageID = items[1].id; });
    // The only frame becomes the studio default and is given to the single.
    EXPECT_EQ(view->model().state().designs.single.frameID, frame.id);
    view->grab(); // asks for the thumbnails
    QTRY_COMPARE(child<BuyPhotosPane>(view, "photosPane")->thumbnails()->pendingCount(), 0);
    QApplication::processEvents();
    keepGrab(view->grab(), QStringLiteral("buy-framed-single"));

    view->model().edit([&](BuyState &s) {
        s.designs.framedKind = ProductKind::collage;
        for (int i = 0; i < 4; ++i)
            s.designs.collage.setCellImage(items[size_t(i)].id, i);
    });
    EXPECT_TRUE(child<QToolButton>(child<BuyPreviewCanvas>(view, "previewCanvas"), "layoutButton")->isVisible());
    EXPECT_TRUE(child<QToolButton>(child<BuyPreviewCanvas>(view, "previewCanvas"), "cropButton")->isVisible());
    // The first photo dragged over the third cell, which is highlighted.
    auto *canvas = child<BuyPreviewCanvas>(view, "previewCanvas");
    // Uses the same layout function and canvas size as the canvas itself, so the cell centres
    // below fall on the canvas's own cells.
    const std::vector<PreviewCell> cells = previewlayout::layout(view->model().state().designs, view->studio(), canvas->size());
    const auto move = [&](const QPointF &at) {
        // A move event with the left button reported as held, sent directly so the press below
        // turns into a drag.
        QMouseEvent event(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    };
    // Pressing on the first cell and moving over the third makes the third the drag target.
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, cells[0].rect.center().toPoint());
    move(cells[2].rect.center());
    ASSERT_EQ(canvas->dragTargetCell(), 2);
    keepGrab(view->grab(), QStringLiteral("buy-collage"));
    // Moves back to the first cell before releasing.
    move(cells[0].rect.center());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, cells[0].rect.center().toPoint());
    view->model().edit([&](BuyState &s) {
        s.designs.framedKind = ProductKind::cluster;
        s.showFrameMounts = true;
    });
    // Marks the canvas as a drop target before grabbing the cluster with its mount figures shown.
    canvas->setDropTargeted(true);
    keepGrab(view->grab(), QStringLiteral("buy-cluster-numbers"));
}

} // namespace

namespace {

TEST_F(BuyViewTest, TheDesignerSheetFollowsTheEditingLayout)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    QMenu *menu = child<BuyPreviewCanvas>(view, "previewCanvas")->layoutMenu();
    // The menu is never opened, so aboutToShow is sent by hand to make it build its actions.
    emit menu->aboutToShow();
    menu->actions().at(0)->trigger(); // "Edit layout…" on the grid preset
    ASSERT_TRUE(view->model().state().editingLayout);
    const CustomLayout fromPreset = *view->model().state().editingLayout;
    EXPECT_EQ(fromPreset.name, QStringLiteral("4 grid"));
    ASSERT_TRUE(view->layoutSheet());
    // The sheet edits the very layout held in editingLayout, which has the same id.
    EXPECT_EQ(view->layoutSheet()->view()->state().layout().id, fromPreset.id);
    EXPECT_TRUE(store->customLayouts().empty()) << "nothing is saved before the designer saves";

    // Escape (or Cancel) clears the editing layout and saves nothing.
    QTest::keyClick(view->layoutSheet(), Qt::Key_Escape);
    EXPECT_FALSE(view->model().state().editingLayout);
    EXPECT_FALSE(view->layoutSheet());
    EXPECT_TRUE(store->customLayouts().empty());

    // Another layout put there opens a sheet of its own; clearing it closes the sheet.
    CustomLayout other = fromPreset;
    other.id = QUuid::createUuid();
    view->editLayout(fromPreset);
    QPointer<LayoutDesignerSheet> first = view->layoutSheet();
    // A second editLayout replaces the sheet with a new one. The old sheet is deleted later, so
    // the test waits on the QPointer until it becomes null.
    view->editLayout(other);
    ASSERT_TRUE(view->layoutSheet());
    EXPECT_NE(view->layoutSheet(), first.data());
    EXPECT_EQ(view->layoutSheet()->view()->state().layout().id, other.id);
    QTRY_VERIFY(!first);
    // Clearing editingLayout from the model alone is enough to close the sheet.
    view->model().edit([](BuyState &s) { s.editingLayout.reset(); });
    EXPECT_FALSE(view->layoutSheet());
    EXPECT_TRUE(store->customLayouts().empty());

    // Saving stores the edited copy, points the collage at it and closes the sheet.
    view->editLayout(fromPreset);
    LayoutDesignerView &designer = *view->layoutSheet()->view();
    designer.state().setName(QStringLiteral("Hallway"));
    ASSERT_TRUE(realClick(child<QPushButton>(&designer, "saveButton")));
    ASSERT_EQ(store->customLayouts().size(), 1u);
    EXPECT_EQ(store->customLayouts().front().name, QStringLiteral("Hallway"));
    // The saved layout keeps the id of the copy being edited, and the collage is pointed at that
    // id.
    EXPECT_EQ(view->model().state().designs.collage.customLayoutID, fromPreset.id);
    EXPECT_FALSE(view->model().state().editingLayout);
    EXPECT_FALSE(view->layoutSheet());
}

TEST_F(BuyViewTest, LayoutMenuDuplicatesAndDeletesTheDesignsLayout)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    QMenu *menu = child<BuyPreviewCanvas>(view, "previewCanvas")->layoutMenu();
    emit menu->aboutToShow();
    // A grid preset offers only two actions, with no delete among them.
    ASSERT_EQ(menu->actions().size(), 2); // no delete on a grid preset
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Duplicate layout"));
    // Duplicating stores the copy at once and points the collage at it. Cancelling the designer
    // afterwards clears editingLayout but leaves the stored copy.
    menu->actions().at(1)->trigger();
    ASSERT_EQ(store->customLayouts().size(), 1u);
    const CustomLayout copy = store->customLayouts().front();
    EXPECT_TRUE(copy.name.endsWith(QStringLiteral(" copy")));
    EXPECT_EQ(view->model().state().designs.collage.customLayoutID, copy.id);
    // The copy opens in the designer; cancel it.
    ASSERT_TRUE(view->layoutSheet());
    view->layoutSheet()->reject();
    EXPECT_FALSE(view->model().state().editingLayout);

    // The menu is rebuilt for the now custom layout, so the delete action can be found by its
    // object name.
    emit menu->aboutToShow();
    QAction *remove = menu->findChild<QAction *>(QStringLiteral("deleteLayout"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(), QStringLiteral("Delete “") + copy.name + QStringLiteral("”"));
    // Deleting removes the stored layout and clears the collage's reference to it.
    remove->trigger();
    EXPECT_TRUE(store->customLayouts().empty());
    EXPECT_FALSE(view->model().state().designs.collage.customLayoutID.has_value());
}

} // namespace

namespace {

// The Buy screen in the smallest main window (1000 × 680 less the 200-point
// sidebar and the menu bar): the product bar's segments and the actions card's
// buttons are whole and as wide as they need; the category names give way to
// their symbols (the names then in the tooltips), and the actions card stays
// beside the design card.
TEST_F(BuyViewTest, ProductBarAndActionsAreWholeInTheSmallestWindow)
{
    const auto view = makeView();
    // 800 × 650 is the smallest main window less its sidebar and menu bar.
    view->resize(800, 650);
    QWidget *bar = view->findChild<QWidget *>(QStringLiteral("productBar"));
    ASSERT_NE(bar, nullptr);
    BuyDesignPanel *design = child<BuyDesignPanel>(view, "designPanel");
    QWidget *actions = design->findChild<QWidget *>(QStringLiteral("actionsCard"));
    ASSERT_NE(actions, nullptr);
    // Waits until the resize has reached the design panel's row before any geometry is checked.
    QTRY_VERIFY(design->rowWidth() > 0 && design->rowWidth() < 560);
    QCoreApplication::sendPostedEvents();
    int checked = 0;
    for (QWidget *container : { bar, actions }) {
        // For each visible button in the bar and the actions card, walks up the parent chain to
        // that container. It checks that no parent cuts off the button and that the button is at
        // least as wide as its size hint.
        for (QAbstractButton *control : container->findChildren<QAbstractButton *>()) {
            if (!control->isVisibleTo(container))
                continue;
            ++checked;
            const std::string name = (control->text() + control->toolTip()).toStdString();
            for (QWidget *box = control->parentWidget(); box; box = box->parentWidget()) {
                const QRect at(control->mapTo(box, QPoint(0, 0)), control->size());
                EXPECT_TRUE(box->rect().contains(at))
                    << name << " cut by " << box->metaObject()->className() << " " << box->width() << "x" << box->height();
                if (box == container)
                    break;
            }
            EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
        }
    }
    // If the walk found fewer buttons, it would pass without checking anything.
    EXPECT_GE(checked, 9); // six categories, three actions
    auto *picker = bar->findChild<CategoryPicker *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isCompact());
    EXPECT_EQ(picker->segments()->segment(5)->toolTip(), QStringLiteral("Digital"));
    // The design card ends left of where the actions card begins, so the two sit side by side
    // rather than stacked.
    EXPECT_LT(child<QWidget>(design, "designCard")->geometry().right(), actions->geometry().left());

    // In a wide window the names come back.
    view->resize(1600, 800);
    QTRY_VERIFY(!picker->isCompact());
    EXPECT_EQ(view->categoryPicker()->segment(5)->text(), QStringLiteral("Digital"));
}

TEST_F(BuyViewTest, DesignPanelFramePickerMountControlsAndAddToCart)
{
    const auto view = makeView();
    BuyDesignPanel *panel = child<BuyDesignPanel>(view, "designPanel");
    // 1046 less 32 points of padding gives a 1014-point row, where the design card takes 740
    // points.
    panel->resize(1046, panel->height()); // a row of 1014 points inside the padding
    EXPECT_EQ(panel->rowWidth(), 1014);
    EXPECT_EQ(child<QWidget>(panel, "designCard")->width(), 740);
    // Type, Frame, Mount and the mount's colour side by side in a wide card,
    // one under the other in a narrow one.
    auto *pickers = panel->findChild<QWidget *>(QStringLiteral("framePickers"));
    ASSERT_TRUE(pickers);
    const auto sections = pickers->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(sections.size(), 4);
    // The layout is sized with heightForWidth: at 1400 all four sections share a row, and at 250
    // each one starts below the one before.
    pickers->resize(1400, pickers->heightForWidth(1400));
    for (QWidget *section : sections)
        EXPECT_EQ(section->y(), sections[0]->y());
    pickers->resize(250, pickers->heightForWidth(250));
    for (size_t i = 1; i < sections.size(); ++i)
        EXPECT_GT(sections[i]->y(), sections[i - 1]->geometry().bottom());
    // No frames: only the text under "Frame"; the mount picker still works.
    EXPECT_TRUE(child<QLabel>(panel, "noFramesLabel")->isVisible());
    EXPECT_FALSE(child<QComboBox>(panel, "framePicker")->isVisible());
    EXPECT_FALSE(child<QPushButton>(panel, "addToCart")->isEnabled());

    AppSettings settings = store->settings();
    settings.units = LengthUnit::centimetres;
    store->setSettings(settings);
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.widthInchesParsed = 1.5;
    FrameStyle ash;
    ash.name = QStringLiteral("Ash");
    ash.widthInchesParsed = 1.5;
    ash.widthInchesOverride = 2;
    store->setFrames({ oak, ash });
    QComboBox *frames = child<QComboBox>(panel, "framePicker");
    ASSERT_TRUE(frames->isVisible());
    ASSERT_EQ(frames->count(), 3);
    EXPECT_EQ(frames->itemText(0), QStringLiteral("No frame"));
    // The width is shown in centimetres. Oak is 1.5 × 2.54 = 3.81, shown as 3.8 cm. Ash's override
    // of 2 wins over its parsed 1.5, giving 5.08, shown as 5.1 cm.
    EXPECT_EQ(frames->itemText(1), QStringLiteral("Oak  ·  3.8 cm"));
    EXPECT_EQ(frames->itemText(2), QStringLiteral("Ash  ·  5.1 cm"));
    // The studio default is the first frame, Oak. Index 0 is "No frame".
    EXPECT_EQ(frames->currentIndex(), 1); // the studio default

    // A frame id that no listed frame has leaves the picker with no current item.
    view->model().edit([](BuyState &s) { s.designs.single.frameID = QUuid::createUuid(); }); // a removed frame
    EXPECT_EQ(frames->currentIndex(), -1);
    frames->activated(2);
    EXPECT_EQ(view->model().state().designs.single.frameID, ash.id);

    // Mount: "No mount" hides the colour; "Single" gives 2 inches back.
    ASSERT_TRUE(realClick(child<SegmentedPicker>(panel, "mountPicker")->segment(0)));
    EXPECT_EQ(view->model().state().designs.single.mountInches, 0);
    EXPECT_FALSE(child<QComboBox>(panel, "colourPicker")->isVisible());
    EXPECT_FALSE(child<QLabel>(panel, "mountSwatch")->isVisible());
    ASSERT_TRUE(realClick(child<SegmentedPicker>(panel, "mountPicker")->segment(1)));
    EXPECT_EQ(view->model().state().designs.single.mountInches, 2);
    EXPECT_TRUE(child<QComboBox>(panel, "colourPicker")->isVisible());
    EXPECT_TRUE(child<QLabel>(panel, "mountSwatch")->isVisible());
    // A mount colour id that no colour has hides the swatch and leaves the colour picker with no
    // current item.
    view->model().edit([](BuyState &s) { s.designs.single.mountColourID = QUuid::createUuid(); });
    EXPECT_FALSE(child<QLabel>(panel, "mountSwatch")->isVisible());
    EXPECT_EQ(child<QComboBox>(panel, "colourPicker")->currentIndex(), -1);
    ASSERT_TRUE(realClick(child<SegmentedPicker>(panel, "mountPicker")->segment(2)));
    EXPECT_TRUE(view->model().state().designs.single.doubleMount);

    // The type picker switches the design the pickers edit.
    ASSERT_TRUE(realClick(child<SegmentedPicker>(panel, "typePicker")->segment(1)));
    EXPECT_EQ(view->model().state().designs.framedKind, ProductKind::collage);
    // The collage gets the same default frame, Oak, at index 1.
    EXPECT_EQ(frames->currentIndex(), 1); // the collage's own default frame

    const ImageItem a = photo(QStringLiteral("a.jpg"), Qt::darkCyan);
    store->setItems({ a });
    EXPECT_FALSE(child<QPushButton>(panel, "addToCart")->isEnabled());
    // A photo in any cell, here cell 3, enables Add to Cart.
    view->model().edit([&](BuyState &s) { s.designs.collage.setCellImage(a.id, 3); });
    ASSERT_TRUE(child<QPushButton>(panel, "addToCart")->isEnabled());
    ASSERT_TRUE(realClick(child<QPushButton>(panel, "addToCart")));
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(store->cart().front().title, QStringLiteral("Collage · 4 grid · Oak frame"));
    EXPECT_EQ(cartOpened, 1);
    EXPECT_EQ(view->findChild<QPushButton *>(QStringLiteral("viewCart"))->text(), QStringLiteral("View Cart (1)"));
}

TEST_F(BuyViewTest, DesignPanelSizeSectionOfPrintsAndCanvases)
{
    TagDef print;
    print.name = QStringLiteral("PRINT");
    AppSettings settings = store->settings();
    settings.tags = { print };
    // The category's display name is trimmed before it is shown.
    settings.productCategoryNames[QStringLiteral("Print")] = QStringLiteral("  Prints  ");
    store->setSettings(settings);
    ImageItem tall = photo(QStringLiteral("IMG_10.jpg"), Qt::darkRed, { 400, 600 });
    ImageItem wide = photo(QStringLiteral("IMG_2.jpg"), Qt::darkBlue, { 600, 400 });
    ImageItem untagged = photo(QStringLiteral("IMG_3.jpg"), Qt::darkGreen, { 600, 400 });
    tall.tagIDs = { print.id };
    wide.tagIDs = { print.id };
    store->setItems({ tall, wide, untagged });

    const auto view = makeView();
    BuyDesignPanel *panel = child<BuyDesignPanel>(view, "designPanel");
    SegmentedPicker *categories = view->categoryPicker();
    ASSERT_EQ(categories->count(), 6);
    EXPECT_EQ(categories->segment(1)->text(), QStringLiteral("Prints"));
    ASSERT_TRUE(realClick(categories->segment(1)));
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::print);
    // Prints have no frame, so the frame picker is hidden.
    EXPECT_FALSE(child<QComboBox>(panel, "framePicker")->isVisible());

    QComboBox *sizes = child<QComboBox>(panel, "sizePicker");
    ASSERT_TRUE(sizes->isVisible());
    ASSERT_EQ(sizes->count(), 4);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("10.0 × 8.0 in"));
    EXPECT_EQ(sizes->itemText(3), QStringLiteral("Custom"));
    EXPECT_EQ(sizes->currentIndex(), 0);
    // Flipping gives 8 × 10, which matches no preset, so the picker shows Custom.
    ASSERT_TRUE(realClick(child<QToolButton>(panel, "flipButton")));
    EXPECT_EQ(sizes->currentText(), QStringLiteral("Custom"));
    // Choosing Custom keeps the current size. The preset at index 2 sets 8 × 6.
    sizes->activated(3);
    EXPECT_EQ(view->model().state().designs.printDesign.widthInches, 8);
    sizes->activated(2);
    EXPECT_EQ(view->model().state().designs.printDesign.widthInches, 8);
    EXPECT_EQ(view->model().state().designs.printDesign.heightInches, 6);
    EXPECT_EQ(child<QLabel>(panel, "overallSizeLabel")->text(), QStringLiteral("8.0 × 6.0 in"));

    // The slider's ends give 60 inches and 4 inches.
    child<QSlider>(panel, "widthSlider")->setValue(1000);
    EXPECT_EQ(view->model().state().designs.printDesign.widthInches, 60);
    EXPECT_EQ(child<QLabel>(panel, "widthLabel")->text(), QStringLiteral("W  60.0 in"));
    child<QSlider>(panel, "widthSlider")->setValue(0);
    EXPECT_EQ(view->model().state().designs.printDesign.widthInches, 4);

    ASSERT_TRUE(child<QPushButton>(panel, "addAllButton")->isVisible());
    EXPECT_EQ(child<QPushButton>(panel, "addAllButton")->text(), QStringLiteral("Add all “Print”-tagged (2) at this size"));
    // One line is added for each tagged photo, in the listed order (IMG_2 before IMG_10). The
    // untagged photo is left out, and the cart opens once.
    ASSERT_TRUE(realClick(child<QPushButton>(panel, "addAllButton")));
    ASSERT_EQ(store->cart().size(), 2u);
    EXPECT_EQ(store->cart()[0].detail, QStringLiteral("Image: IMG_2.jpg"));
    EXPECT_EQ(store->cart()[1].detail, QStringLiteral("Image: IMG_10.jpg"));
    EXPECT_EQ(cartOpened, 1);

    // Switching to canvas hides the tag button and changes the presets. Add to Cart waits until a
    // photo is placed.
    ASSERT_TRUE(realClick(categories->segment(2))); // canvas never offers it
    EXPECT_FALSE(child<QPushButton>(panel, "addAllButton")->isVisible());
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("20.0 × 20.0 in"));
    EXPECT_FALSE(child<QPushButton>(panel, "addToCart")->isEnabled());
    view->model().edit([&](BuyState &s) { s.designs.canvasDesign.placement.imageID = untagged.id; });
    EXPECT_TRUE(child<QPushButton>(panel, "addToCart")->isEnabled());
    QApplication::processEvents(); // lays out the panel's shown and hidden sections
    keepGrab(view->grab(), QStringLiteral("buy-canvas-panel"));
}

} // namespace
