/*
 * Exercises the designer view, side panel, canvas, exact-size popover, sheet and menu entry
 * through synthetic mouse and key events. The fixture forces a US English default locale so the
 * number fields use a decimal point. It also gives each test a store whose unit setting a test can
 * change. Mouse events go to the canvas at coordinates computed from its own geometry. Outcomes
 * are checked on the state the view wraps, on the signals it emits and on the store it hands
 * results to.
 */
#include "layout/LayoutDesignerView.h"

#include "LayoutTestCells.h"

#include "app/GrabSupport.h"
#include "layout/DesignerNumberField.h"
#include "layout/ExactSizePopover.h"
#include "layout/LayoutCanvas.h"
#include "layout/LayoutDesignerEntry.h"
#include "layout/LayoutDesignerSheet.h"
#include "layout/LayoutDesignerState.h"
#include "layout/LayoutSidePanel.h"
#include "store/StoreFixture.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class DesignerViewTest : public testing::Test
{
protected:
    // The fields show numbers in the user's locale; these tests expect a decimal point.
    DesignerViewTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A fresh store per test; setUnits rewrites its settings so the fields show millimetres or
    // centimetres.
    StoreFixture fixture;
    std::unique_ptr<ContentStore> store = fixture.makeStore();

    void setUnits(LengthUnit unit)
    {
        AppSettings settings = store->settings();
        settings.units = unit;
        store->setSettings(settings);
    }

    // A mouse event delivered to the widget at a point in its coordinates.
    static void mouse(QWidget *widget, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The button is always Left; buttons carries the held state, so a release passes NoButton.
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    // Presses at from, moves in steps by (dx, dy) and releases.
    static void drag(QWidget *widget, const QPointF &from, double dx, double dy)
    {
        mouse(widget, QEvent::MouseButtonPress, from);
        // Four moves of a quarter of the offset each, then the release at the full offset.
        for (int i = 1; i <= 4; ++i)
            mouse(widget, QEvent::MouseMove, from + QPointF(dx * i / 4, dy * i / 4));
        mouse(widget, QEvent::MouseButtonRelease, from + QPointF(dx, dy), Qt::NoButton);
    }

    static QPointF boxCentre(const LayoutDesignerView &view, int index)
    {
        const LayoutCell &cell = view.state().layout().cells[size_t(index)];
        // Centre of the box's drawn frame in canvas coordinates, from the canvas's current
        // geometry.
        return child<LayoutCanvas>(&view, "canvas")->geometry().boxFrame(cell).center();
    }

    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // Selecting all makes the typed text replace the field, and Return commits it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

} // namespace

TEST_F(DesignerViewTest, DraggingABoxMovesItAndSaveHandsItBack)
{
    // Snap is off, so the drop lands exactly where dragged and is not pulled to the other box.
    fixture.prefs.setValue(LayoutDesignerState::snapKey, false);
    CustomLayout layout = testLayout(3, 2, { testCell(0.1, 0.1, 0.2, 0.3), testCell(0.6, 0.5, 0.2, 0.3) });
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy saved(&view, &LayoutDesignerView::saveRequested);

    const CanvasGeometry g = child<LayoutCanvas>(&view, "canvas")->geometry();
    // Moving by 0.1 of the displayed width and 0.05 of its height shifts the fractions from 0.1,
    // 0.1 to 0.2, 0.15.
    drag(child<LayoutCanvas>(&view, "canvas"), boxCentre(view, 0), 0.1 * g.dispW, 0.05 * g.dispH);
    EXPECT_EQ(view.state().selected(), layout.cells[0].id);
    // The release has ended the move.
    EXPECT_FALSE(view.state().isMoving(layout.cells[0].id));

    ASSERT_TRUE(realClick(child<QPushButton>(&view, "saveButton")));
    ASSERT_EQ(saved.count(), 1);
    // The saved layout arrives as the signal's first argument.
    const auto result = saved.takeFirst().at(0).value<CustomLayout>();
    EXPECT_NEAR(result.cells[0].x, 0.2, 1e-9);
    EXPECT_NEAR(result.cells[0].y, 0.15, 1e-9);
    // The untouched box keeps its position exactly.
    EXPECT_EQ(result.cells[1].x, layout.cells[1].x);
    EXPECT_EQ(result.cells[1].y, layout.cells[1].y);
    EXPECT_NEAR(result.cells[1].h, layout.cells[1].h, 1e-12);
    EXPECT_EQ(result.name, QStringLiteral("Test"));
}

TEST_F(DesignerViewTest, ShortMovesAreClicksAndHandlesResize)
{
    CustomLayout layout = testLayout(1, 1, { testCell(0.1, 0.1, 0.3, 0.3) });
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Under the drag threshold: a click that selects and moves nothing.
    drag(child<LayoutCanvas>(&view, "canvas"), boxCentre(view, 0), 6, 6);
    EXPECT_EQ(view.state().selected(), layout.cells[0].id);
    EXPECT_EQ(view.state().layout().cells[0].x, 0.1);

    // The selected box's right handle resizes it; Snap is on and the canvas edge is far.
    const CanvasGeometry g = child<LayoutCanvas>(&view, "canvas")->geometry();
    const QRectF handle = CanvasGeometry::handleRect(g.boxFrame(view.state().layout().cells[0]), CellHandle::right);
    // The handle drag adds 0.2 of the displayed width, so w grows from 0.3 to 0.5 while x stays
    // put.
    drag(child<LayoutCanvas>(&view, "canvas"), handle.center(), 0.2 * g.dispW, 0);
    EXPECT_NEAR(view.state().layout().cells[0].w, 0.5, 1e-9);
    EXPECT_NEAR(view.state().layout().cells[0].x, 0.1, 1e-9);

    // A click on the empty canvas clears the selection; outside the canvas it does not.
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonPress,
        QPointF(g.originX + g.dispW - 5, g.originY + g.dispH - 5));
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonRelease,
        QPointF(g.originX + g.dispW - 5, g.originY + g.dispH - 5), Qt::NoButton);
    EXPECT_FALSE(view.state().selected());
    view.state().select(layout.cells[0].id);
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonPress, QPointF(2, 2));
    EXPECT_EQ(view.state().selected(), layout.cells[0].id);
}

