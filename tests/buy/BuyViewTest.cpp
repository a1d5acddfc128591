// The Buy screen's shell over a real store: the photos pane's width and its
// divider, the studio settings it follows while open, and the photos pane.
#include "BuyPhotoFilters.h"
#include "BuyPhotosPane.h"
#include "BuyPreviewCanvas.h"
#include "BuyView.h"
#include "GrabSupport.h"
#include "ImageCache.h"
#include "PhotosDivider.h"
#include "PreviewLayout.h"
#include "QtTryAsserts.h"
#include "StoreFixture.h"
#include "ThumbnailLoader.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class BuyViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<BuyView> makeView()
    {
        auto view = std::make_unique<BuyView>(*store, fixture.prefs, cache, [this] { ++cartOpened; });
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
        painter.fillRect(QRect(QPoint(0, 0), size / 2), colour.darker(160));
        painter.end();
        image.save(item.displayPath, "JPG");
        image.save(item.thumbnailPath, "JPG");
        item.pixelWidth = size.width();
        item.pixelHeight = size.height();
        return item;
    }

    static void mouse(QWidget *widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    ImageCache cache;
    int cartOpened = 0;
};

TEST_F(BuyViewTest, PaneWidthIsClampedOnOpenAndStoredOnlyWhenTheDragEnds)
{
    for (const auto &[stored, shown] : std::vector<std::pair<double, int>> { { 100, 200 }, { 1000, 460 }, { 300, 300 } }) {
        fixture.prefs.setValue(BuyView::photosWidthKey, stored);
        const auto view = makeView();
        EXPECT_EQ(view->photosPane()->width(), shown) << stored;
    }
    fixture.prefs.remove(BuyView::photosWidthKey);
    const auto view = makeView();
    EXPECT_EQ(view->photosPane()->width(), 260);
    PhotosDivider *divider = view->divider();
    mouse(divider, QEvent::MouseButtonPress, { 4, 100 });
    mouse(divider, QEvent::MouseMove, { 504, 100 });
    EXPECT_EQ(view->model().state().photosWidth, 460);
    mouse(divider, QEvent::MouseMove, { -36, 100 });
    EXPECT_EQ(view->model().state().photosWidth, 220);
    EXPECT_FALSE(fixture.prefs.contains(BuyView::photosWidthKey));
    mouse(divider, QEvent::MouseButtonRelease, { -36, 100 });
    EXPECT_EQ(fixture.prefs.value(BuyView::photosWidthKey).toDouble(), 220);
    EXPECT_EQ(view->photosPane()->width(), 220);
}

TEST_F(BuyViewTest, FollowsTheEnabledCategoriesAndTheStudioDefaults)
{
    AppSettings settings = store->settings();
    settings.enabledProductCategories = { QStringLiteral("Canvas"), QStringLiteral("Print") };
    settings.defaultDoubleMount = true;
    store->setSettings(settings);
    const auto view = makeView();
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::print);
    EXPECT_EQ(view->categoryPicker()->count(), 2);
    EXPECT_TRUE(view->model().state().designs.single.doubleMount);
    EXPECT_EQ(view->model().state().album.boxColourID, settings.albumColours.front().id);

    settings.enabledProductCategories = { QStringLiteral("Canvas") };
    settings.defaultDoubleMount = false; // not applied again while the screen is open
    store->setSettings(settings);
    EXPECT_EQ(view->model().state().designs.category, ProductCategory::canvas);
    EXPECT_TRUE(view->model().state().designs.single.doubleMount);

    FrameStyle frame;
    frame.widthInchesParsed = 1;
    store->setFrames({ frame });
    EXPECT_EQ(view->model().state().designs.single.frameID, frame.id);
}

