// The design rows on the Buy screen over a real store: the controls each kind
// shows, picking a layout, the sliders and their lock, the "Custom" menu with
// the designer, and the cluster's popover of own mounts per frame.
#include "buy/BuyDesignControls.h"

#include "TestStudio.h"

#include "app/GrabSupport.h"
#include "buy/BuyModel.h"
#include "buy/BuyView.h"
#include "buy/LengthSliderGroup.h"
#include "layout/LayoutDesignerSheet.h"
#include "layout/LayoutDesignerState.h"
#include "layout/LayoutDesignerView.h"
#include "layout/LayoutPresets.h"
#include "platform/TextStyle.h"
#include "store/ImageCache.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <set>

#include <gtest/gtest.h>

namespace {

using designcontrols::Control;

// Each test builds views over a real store, a shared image cache and one BuyModel that outlives
// the views.
class BuyDesignControlsTest : public ::testing::Test
{
protected:
    std::unique_ptr<BuyView> makeView()
    {
        // The last argument receives callbacks and drops them, so nothing handed to it ever runs.
        auto view = std::make_unique<BuyView>(buyModel, *store, fixture.prefs, cache, [](std::function<void()>) {});
        // Resized and shown so the layouts give the widths the tests check.
        view->resize(1200, 760);
        view->show();
        return view;
    }

    // Slider groups are named "control" followed by the Control value as a number, so a rebuilt
    // row is found again by the same lookup.
    static LengthSliderGroup *group(BuyView &view, Control control)
    {
        return child<BuyDesignControls>(&view, "designControls")
            ->findChild<LengthSliderGroup *>(QStringLiteral("control%1").arg(int(control)));
    }