TEST_F(DesignerViewTest, CanvasHandleResizesTheCanvas)
{
    CustomLayout layout = testLayout(3, 2, { testCell(0.2, 0.2, 0.3, 0.45) });
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const CanvasGeometry g = child<LayoutCanvas>(&view, "canvas")->geometry();
    // A third of the displayed width of a 3-unit canvas is one unit: 3 becomes 4 on release, and
    // the box's 0.6-unit x becomes 0.6 / 4 = 0.15.
    drag(child<LayoutCanvas>(&view, "canvas"), g.canvasHandleRect(CanvasEdge::right).center(), g.dispW / 3, 0);
    EXPECT_EQ(view.state().layout().aspectW, 4); // one unit wider, rounded at the end
    EXPECT_EQ(view.state().layout().aspectH, 2);
    EXPECT_NEAR(view.state().layout().cells[0].x, 0.15, 1e-9);
    // The release has ended the canvas drag.
    EXPECT_FALSE(view.state().canvasDrag());
}

TEST_F(DesignerViewTest, SaveRuleAndCancel)
{
    CustomLayout layout = testLayout(1, 1, { testCell(0.1, 0.1, 0.3, 0.3) });
    // An empty name keeps Save disabled.
    layout.name = QString();
    LayoutDesignerSheet sheet(layout, *store, fixture.prefs, [](const CustomLayout &) {});
    LayoutDesignerView &view = *sheet.view();
    QSignalSpy saved(&view, &LayoutDesignerView::saveRequested);
    QSignalSpy cancelled(&view, &LayoutDesignerView::cancelRequested);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_FALSE(child<QPushButton>(&view, "saveButton")->isEnabled());
    child<QLineEdit>(&view, "nameField")->setFocus();
    // Spaces alone count as no name, so Save stays disabled.
    QTest::keyClicks(child<QLineEdit>(&view, "nameField"), QStringLiteral("  "));
    EXPECT_FALSE(child<QPushButton>(&view, "saveButton")->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&view, "nameField"), QStringLiteral("Wall "));
    EXPECT_EQ(view.state().layout().name, QStringLiteral("  Wall ")); // follows the typing, untrimmed
    EXPECT_TRUE(child<QPushButton>(&view, "saveButton")->isEnabled());
    // Return in a number field commits it and presses no button (Duplicate, Delete, Save).
    view.state().select(layout.cells[0].id);
    QTest::mouseClick(child<QPushButton>(child<LayoutSidePanel>(&view, "sidePanel"), "duplicateButton"), Qt::LeftButton);
    ASSERT_EQ(view.state().layout().cells.size(), 2u);
    child<DesignerNumberField>(child<LayoutSidePanel>(&view, "sidePanel"), "defaultMountField")->setFocus();
    child<DesignerNumberField>(child<LayoutSidePanel>(&view, "sidePanel"), "defaultMountField")->selectAll();
    QTest::keyClicks(
        child<DesignerNumberField>(child<LayoutSidePanel>(&view, "sidePanel"), "defaultMountField"), QStringLiteral("2"));
    // The key goes through the window, so focus decides where it lands: the mount field takes it
    // and 2 is committed. The cell count stays at 2, nothing is saved and the sheet stays open.
    QTest::keyClick(sheet.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(view.state().layout().defaultMountInches, 2);
    EXPECT_EQ(view.state().layout().cells.size(), 2u);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(sheet.isVisible());

    // The loop runs over a copy because deleteSelected changes the cells vector.
    for (const LayoutCell &cell : std::vector<LayoutCell>(view.state().layout().cells)) {
        view.state().select(cell.id);
        view.state().deleteSelected();
    }
    // With no boxes, Save is disabled even though the name is set.
    EXPECT_FALSE(child<QPushButton>(&view, "saveButton")->isEnabled());

    child<QLineEdit>(&view, "nameField")->setFocus();
    QTest::keyClick(sheet.windowHandle(), Qt::Key_Escape); // through the window, as typed

    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(sheet.isVisible()); // the presenter closed it
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(DesignerViewTest, DeleteKeyOnTheCanvas)
{
    CustomLayout layout = testLayout(1, 1, { testCell(0.1, 0.1, 0.3, 0.3), testCell(0.5, 0.5, 0.3, 0.3) });
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // A zero-length drag is a click: it selects box 1 and gives the canvas keyboard focus.
    drag(child<LayoutCanvas>(&view, "canvas"), boxCentre(view, 1), 0, 0);
    EXPECT_TRUE(child<LayoutCanvas>(&view, "canvas")->hasFocus());
    QTest::keyClick(child<LayoutCanvas>(&view, "canvas"), Qt::Key_Backspace);
    ASSERT_EQ(view.state().layout().cells.size(), 1u);
    // Backspace removed the selected box, leaving the first one.
    EXPECT_EQ(view.state().layout().cells[0].id, layout.cells[0].id);
    QTest::keyClick(child<LayoutCanvas>(&view, "canvas"), Qt::Key_Delete); // nothing selected: passed on
    EXPECT_EQ(view.state().layout().cells.size(), 1u);

    // In a text field Delete edits the text.
    child<QLineEdit>(&view, "nameField")->setFocus();
    view.state().select(layout.cells[0].id);
    child<QLineEdit>(&view, "nameField")->setFocus();
    // The caret goes to the end, so Backspace removes the last letter of the fixture name Test.
    child<QLineEdit>(&view, "nameField")->end(false);
    QTest::keyClick(child<QLineEdit>(&view, "nameField"), Qt::Key_Backspace);
    EXPECT_EQ(view.state().layout().name, QStringLiteral("Tes"));
    // The selected box survives the key that went to the text field.
    EXPECT_EQ(view.state().layout().cells.size(), 1u);
}

TEST_F(DesignerViewTest, LockedSizeFieldsUseTheDisplayUnit)
{
    setUnits(LengthUnit::millimetres);
    CustomLayout layout = testLayout(20, 20, { testCell(0.1, 0.1, 0.3, 0.3) });
    layout.lockSize = true;
    layout.lockedWidthInches = 20;
    layout.lockedHeightInches = 20;
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // 20 inches * 25.4 = 508 millimetres.
    EXPECT_EQ(view.widthField()->text(), QStringLiteral("508"));
    type(view.widthField(), QStringLiteral("254"));
    // 254 mm is 10 inches; the box keeps its real width of 0.3 * 20 = 6 inches, which is now 6 /
    // 10 = 0.6 of the canvas.
    EXPECT_EQ(view.state().layout().lockedWidthInches, 10);
    EXPECT_DOUBLE_EQ(view.state().layout().cells[0].w, 0.6);
    EXPECT_EQ(view.widthField()->text(), QStringLiteral("254"));
    // Non-finite text is refused: the locked width stays and the field shows the last valid value
    // again.
    type(view.widthField(), QStringLiteral("inf"));
    EXPECT_EQ(view.state().layout().lockedWidthInches, 10);
    EXPECT_EQ(view.widthField()->text(), QStringLiteral("254"));
    type(view.widthField(), QStringLiteral("nan"));
    EXPECT_EQ(view.state().layout().lockedWidthInches, 10);

    // Unlocked, the fields hold the proportions as typed.
    ASSERT_TRUE(realClick(child<QCheckBox>(child<LayoutSidePanel>(&view, "sidePanel"), "lockSizeBox")));
    EXPECT_FALSE(view.state().layout().lockSize);
    type(view.widthField(), QStringLiteral("0"));
    EXPECT_EQ(view.state().layout().aspectW, 0);
}

TEST_F(DesignerViewTest, SidePanelShowsWhatTheKindAndLockAllow)
{
    setUnits(LengthUnit::centimetres);
    struct Case
    {
        ProductKind kind;
        bool locked;
        bool shape, mount, size, transparent;
        QString add;
    };
    // Each row lists which of the shape picker, mount field, size field and Transparent checkbox
    // show once a box is selected, plus the Add button's label.
    const Case cases[] = {
        { ProductKind::collage, false, true, false, false, false, QStringLiteral("Add shape") },
        { ProductKind::artPanel, true, true, false, true, true, QStringLiteral("Add shape") },
        { ProductKind::cluster, false, false, true, false, false, QStringLiteral("Add box") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        CustomLayout layout = testLayout(30, 20, { testCell(0.1, 0.1, 0.3, 0.3) });
        layout.kind = c.kind;
        layout.lockSize = c.locked;
        LayoutDesignerView view(layout, *store, fixture.prefs);
        view.show();
        LayoutSidePanel *panel = child<LayoutSidePanel>(&view, "sidePanel");
        // With nothing selected, Duplicate is disabled and the shape picker is hidden in every
        // case.
        EXPECT_FALSE(child<QPushButton>(panel, "duplicateButton")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(panel, "shapePicker")->isVisible());
        view.state().select(layout.cells[0].id);
        EXPECT_TRUE(child<QPushButton>(panel, "duplicateButton")->isEnabled());
        EXPECT_EQ(child<QComboBox>(panel, "shapePicker")->isVisible(), c.shape);
        EXPECT_EQ(child<DesignerNumberField>(panel, "mountField")->isVisible(), c.mount);
        EXPECT_EQ(child<DesignerNumberField>(panel, "boxWidthField")->isVisible(), c.size);
        EXPECT_EQ(panel->findChild<QCheckBox *>(QString(), Qt::FindChildrenRecursively) != nullptr, true);
        bool transparentShown = false;
        // The Transparent checkbox is found by its label among all the panel's checkboxes.
        for (QCheckBox *box : panel->findChildren<QCheckBox *>())
            transparentShown |= box->text() == QStringLiteral("Transparent bg") && box->isVisible();
        EXPECT_EQ(transparentShown, c.transparent);
        EXPECT_EQ(child<QToolButton>(panel, "addButton")->text(), c.add);
    }
}

TEST_F(DesignerViewTest, ClusterMountFieldAndAddMenu)
{
    setUnits(LengthUnit::centimetres);
    CustomLayout layout = testLayout(1, 1, { testCell(0.1, 0.1, 0.3, 0.3) });
    layout.kind = ProductKind::cluster;
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.state().select(layout.cells[0].id);
    DesignerNumberField *mount = child<DesignerNumberField>(child<LayoutSidePanel>(&view, "sidePanel"), "mountField");
    // 3.81 cm is 1.5 inches.
    EXPECT_EQ(mount->text(), QStringLiteral("3.81"));
    type(mount, QStringLiteral("5.08"));
    // 5.08 cm is 2 inches, stored as the box's own mount.
    EXPECT_DOUBLE_EQ(*view.state().layout().cells[0].mountInches, 2);
    view.state().useDefaultMount();
    // useDefaultMount clears the box's own value.
    EXPECT_FALSE(view.state().layout().cells[0].mountInches);

    const QList<QAction *> items = child<QToolButton>(child<LayoutSidePanel>(&view, "sidePanel"), "addButton")->menu()->actions();
    // The Add menu has seven entries; the second adds a 3:4 portrait box and selects it.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Portrait 3:4"));
    items[1]->trigger();
    ASSERT_EQ(view.state().layout().cells.size(), 2u);
    EXPECT_EQ(view.state().layout().cells[1].aspectW, 3);
    EXPECT_EQ(view.state().selected(), view.state().layout().cells[1].id);
}

TEST_F(DesignerViewTest, ExactSizePopoverFromTheSizeTag)
{
    setUnits(LengthUnit::centimetres);
    CustomLayout layout = testLayout(30, 20, { testCell(0.1, 0.1, 0.3, 0.5) });
    layout.lockSize = true;
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto tag = child<LayoutCanvas>(&view, "canvas")->sizeTagRect(view.state().layout().cells[0]);
    ASSERT_TRUE(tag);
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonPress, tag->center());
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonRelease, tag->center(), Qt::NoButton);
    // Press, release and double-click on the size tag open the popover.
    mouse(child<LayoutCanvas>(&view, "canvas"), QEvent::MouseButtonDblClick, tag->center());
    ExactSizePopover *popover = child<LayoutCanvas>(&view, "canvas")->popover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    // The 9 by 10 inch box on the locked 30 by 20 canvas, shown in centimetres.
    EXPECT_EQ(child<DesignerNumberField>(popover, "widthField")->text(), QStringLiteral("22.86"));
    EXPECT_EQ(child<DesignerNumberField>(popover, "heightField")->text(), QStringLiteral("25.4"));
    child<DesignerNumberField>(popover, "widthField")->setFocus();
    child<DesignerNumberField>(popover, "widthField")->selectAll();
    QTest::keyClicks(child<DesignerNumberField>(popover, "widthField"), QStringLiteral("15"));
    child<DesignerNumberField>(popover, "heightField")->setFocus();
    child<DesignerNumberField>(popover, "heightField")->selectAll();
    QTest::keyClicks(child<DesignerNumberField>(popover, "heightField"), QStringLiteral("10"));
    // Return in the height field applies both fields and ends the edit.
    QTest::keyClick(child<DesignerNumberField>(popover, "heightField"), Qt::Key_Return);
    EXPECT_FALSE(view.state().editingCellID());
    const LayoutCell &cell = view.state().layout().cells[0];
    EXPECT_NEAR(cell.aspectW, 15 / 2.54, 1e-9);
    // 15 cm is 15 / 2.54 inches, taken as a fraction of the 30-inch width; 10 cm likewise of the
    // 20-inch height.
    EXPECT_NEAR(cell.w, 15 / 2.54 / 30, 1e-9);
    EXPECT_NEAR(cell.h, 10 / 2.54 / 20, 1e-9);
    // The popover goes away only after the event loop runs, so the check retries.
    QTRY_VERIFY(!child<LayoutCanvas>(&view, "canvas")->popover());
}

