/*
 * Drives the designer's editing state directly, with no widgets, against preferences kept in a
 * temporary directory. Each test builds a layout from test cells and calls the editing methods in
 * the order the view would: start a drag, move, end it, or open a popover, edit, then apply or
 * close. It then checks the resulting fractions, proportions and locked inches. Drags take pixel
 * offsets plus the displayed canvas size and are measured from the position captured at their
 * first call.
 */
#include "layout/LayoutDesignerState.h"

#include "LayoutTestCells.h"

#include "layout/LayoutEdits.h"
#include "platform/Preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct StateFixture : testing::Test
{
    QTemporaryDir tmp;
    // A fresh temporary file per test, so no snap setting carries over between tests.
    Preferences prefs { tmp.path() + QStringLiteral("/prefs.ini") };
};

} // namespace

TEST_F(StateFixture, SnapPreferenceIsOnWhenAbsentAndOutlivesTheSheet)
{
    {
        LayoutDesignerState state(testLayout(1, 1), prefs);
        EXPECT_TRUE(state.snapEnabled());
        state.setSnapEnabled(false);
    }
    EXPECT_EQ(prefs.value(LayoutDesignerState::snapKey).toBool(), false);
    // A second state over the same preferences reads the stored false instead of the
    // on-when-absent default.
    LayoutDesignerState again(testLayout(1, 1), prefs);
    EXPECT_FALSE(again.snapEnabled());
}

TEST_F(StateFixture, ChangedProportionsRefitTheBoxesWhileUnlocked)
{
    // Swap on 4:5: the box keeps x and y and its own proportions.
    LayoutDesignerState state(testLayout(4, 5, { testCell(0.1, 0.1, 0.5, 0.4) }), prefs);
    // Box fractions are relative to the canvas sides: on 4:5, width 0.5 is 2 units and height 0.4
    // is 2 units.
    state.appear();
    EXPECT_NEAR(state.layout().cells[0].h, 0.5 * 0.8, 1e-12);
    state.swapOrientation();
    EXPECT_EQ(state.layout().aspectW, 5);
    EXPECT_NEAR(state.layout().cells[0].w, 0.5, 1e-12);
    // After the swap to 5:4, width 0.5 is 2.5 units, so height becomes 2.5 / 4 = 0.625.
    EXPECT_NEAR(state.layout().cells[0].h, 0.5 * 1.25, 1e-12);
    state.setAspectW(0); // stored as typed, read as a 0.05 canvas
    EXPECT_EQ(state.layout().aspectW, 0);
    EXPECT_NEAR(state.layout().cells[0].h, state.layout().cells[0].w * 0.05, 1e-12);
}

TEST_F(StateFixture, LockSizeSeedsOnlyWhenSwitchedOn)
{
    LayoutDesignerState state(testLayout(16, 9, { testCell(0.1, 0.1, 0.2, 0.2) }), prefs);
    state.setLockSize(true);
    // Switching the lock on seeds inches with the long side at 30: 16:9 gives 30 by 30 * 9 / 16 =
    // 16.875, and the proportions take the same numbers.
    EXPECT_EQ(state.layout().lockedWidthInches, 30);
    EXPECT_EQ(state.layout().lockedHeightInches, 16.875);
    EXPECT_EQ(state.layout().aspectH, 16.875);
    state.setCanvasWidth(40, 1);
    state.setLockSize(false); // nothing changes
    EXPECT_EQ(state.layout().aspectW, 40);
    EXPECT_EQ(state.layout().lockedWidthInches, 40);
    state.setLockSize(true); // reseeded from the proportions, long side 30
    EXPECT_EQ(state.layout().lockedWidthInches, 30);
    // The proportions are 40:16.875 here, so the long side 30 pairs with 30 * 16.875 / 40 =
    // 12.65625.
    EXPECT_DOUBLE_EQ(state.layout().lockedHeightInches, 30 * 16.875 / 40);
}