    static QDialog *openDialog()
    {
        // Returns the first visible top-level dialog, or nullptr when none is open.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // The layout is saved to the store before any view is made, so it is already listed in the
    // layout menus.
    CustomLayout storedLayout(ProductKind kind, const QString &name, int cells, bool locked)
    {
        CustomLayout layout = testCustomLayout(kind, name, cells, 3);
        layout.lockSize = locked;
        store->saveCustomLayout(layout);
        return layout;
    }

    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();
    ImageCache cache;
    BuyModel buyModel; // the window's, kept across the screens a test makes
};

TEST_F(BuyDesignControlsTest, EachKindShowsItsRowAndPickingALayoutAppliesIt)
{
    const CustomLayout locked = storedLayout(ProductKind::collage, "Stairs", 2, true);
    const auto view = makeView();
    BuyDesignControls *controls = child<BuyDesignControls>(view, "designControls");
    // The single kind has a Shape row with an image size slider and no layout menu.
    EXPECT_EQ(child<QLabel>(controls, "heading")->text(), "Shape");
    EXPECT_TRUE(group(*view, Control::imageSize));
    EXPECT_FALSE(controls->findChild<QComboBox *>(QStringLiteral("layoutMenu")));

    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    EXPECT_EQ(child<QLabel>(controls, "heading")->text(), "Layout");
    auto *menu = controls->findChild<QComboBox *>(QStringLiteral("layoutMenu"));
    ASSERT_TRUE(menu);
    // The collage starts on the "4 grid" preset with a cell size slider.
    EXPECT_EQ(menu->currentText(), "4 grid");
    EXPECT_TRUE(group(*view, Control::cellSize));
    const int stairs = menu->findText("Stairs");
    // Greater than zero because the presets come before the custom layouts in the menu.
    ASSERT_GT(stairs, 0);
    // Emitting activated mimics a user's pick, which setCurrentIndex alone would not.
    emit menu->activated(stairs);
    EXPECT_EQ(view->model().state().designs.collage.customLayoutID, locked.id);
    // Picking the layout stores its id and takes its mount width of 3 into the design.
    EXPECT_EQ(view->model().state().designs.collage.mountInches, 3);
    // The row now shows the locked "Overall" and no cell controls.
    EXPECT_FALSE(group(*view, Control::cellSize));
    LengthSliderGroup *overall = group(*view, Control::overall);
    ASSERT_TRUE(overall);
    // The locked layout's Overall slider is disabled, and its slider keeps a width of 150.
    EXPECT_FALSE(overall->isEnabled());
    EXPECT_EQ(child<QSlider>(overall, "slider")->width(), 150);
}

TEST_F(BuyDesignControlsTest, SlidersWriteTheDesignAndTheCaptionFollows)
{
    const auto view = makeView();
    LengthSliderGroup *mount = group(*view, Control::mount);
    ASSERT_TRUE(mount);
    EXPECT_EQ(mount->caption()->text(), "Mount  2.0 in");
    // The mount steps by 0.25 inches, so two steps take 2.0 to 2.5.
    child<QSlider>(mount, "slider")->setValue(child<QSlider>(mount, "slider")->value() + 2); // two steps of 0.25
    EXPECT_EQ(view->model().state().designs.single.mountInches, 2.5);
    EXPECT_EQ(mount->caption()->text(), "Mount  2.5 in");
    // The group object itself survives the edit, so a drag in progress is not cut off by a rebuilt
    // row.
    EXPECT_EQ(group(*view, Control::mount), mount); // the same slider keeps the drag
}

TEST_F(BuyDesignControlsTest, AClickOnTheTrackMovesOneStepTowardsIt)
{
    const auto view = makeView();
    LengthSliderGroup *size = group(*view, Control::imageSize);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->caption()->text(), "Image size  16.0 in");
    auto *slider = child<QSlider>(size, "slider");
    // A click near the left end moves one step down (16 to 15), not to the clicked position.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
    EXPECT_EQ(view->model().state().designs.single.imageInches, 15);
    // A click near the right end moves one step up again, back to 16.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 2, slider->height() / 2));
    EXPECT_EQ(view->model().state().designs.single.imageInches, 16);
}

TEST_F(BuyDesignControlsTest, FrameMountsPopoverEditsAndResetsOwnWidths)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::cluster; });
    auto *button
        = child<BuyDesignControls>(view, "designControls")->findChild<QToolButton *>(QStringLiteral("frameMountsButton"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(realClick(button));
    // The button's click is recorded in the model as showFrameMounts.
    EXPECT_TRUE(view->model().state().showFrameMounts);
    QFrame *popover = child<BuyDesignControls>(view, "designControls")->frameMountsPopover();
    ASSERT_TRUE(popover);
    // Rows are named by frame index. Rows 1 and 2 exist but not 3, so three frames are listed.
    QWidget *second = popover->findChild<QWidget *>(QStringLiteral("frameMountRow1"));
    ASSERT_TRUE(second);
    const QLabel *title = popover->findChildren<QLabel *>().front();
    EXPECT_EQ(title->text(), "Mount per frame");
    EXPECT_EQ(title->font(), textstyle::font(textstyle::Style::headline));
    const QFontMetrics digits(second->findChild<QLabel *>(QStringLiteral("frameMountWidth"))->font());
    // Digits of equal width keep the mount widths lined up in a column.
    EXPECT_EQ(digits.horizontalAdvance(QStringLiteral("1")), digits.horizontalAdvance(QStringLiteral("8")))
        << "the widths line up";
    EXPECT_TRUE(second->findChild<QLabel *>(QStringLiteral("frameNumber"))->font().bold());
    EXPECT_TRUE(popover->findChild<QWidget *>(QStringLiteral("frameMountRow2")));
    EXPECT_FALSE(popover->findChild<QWidget *>(QStringLiteral("frameMountRow3")));
    auto *reset = second->findChild<QToolButton *>(QStringLiteral("resetFrameMount"));
    auto *slider = second->findChild<QSlider *>();
    // Reset is enabled only while the frame has its own width.
    EXPECT_FALSE(reset->isEnabled());
    // Slider value 2 is two steps of 0.25, i.e. 0.5 inches for frame 1 alone.
    slider->setValue(2); // 0.5 inches
    EXPECT_EQ(view->model().state().designs.cluster.cellMountInches(1), 0.5);
    EXPECT_TRUE(reset->isEnabled());
    keepGrab(popover->grab(), QStringLiteral("buy-cluster-frame-mounts"));
    ASSERT_TRUE(realClick(reset));
    // Resetting the only own width leaves no cellMounts at all.
    EXPECT_FALSE(view->model().state().designs.cluster.cellMounts);
    EXPECT_FALSE(reset->isEnabled());
    popover->close();
    // Runs the popover's pending deletion, after which it is gone and showFrameMounts is cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->model().state().showFrameMounts);
    EXPECT_FALSE(child<BuyDesignControls>(view, "designControls")->frameMountsPopover()) << "closing deleted it";

    // The same button opens a fresh popover.
    ASSERT_TRUE(realClick(button));
    EXPECT_TRUE(view->model().state().showFrameMounts);
    ASSERT_TRUE(child<BuyDesignControls>(view, "designControls")->frameMountsPopover());
    EXPECT_TRUE(child<BuyDesignControls>(view, "designControls")->frameMountsPopover()->isVisible());
}

TEST_F(BuyDesignControlsTest, CustomMenuOpensTheDesignerAndSavingUsesTheLayout)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.category = ProductCategory::artPanel; });
    auto *button = child<BuyDesignControls>(view, "designControls")->findChild<QToolButton *>(QStringLiteral("customLayoutMenu"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), "Create, edit, duplicate or delete a custom layout");
    // The menu is filled when it is about to show, so the signal must be emitted before reading
    // its actions.
    emit button->menu()->aboutToShow();
    ASSERT_EQ(button->menu()->actions().size(), 1);
    // With no custom layouts stored, the only entry is the one creating a new layout.
    EXPECT_EQ(button->menu()->actions().front()->text(), "New custom wall art…");
    button->menu()->actions().front()->trigger();
    auto *sheet = view->window()->findChild<LayoutDesignerSheet *>();
    ASSERT_TRUE(sheet);
    LayoutDesignerView &designer = *sheet->view();
    EXPECT_EQ(designer.state().layout().kind, ProductKind::artPanel);
    // A new art panel layout starts from a starter with aspectW 3 and two cells.
    EXPECT_EQ(designer.state().layout().aspectW, 3);
    EXPECT_EQ(designer.state().layout().cells.size(), 2u);
    designer.state().setName(QStringLiteral("Hall"));
    ASSERT_TRUE(realClick(child<QPushButton>(&designer, "saveButton")));
    ASSERT_EQ(store->customLayouts().size(), 1u);
    const CustomLayout saved = store->customLayouts().front();
    EXPECT_EQ(saved.kind, ProductKind::artPanel);
    // Saving in the designer selects the saved layout in the art panel design.
    EXPECT_EQ(view->model().state().designs.artPanel.customLayoutID, saved.id);

    // Duplicate, then delete at once.
    child<BuyDesignControls>(view, "designControls")
        ->runCustomCommand(ProductKind::artPanel, designcontrols::CustomCommand::duplicate);
    ASSERT_EQ(store->customLayouts().size(), 2u);
    // The duplicate is appended with " copy" after the name and becomes the selected layout.
    EXPECT_EQ(store->customLayouts().back().name, saved.name + " copy");
    // Any dialog the duplicate opens is rejected, so the test goes on without it.
    if (QDialog *copyDialog = openDialog())
        copyDialog->reject();
    EXPECT_EQ(view->model().state().designs.artPanel.customLayoutID, store->customLayouts().back().id);
    child<BuyDesignControls>(view, "designControls")
        ->runCustomCommand(ProductKind::artPanel, designcontrols::CustomCommand::remove);
    EXPECT_EQ(store->customLayouts().size(), 1u);
    // Removing the selected layout also clears the design's reference to it.
    EXPECT_FALSE(view->model().state().designs.artPanel.customLayoutID);
}

