/*
 * Holds the working copy of one custom layout and passes every edit through edit(), which copies
 * the layout, applies one change and hands the copy to commit(). commit() refits the boxes when
 * the proportions changed or Lock size was just switched on, replaces the working copy and emits
 * changed. Box drags keep a start anchor per box (a position for moves, a rectangle for resizes),
 * and canvas drags keep a captured start state, from the first step until the matching end call.
 * Because of this, every step measures from the same start. The selection and the exact-size
 * popover's values sit beside the layout, while the Snap switch lives in preferences.
 */
#include "LayoutDesignerState.h"

#include "BoxDrag.h"
#include "LayoutEdits.h"

#include "platform/Preferences.h"

// Snap starts from the stored preference and is on when none is stored.
LayoutDesignerState::LayoutDesignerState(const CustomLayout &layout, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_layout(layout)
    , m_snapEnabled(preferences.boolValue(snapKey, true))
{
}

const LayoutCell *LayoutDesignerState::selectedCell() const
{
    return m_selected ? layoutedits::findCell(m_layout, *m_selected) : nullptr;
}

bool LayoutDesignerState::canSave() const
{
    return layoutedits::canSaveLayout(m_layout);
}

void LayoutDesignerState::appear()
{
    // This goes through edit, so changed is emitted even when no box needed reshaping.
    edit([](CustomLayout &l) { layoutedits::fitBoxesToCanvasAspect(l); });
}

void LayoutDesignerState::commit(CustomLayout next)
{
    // Compared bit for bit, so a not-a-number typed twice still counts as unchanged.
    const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
    // Either aspect value differing counts as a change; for example, 4:3 becoming 4:5 refits the
    // boxes, while a name-only edit leaves them alone.
    bool proportionsChanged = !same(next.aspectW, m_layout.aspectW) || !same(next.aspectH, m_layout.aspectH);
    const bool lockedNow = next.lockSize && !m_layout.lockSize;
    // Only the switch from unlocked to locked seeds a real size. Seeding may rewrite the aspect
    // values, and comparing against the saved w and h makes the boxes refit in that case too.
    if (lockedNow) {
        const double w = next.aspectW, h = next.aspectH;
        layoutedits::seedLockedSize(next);
        proportionsChanged = proportionsChanged || !same(w, next.aspectW) || !same(h, next.aspectH);
    }
    if (proportionsChanged)
        layoutedits::fitBoxesToCanvasAspect(next);
    // The copy is replaced before changed is emitted, so every listener reads the new layout.
    m_layout = std::move(next);
    emit changed();
}

void LayoutDesignerState::setSelected(const std::optional<QUuid> &id)
{
    // boxSelected fires only for a new, non-empty selection. Clearing the selection or selecting
    // the same box again emits nothing here, so callers emit changed themselves.
    const bool different = id != m_selected;
    m_selected = id;
    if (different && id)
        emit boxSelected(*id);
}

void LayoutDesignerState::setName(const QString &name)
{
    edit([&](CustomLayout &l) { l.name = name; });
}

void LayoutDesignerState::setAspectW(double value)
{
    edit([&](CustomLayout &l) { l.aspectW = value; });
}

void LayoutDesignerState::setAspectH(double value)
{
    edit([&](CustomLayout &l) { l.aspectH = value; });
}

void LayoutDesignerState::applyCanvasPreset(double w, double h)
{
    edit([&](CustomLayout &l) { layoutedits::applyCanvasPreset(l, w, h); });
}

void LayoutDesignerState::swapOrientation()
{
    edit([](CustomLayout &l) { layoutedits::swapOrientation(l); });
}

void LayoutDesignerState::setCanvasWidth(double typed, double factor)
{
    edit([&](CustomLayout &l) { layoutedits::setCanvasWidth(l, typed, factor); });
}

void LayoutDesignerState::setCanvasHeight(double typed, double factor)
{
    edit([&](CustomLayout &l) { layoutedits::setCanvasHeight(l, typed, factor); });
}

void LayoutDesignerState::setLockSize(bool on)
{
    edit([&](CustomLayout &l) { l.lockSize = on; });
}

void LayoutDesignerState::setTransparentBackground(bool on)
{
    edit([&](CustomLayout &l) { l.transparentBackground = on; });
}

void LayoutDesignerState::setSnapEnabled(bool on)
{
    m_snapEnabled = on;
    // Snap is not part of the layout, so it skips commit and is written to preferences at once.
    m_preferences.setValue(snapKey, on);
    emit changed();
}

void LayoutDesignerState::setDefaultMount(double typed, double factor)
{
    edit([&](CustomLayout &l) { layoutedits::setDefaultMount(l, typed, factor); });
}

void LayoutDesignerState::select(const std::optional<QUuid> &id)
{
    setSelected(id);
    emit changed();
}

void LayoutDesignerState::deleteSelected()
{
    if (!m_selected)
        return;
    const QUuid id = *m_selected;
    // The selection is cleared before the edit, so the changed signal from commit already shows no
    // selected box.
    m_selected.reset();
    edit([&](CustomLayout &l) { layoutedits::removeCell(l, id); });
}

bool LayoutDesignerState::deleteKeyPress()
{
    if (!m_selected)
        return false;
    deleteSelected();
    return true;
}

void LayoutDesignerState::duplicateSelected()
{
    if (!m_selected)
        return;
    std::optional<QUuid> copy;
    // Working on a copy means that when the box cannot be duplicated, nothing is committed and no
    // signal fires.
    CustomLayout next = m_layout;
    copy = layoutedits::duplicateCell(next, *m_selected);
    if (!copy)
        return;
    // Selecting the copy before commit lets the single changed signal show both the new box and
    // its selection.
    setSelected(copy);
    commit(std::move(next));
}

void LayoutDesignerState::addBox(CellShape shape, double bw, double bh)
{
    CustomLayout next = m_layout;
    const QUuid id = layoutedits::addBox(next, shape, bw, bh);
    setSelected(id);
    commit(std::move(next));
}

void LayoutDesignerState::setSelectedShape(CellShape shape)
{
    // Box edits with nothing selected are ignored and emit nothing.
    if (m_selected)
        edit([&](CustomLayout &l) { layoutedits::setCellShape(l, *m_selected, shape); });
}

void LayoutDesignerState::setSelectedMount(double typed, double factor)
{
    if (m_selected)
        edit([&](CustomLayout &l) { layoutedits::setCellMount(l, *m_selected, typed, factor); });
}

void LayoutDesignerState::useDefaultMount()
{
    if (m_selected)
        edit([&](CustomLayout &l) { layoutedits::useDefaultMount(l, *m_selected); });
}

void LayoutDesignerState::setSelectedWidth(double typed, double factor)
{
    if (m_selected)
        edit([&](CustomLayout &l) { layoutedits::setBoxWidth(l, *m_selected, typed, factor); });
}

void LayoutDesignerState::setSelectedHeight(double typed, double factor)
{
    if (m_selected)
        edit([&](CustomLayout &l) { layoutedits::setBoxHeight(l, *m_selected, typed, factor); });
}

void LayoutDesignerState::dragBox(const QUuid &id, double tx, double ty, double dispW, double dispH)
{
    setSelected(id);
    const LayoutCell *cell = layoutedits::findCell(m_layout, id);
    // The anchor is the box's position at the first step of a move. Every later step applies the
    // total pointer offset to this anchor rather than to the already moved box, so steps of tx 10
    // and then tx 15 end 15 from the start, not 25.
    if (!m_moveAnchor.contains(id) && cell)
        m_moveAnchor[id] = QPointF(cell->x, cell->y);
    // For a box that cannot be found, changed is still emitted so the view shows the new
    // selection.
    if (!cell) {
        emit changed();
        return;
    }
    const QPointF start = m_moveAnchor[id];
    // The snap guides are gathered again from the current layout on every step.
    const DragStep step { tx, ty, dispW, dispH, m_snapEnabled, boxdrag::xGuides(m_layout, id), boxdrag::yGuides(m_layout, id) };
    const LayoutCell moved = boxdrag::movedCell(*cell, start.x(), start.y(), step);
    edit([&](CustomLayout &l) { *layoutedits::findCell(l, id) = moved; });
}

void LayoutDesignerState::endMove(const QUuid &id)
{
    // This must run when a move ends; otherwise the next drag of this box would start from the
    // stale anchor.
    m_moveAnchor.erase(id);
}

void LayoutDesignerState::resizeBox(const QUuid &id, CellHandle handle, double tx, double ty, double dispW, double dispH)
{
    setSelected(id);
    const LayoutCell *cell = layoutedits::findCell(m_layout, id);
    // A resize keeps the whole starting rectangle, and each step resizes from it against the
    // canvas aspect.
    if (!m_sizeAnchor.contains(id) && cell)
        m_sizeAnchor[id] = QRectF(cell->x, cell->y, cell->w, cell->h);
    if (!cell) {
        emit changed();
        return;
    }
    const DragStep step { tx, ty, dispW, dispH, m_snapEnabled, boxdrag::xGuides(m_layout, id), boxdrag::yGuides(m_layout, id) };
    const LayoutCell resized
        = boxdrag::resizedCell(*cell, m_sizeAnchor[id], handle, canvasgeometry::canvasAspect(m_layout), step);
    edit([&](CustomLayout &l) { *layoutedits::findCell(l, id) = resized; });
}

void LayoutDesignerState::endResize(const QUuid &id)
{
    m_sizeAnchor.erase(id);
}

void LayoutDesignerState::resizeCanvas(CanvasEdge edge, double tx, double ty, double dispW, double dispH)
{
    // The canvas state is captured once, at the first step, with the display size at that moment.
    // It is kept until endCanvasResize, so each step resizes from the starting canvas.
    if (!m_canvasDrag)
        m_canvasDrag = canvasresize::captureCanvasDrag(m_layout, dispW, dispH);
    commit(canvasresize::resizedCanvas(m_layout, *m_canvasDrag, edge, tx, ty));
}

void LayoutDesignerState::endCanvasResize()
{
    // The state is cleared before the final commit, so the next canvas drag captures a fresh
    // start.
    m_canvasDrag.reset();
    commit(canvasresize::canvasResizeEnded(m_layout));
}

void LayoutDesignerState::openExactSize(const QUuid &id, double factor)
{
    setSelected(id);
    // The popover shows the size that Apply measures against (the canvas
    // counted as at least 1 inch), so applying an unchanged value is no change.
    m_editBoxW = layoutedits::boxWidthInUnits(m_layout, id, factor);
    m_editBoxH = layoutedits::boxHeightInUnits(m_layout, id, factor);
    m_editingCellID = id;
    emit changed();
}

void LayoutDesignerState::applyExactSize(const QUuid &id, double factor)
{
    // The popover is closed before the edit, so the one changed signal from commit shows it gone.
    // The typed width is then set before the typed height.
    m_editingCellID.reset();
    edit([&](CustomLayout &l) {
        layoutedits::setBoxWidth(l, id, m_editBoxW, factor);
        layoutedits::setBoxHeight(l, id, m_editBoxH, factor);
    });
}

void LayoutDesignerState::closeExactSize()
{
    // Dismissing touches only the popover; the layout stays as it was.
    m_editingCellID.reset();
    emit changed();
}