TEST_F(DesignerViewTest, EntryOpensTheSheetAndStoresTheSavedLayout)
{
    QWidget window;
    auto *entry = new LayoutDesignerEntry(*store, fixture.prefs, &window);
    window.show();
    // The entry's menu offers three new-layout actions: collage, wall art and cluster.
    const QList<QAction *> items = child<QToolButton>(entry, "menuButton")->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("New custom collage…"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("New custom wall art…"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("New custom cluster…"));
    items[1]->trigger();
    auto *sheet = window.findChild<LayoutDesignerSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Layout Designer"));
    LayoutDesignerView &view = *sheet->view();
    // The wall-art item opens a sheet for an artPanel layout with two starting boxes.
    EXPECT_EQ(view.state().layout().kind, ProductKind::artPanel);
    EXPECT_EQ(view.state().layout().cells.size(), 2u);
    view.state().setName(QStringLiteral("Trio"));
    ASSERT_TRUE(realClick(child<QPushButton>(&view, "saveButton")));
    // Save writes the layout to the store.
    ASSERT_EQ(store->customLayouts().size(), 1u);
    EXPECT_EQ(store->customLayouts()[0].name, QStringLiteral("Trio"));
    EXPECT_EQ(store->customLayouts()[0].kind, ProductKind::artPanel);
    // The sheet is removed asynchronously after saving.
    QTRY_VERIFY(!window.findChild<LayoutDesignerSheet *>());

    // Emitting aboutToShow rebuilds the menu, which now has five actions, the last one editing the
    // saved layout by name.
    child<QToolButton>(entry, "menuButton")->menu()->aboutToShow();
    const QList<QAction *> again = child<QToolButton>(entry, "menuButton")->menu()->actions();
    ASSERT_EQ(again.size(), 5);
    EXPECT_EQ(again[4]->text(), QStringLiteral("Edit “Trio”…"));
}

TEST_F(DesignerViewTest, SheetScreenshot)
{
    setUnits(LengthUnit::centimetres);
    CustomLayout layout = testLayout(30, 20);
    layout.name = QStringLiteral("Family wall");
    layout.kind = ProductKind::artPanel;
    layout.lockSize = true;
    layout.cells = { testCell(0.05, 0.08, 0.42, 0.84, 0.42 * 30, 0.84 * 20), testCell(0.52, 0.08, 0.2, 0.4),
        testCell(0.52, 0.52, 0.2, 0.4), testCell(0.76, 0.08, 0.19, 0.84) };
    layout.cells[1].shape = CellShape::rounded;
    layout.cells[2].shape = CellShape::oval;
    LayoutDesignerView view(layout, *store, fixture.prefs);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.state().select(layout.cells[1].id);
    const QPixmap pixmap = view.grab();
    // The view's grab is exactly the sheet's fixed size.
    EXPECT_EQ(pixmap.size(), QSize(LayoutDesignerView::sheetWidth, LayoutDesignerView::sheetHeight));
    // keepGrab stores the pixmap under the given name.
    keepGrab(pixmap, QStringLiteral("layout-designer"));

    CustomLayout cluster = testLayout(3, 2, { testCell(0.1, 0.1, 0.3, 0.45), testCell(0.5, 0.3, 0.3, 0.45) });
    cluster.kind = ProductKind::cluster;
    LayoutDesignerView clusterView(cluster, *store, fixture.prefs);
    clusterView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&clusterView));
    // A second grab shows a cluster with a box selected.
    clusterView.state().select(cluster.cells[0].id);
    keepGrab(clusterView.grab(), QStringLiteral("layout-designer-cluster"));
}