TEST_F(BuyDesignControlsTest, MenusFollowTheDesignAndAPickThatRebuildsTheRowIsSafe)
{
    const auto view = makeView();
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::collage; });
    auto layoutMenu
        = [&] { return child<BuyDesignControls>(view, "designControls")->findChild<QComboBox *>(QStringLiteral("layoutMenu")); };
    auto aspectMenu
        = [&] { return child<BuyDesignControls>(view, "designControls")->findChild<QComboBox *>(QStringLiteral("aspectMenu")); };
    ASSERT_TRUE(layoutMenu() && aspectMenu());
    QComboBox *before = layoutMenu();

    // A design put back from elsewhere (the comparison) with the same controls.
    view->model().edit([](BuyState &s) {
        s.designs.collage.layoutID = QStringLiteral("1x3");
        s.designs.collage.cellAspect = FrameAspect::landscape32;
    });
    // Changing only values keeps the same combo boxes and updates their current entries.
    EXPECT_EQ(layoutMenu(), before) << "the same controls are kept";
    EXPECT_EQ(layoutMenu()->currentData().toString(), QStringLiteral("1x3"));
    EXPECT_EQ(aspectMenu()->currentData().toInt(), int(FrameAspect::landscape32));

    // Picking the custom layout with the keyboard swaps the row's controls
    // while the menu is still announcing the pick.
    CustomLayout layout = layoutpresets::starterLayout(ProductKind::collage);
    layout.name = QStringLiteral("Hall");
    store->saveCustomLayout(layout);
    QComboBox *menu = layoutMenu();
    menu->setFocus();
    // Down from the second-to-last entry picks the last one, the layout just saved.
    menu->setCurrentIndex(menu->count() - 2);
    QTest::keyClick(menu, Qt::Key_Down);
    // The pick replaces the row, including the menu whose signal is still running. The new layout
    // must be selected and a new row built without the old menu getting in the way.
    EXPECT_EQ(view->model().state().designs.collage.customLayoutID, layout.id);
    EXPECT_NE(layoutMenu(), menu) << "a row of the custom layout's controls";
    EXPECT_FALSE(aspectMenu()) << "no Cells menu with a custom layout";

    // The cluster's per-frame button sits beside "Mount (all)".
    view->model().edit([](BuyState &s) { s.designs.framedKind = ProductKind::cluster; });
    auto *button
        = child<BuyDesignControls>(view, "designControls")->findChild<QToolButton *>(QStringLiteral("frameMountsButton"));
    ASSERT_TRUE(button);
    // The per-frame button shares the mountGroup container with the "Mount (all)" slider group.
    EXPECT_EQ(button->parentWidget()->objectName(), QStringLiteral("mountGroup"));
    EXPECT_TRUE(button->parentWidget()->findChild<LengthSliderGroup *>());
}