TEST_F(StateFixture, DragMovesFromTheAnchorAndSelects)
{
    LayoutCell a = testCell(0.1, 0.1, 0.25, 0.2);
    LayoutCell other = testCell(0.5, 0.5, 0.2, 0.2);
    LayoutDesignerState state(testLayout(1, 1, { a, other }), prefs);
    QSignalSpy selected(&state, &LayoutDesignerState::boxSelected);
    // The first call captures the start position; each later call offsets from it by the given
    // pixels over the 1000-pixel canvas.
    state.dragBox(a.id, 100, 0, 1000, 1000);
    state.dragBox(a.id, 397, 0, 1000, 1000); // x1 0.497, snaps onto the other box's left edge
    EXPECT_EQ(state.selected(), a.id);
    // Selection is signalled once for the whole drag, not once per call.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(state.isMoving(a.id));
    EXPECT_DOUBLE_EQ(state.layout().cells[0].x, 0.5);
    // A zero offset returns the box to its start x, so the moves do not accumulate.
    state.dragBox(a.id, 0, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(state.layout().cells[0].x, 0.1);
    state.endMove(a.id);
    EXPECT_FALSE(state.isMoving(a.id));

    state.setSnapEnabled(false);
    state.dragBox(a.id, 397, 0, 1000, 1000);
    EXPECT_NEAR(state.layout().cells[0].x, 0.497, 1e-12);
    // A box that is gone changes nothing.
    const CustomLayout before = state.layout();
    state.dragBox(QUuid::createUuid(), 50, 50, 1000, 1000);
    EXPECT_EQ(state.layout(), before);
}

TEST_F(StateFixture, ResizeMeasuresFromTheStartRectangle)
{
    LayoutCell a = testCell(0.1, 0.1, 0.4, 0.4);
    LayoutDesignerState state(testLayout(3, 2, { a }), prefs);
    state.setSnapEnabled(false);
    // 200 of 1000 pixels adds 0.2 to the start width 0.4; the box's own ratio 0.9 : 0.4 matches
    // its real size 0.6 * 3 by 0.4 * 2, that is 1.8 by 0.8 units.
    state.resizeBox(a.id, CellHandle::right, 100, 0, 1000, 1000);
    state.resizeBox(a.id, CellHandle::right, 200, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(state.layout().cells[0].w, 0.6);
    EXPECT_DOUBLE_EQ(state.layout().cells[0].aspectW, 0.9);
    EXPECT_DOUBLE_EQ(state.layout().cells[0].aspectH, 0.4);
    state.endResize(a.id);
    // After endResize the start rectangle has width 0.6, so 100 pixels gives 0.7.
    state.resizeBox(a.id, CellHandle::right, 100, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(state.layout().cells[0].w, 0.7);
}

TEST_F(StateFixture, CanvasResizeCapturesOnceAndRoundsAtTheEnd)
{
    LayoutCell a = testCell(0.2, 0.2, 0.3, 0.45); // 0.9 x 0.9 units: square, like its own aspect
    LayoutDesignerState state(testLayout(3, 2, { a }), prefs);
    // The display size 952 by 952 / 1.5 is captured on this first call and used for the whole
    // drag.
    state.resizeCanvas(CanvasEdge::right, 100, 0, 952, 952 / 1.5);
    state.resizeCanvas(CanvasEdge::right, 317.33, 0, 1200, 600); // the redrawn size is not used
    ASSERT_TRUE(state.canvasDrag());
    // 317.33 of 952 pixels on a 3-unit canvas adds about one unit; the box keeps its 0.6-unit x,
    // now as a fraction of the wider canvas.
    EXPECT_NEAR(state.layout().aspectW, 3 + 317.33 * 3 / 952, 1e-9);
    EXPECT_NEAR(state.layout().cells[0].x, 0.6 / state.layout().aspectW, 1e-9);
    state.endCanvasResize();
    EXPECT_FALSE(state.canvasDrag());
    // Ending the drag rounds the proportions to whole numbers, here about 4.0 to 4.
    EXPECT_EQ(state.layout().aspectW, 4);
    EXPECT_EQ(state.layout().aspectH, 2);
    // The refit keeps the box square in real terms.
    EXPECT_NEAR(state.layout().cells[0].w * 4, state.layout().cells[0].h * 2, 1e-9);

    // A second drag measures from the size the first one left.
    state.resizeCanvas(CanvasEdge::bottom, 0, 100, 952, 476);
    // 100 of 476 pixels on the 2-unit height adds 100 * 2 / 476, measured from the rounded 2.
    EXPECT_NEAR(state.layout().aspectH, 2 + 100 * 2 / 476.0, 1e-9);
}

TEST_F(StateFixture, ExactSizePopover)
{
    // Locked 30 x 20 inches, centimetres.
    CustomLayout l = testLayout(30, 20, { testCell(0.1, 0.1, 0.3, 0.5) });
    l.lockSize = true;
    LayoutDesignerState state(l, prefs);
    const QUuid id = l.cells[0].id;
    // 2.54 converts inches to centimetres: the box is 0.3 * 30 = 9 inches wide (22.86 cm) and 0.5
    // * 20 = 10 inches high (25.4 cm).
    state.openExactSize(id, 2.54);
    EXPECT_EQ(state.editingCellID(), id);
    EXPECT_EQ(state.selected(), id);
    EXPECT_NEAR(state.editBoxW(), 22.86, 1e-9);
    EXPECT_NEAR(state.editBoxH(), 25.4, 1e-9);
    state.setEditBoxW(15);
    state.setEditBoxH(10);
    // 15 cm and 10 cm are 5.906 and 3.937 inches, so w = 5.906 / 30 and h = 3.937 / 20, both about
    // 0.197.
    state.applyExactSize(id, 2.54);
    EXPECT_FALSE(state.editingCellID());
    const LayoutCell &c = state.layout().cells[0];
    EXPECT_NEAR(c.aspectW, 5.906, 0.001);
    EXPECT_NEAR(c.aspectH, 3.937, 0.001);
    EXPECT_NEAR(c.w, 0.197, 0.001);
    EXPECT_NEAR(c.h, 0.197, 0.001);

    // Dismissing after editing the fields leaves the box unchanged.
    const CustomLayout before = state.layout();
    state.openExactSize(id, 1);
    state.setEditBoxW(3);
    state.closeExactSize();
    EXPECT_EQ(state.layout(), before);

    // On a canvas under 1 inch, applying the value as opened changes nothing.
    CustomLayout small = testLayout(1, 1, { testCell(0.1, 0.1, 0.5, 0.5) });
    small.lockSize = true;
    small.lockedWidthInches = small.lockedHeightInches = 0.6;
    small.aspectW = small.aspectH = 0.6;
    LayoutDesignerState smallState(small, prefs);
    // Here the box is 0.5 * 0.6 = 0.3 inches square, smaller than one display unit.
    smallState.openExactSize(small.cells[0].id, 1);
    smallState.applyExactSize(small.cells[0].id, 1);
    EXPECT_DOUBLE_EQ(smallState.layout().cells[0].w, 0.5);
    EXPECT_DOUBLE_EQ(smallState.layout().cells[0].h, 0.5);
}

TEST_F(StateFixture, SelectionEditsAndDeleteKey)
{
    LayoutDesignerState state(testLayout(1, 1), prefs);
    EXPECT_FALSE(state.deleteKeyPress()); // nothing selected: the key passes on
    state.addBox(CellShape::rectangle, 1, 1);
    ASSERT_EQ(state.layout().cells.size(), 1u);
    EXPECT_EQ(state.selected(), state.layout().cells[0].id);
    // Duplicating appends the copy and moves the selection to it.
    state.duplicateSelected();
    ASSERT_EQ(state.layout().cells.size(), 2u);
    EXPECT_EQ(state.selected(), state.layout().cells[1].id);
    // With a selection, the key removes the box, reports itself handled and clears the selection.
    EXPECT_TRUE(state.deleteKeyPress());
    EXPECT_EQ(state.layout().cells.size(), 1u);
    EXPECT_FALSE(state.selected());
    state.duplicateSelected(); // nothing selected: nothing happens
    EXPECT_EQ(state.layout().cells.size(), 1u);

    // Edits aimed at a selected box that no longer exists are ignored.
    state.select(QUuid::createUuid());
    const CustomLayout before = state.layout();
    state.setSelectedShape(CellShape::circle);
    state.setSelectedWidth(5, 1);
    state.setSelectedMount(2, 1);
    EXPECT_EQ(state.layout(), before);
    // selectedCell is empty when the selected ID matches no box.
    EXPECT_FALSE(state.selectedCell());
}

TEST_F(StateFixture, LockedAndUnlockedSizeEdits)
{
    // Locked: a typed box width keeps the canvas; unlocked proportions typed
    // into the W field refit the boxes instead.
    CustomLayout l = testLayout(30, 20, { testCell(0.8, 0.1, 0.2, 0.3) });
    l.lockSize = true;
    LayoutDesignerState locked(l, prefs);
    locked.select(l.cells[0].id);
    // 15 of 30 inches is width 0.5; x moves from 0.8 to 0.5, so the right edge stays at 1.
    locked.setSelectedWidth(15, 1);
    EXPECT_DOUBLE_EQ(locked.layout().cells[0].w, 0.5);
    EXPECT_DOUBLE_EQ(locked.layout().cells[0].x, 0.5);
    EXPECT_DOUBLE_EQ(locked.layout().cells[0].h, 0.3); // no refit while locked
    EXPECT_EQ(locked.layout().aspectW, 30);

    LayoutDesignerState unlocked(testLayout(1, 1, { testCell(0.1, 0.1, 0.3, 0.3) }), prefs);
    // On 1:1 the box is 0.3 by 0.3; doubling the width keeps it square in real terms, so h = 0.3 *
    // 2 = 0.6.
    unlocked.setAspectW(2);
    EXPECT_EQ(unlocked.layout().aspectW, 2);
    EXPECT_DOUBLE_EQ(unlocked.layout().cells[0].h, 0.6);
    unlocked.setAspectH(-1); // stored as typed
    EXPECT_EQ(unlocked.layout().aspectH, -1);
}