TEST_F(BuyViewTest, PhotosPaneListsFiltersAndPlacesPhotos)
{
    auto view = makeView();
    EXPECT_EQ(view->photosPane()->emptyTitle(), QStringLiteral("No images"));

    ImageItem b = photo(QStringLiteral("IMG_10.jpg"), Qt::darkCyan);
    ImageItem a = photo(QStringLiteral("img_2.jpg"), Qt::darkRed);
    a.decision = Decision::maybe;
    store->setItems({ b, a });
    BuyPhotosModel *photos = view->photosPane()->photos();
    ASSERT_EQ(photos->rowCount(), 2);
    EXPECT_EQ(photos->photo(photos->index(0))->filename, QStringLiteral("img_2.jpg"));
    EXPECT_EQ(photos->index(0).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Drag onto a cell · click to place · right-click for bucket/tags"));
    std::unique_ptr<QMimeData> mime(photos->mimeData({ photos->index(1) }));
    EXPECT_EQ(mime->text(), b.id.toString(QUuid::WithoutBraces).toUpper());

    view->photosPane()->filters()->chip(Decision::no)->click();
    EXPECT_EQ(view->photosPane()->emptyTitle(), QStringLiteral("Nothing here"));
    view->photosPane()->filters()->chip(Decision::maybe)->click();
    ASSERT_EQ(photos->rowCount(), 1);
    view->photosPane()->filters()->chip(std::nullopt)->click();
    ASSERT_EQ(photos->rowCount(), 2);

    BuyPhotosGrid *grid = view->photosPane()->grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(photos->index(1)).center());
    EXPECT_EQ(view->model().state().designs.single.placement.imageID, b.id);
    EXPECT_TRUE(photos->index(1).data(BuyPhotosModel::highlightRole).toBool()); // outlined

    // The cart button opens the window's cart.
    view->findChild<QPushButton *>(QStringLiteral("viewCart"))->click();
    EXPECT_EQ(cartOpened, 1);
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
    EXPECT_EQ(view->model().state().designs.single.frameID, frame.id);
    view->grab(); // asks for the thumbnails
    QTRY_COMPARE(view->photosPane()->thumbnails()->pendingCount(), 0);
    keepGrab(view->grab(), QStringLiteral("buy-framed-single"));

    view->model().edit([&](BuyState &s) {
        s.designs.framedKind = ProductKind::collage;
        for (int i = 0; i < 4; ++i)
            s.designs.collage.setCellImage(items[size_t(i)].id, i);
        s.dragTargetCell = 2;
    });
    EXPECT_TRUE(view->preview()->layoutButton()->isVisible());
    EXPECT_TRUE(view->preview()->cropButton()->isVisible());
    keepGrab(view->grab(), QStringLiteral("buy-collage"));
    view->model().edit([&](BuyState &s) {
        s.dragTargetCell.reset();
        s.designs.framedKind = ProductKind::cluster;
        s.showFrameMounts = true;
        s.previewDropTargeted = true;
    });
    keepGrab(view->grab(), QStringLiteral("buy-cluster-numbers"));
}

} // namespace

namespace {

TEST_F(BuyViewTest, LayoutMenuDuplicatesAndDeletesTheDesignsLayout)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    QMenu *menu = view->preview()->layoutMenu();
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2); // no delete on a grid preset
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Duplicate layout"));
    menu->actions().at(1)->trigger();
    ASSERT_EQ(store->customLayouts().size(), 1u);
    const CustomLayout copy = store->customLayouts().front();
    EXPECT_TRUE(copy.name.endsWith(QStringLiteral(" copy")));
    EXPECT_EQ(view->model().state().designs.collage.customLayoutID, copy.id);
    // The copy opens in the designer; cancel it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    }

    emit menu->aboutToShow();
    QAction *remove = menu->findChild<QAction *>(QStringLiteral("deleteLayout"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(), QStringLiteral("Delete “") + copy.name + QStringLiteral("”"));
    remove->trigger();
    EXPECT_TRUE(store->customLayouts().empty());
    EXPECT_FALSE(view->model().state().designs.collage.customLayoutID.has_value());
}

} // namespace