TEST_F(BuyDesignControlsTest, RowOfEachKind)
{
    const auto view = makeView();
    // Each edit applies on top of the state left by the one before. Only wall art changes the
    // category, so it comes last.
    const std::pair<const char *, std::function<void(BuyState &)>> kinds[] = {
        { "single", [](BuyState &) {} },
        { "collage", [](BuyState &s) { s.designs.framedKind = ProductKind::collage; } },
        { "cluster", [](BuyState &s) { s.designs.framedKind = ProductKind::cluster; } },
        { "wall-art", [](BuyState &s) { s.designs.category = ProductCategory::artPanel; } },
    };
    for (const auto &[name, setUp] : kinds) {
        view->model().edit(setUp);
        QWidget *controls = child<BuyDesignControls>(view, "designControls");
        QWidget *row = controls->findChild<QWidget *>(QStringLiteral("designRow"));
        ASSERT_TRUE(row);
        // A width above 300 shows the row's hint covers all its controls rather than a squeezed
        // size.
        EXPECT_GT(row->sizeHint().width(), 300) << name; // the whole row, not squeezed
        keepGrab(controls->grab(), QStringLiteral("buy-controls-") + name);
    }

    // In a narrow card the cluster's controls keep their sizes and wrap.
    view->model().edit([](BuyState &s) {
        s.designs.category = ProductCategory::framed;
        s.designs.framedKind = ProductKind::cluster;
    });
    QWidget *row = child<BuyDesignControls>(view, "designControls")->findChild<QWidget *>(QStringLiteral("designRow"));
    // The height at the preferred width is one line; at 320 wide the row must be taller.
    const int oneLine = row->heightForWidth(row->sizeHint().width());
    row->resize(320, row->heightForWidth(320));
    EXPECT_GT(row->height(), oneLine);
    std::set<int> lines;
    // Every direct child keeps its size hint and ends within 320. More than two distinct tops mean
    // the controls wrapped onto at least three lines.
    for (QWidget *control : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        EXPECT_EQ(control->size(), control->sizeHint()) << control->objectName().toStdString();
        EXPECT_LE(control->geometry().right(), 320) << control->objectName().toStdString();
        lines.insert(control->y());
    }
    EXPECT_GT(lines.size(), 2u);
}

} // namespace
