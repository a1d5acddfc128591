#pragma once

#include "CanvasGeometry.h"
#include "CanvasResize.h"

#include "model/CustomLayout.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>

class Preferences;

// The layout designer's state: the working copy of one custom layout, the
// selection, the drag anchors, the canvas drag and the exact-size popover,
// and the Snap preference. Every edit goes through here, so the reactions
// hold whatever control made it: changed proportions refit the boxes, and
// switching Lock size on gives the canvas a real size. Widgets only
// translate events into these calls. Lengths are typed in the display unit
// with its factor (units per inch).
class LayoutDesignerState : public QObject
{
    Q_OBJECT
public:
    static inline const QString snapKey = QStringLiteral("ksv.layoutSnap");

    LayoutDesignerState(const CustomLayout &layout, Preferences &preferences, QObject *parent = nullptr);

    const CustomLayout &layout() const { return m_layout; }
    const std::optional<QUuid> &selected() const { return m_selected; }
    // The selected box, when it still exists.
    const LayoutCell *selectedCell() const;
    bool snapEnabled() const { return m_snapEnabled; }
    bool canSave() const;
    const std::optional<CanvasDragState> &canvasDrag() const { return m_canvasDrag; }
    bool isMoving(const QUuid &id) const { return m_moveAnchor.contains(id); }

    // The sheet appeared: boxes that do not match their own proportions are reshaped.
    void appear();

    void setName(const QString &name);
    void setAspectW(double value);
    void setAspectH(double value);
    void applyCanvasPreset(double w, double h);
    void swapOrientation();
    void setCanvasWidth(double typed, double factor);
    void setCanvasHeight(double typed, double factor);
    void setLockSize(bool on);
    void setTransparentBackground(bool on);
    void setSnapEnabled(bool on);
    void setDefaultMount(double typed, double factor);

    void select(const std::optional<QUuid> &id);
    void deleteSelected();
    // Delete or Forward Delete on the canvas: true when it removed a box
    // (the key is used), false when nothing is selected (the key passes on).
    bool deleteKeyPress();
    void duplicateSelected();
    void addBox(CellShape shape, double bw, double bh);
    void setSelectedShape(CellShape shape);
    void setSelectedMount(double typed, double factor);
    void useDefaultMount();
    void setSelectedWidth(double typed, double factor);
    void setSelectedHeight(double typed, double factor);

    // One step of a box move or resize: (tx, ty) is the pointer's total
    // offset in points since the drag began; the start is kept until the end.
    void dragBox(const QUuid &id, double tx, double ty, double dispW, double dispH);
    void endMove(const QUuid &id);
    void resizeBox(const QUuid &id, CellHandle handle, double tx, double ty, double dispW, double dispH);
    void endResize(const QUuid &id);
    void resizeCanvas(CanvasEdge edge, double tx, double ty, double dispW, double dispH);
    void endCanvasResize();

    // The exact-size popover of a box (only while the size is locked).
    const std::optional<QUuid> &editingCellID() const { return m_editingCellID; }
    double editBoxW() const { return m_editBoxW; }
    double editBoxH() const { return m_editBoxH; }
    void openExactSize(const QUuid &id, double factor);
    void setEditBoxW(double value) { m_editBoxW = value; }
    void setEditBoxH(double value) { m_editBoxH = value; }
    // Apply: the box takes the typed size and the popover closes.
    void applyExactSize(const QUuid &id, double factor);
    // Dismissed without Apply.
    void closeExactSize();

signals:
    // Anything shown changed: the layout, the selection, the Snap switch or the popover.
    void changed();
    // The selection changed to a box (the canvas takes the keyboard focus).
    void boxSelected(const QUuid &id);

private:
    // Makes next the working copy, with the reactions to what changed.
    void commit(CustomLayout next);
    template <typename Edit> void edit(Edit change)
    {
        CustomLayout next = m_layout;
        change(next);
        commit(std::move(next));
    }
    void setSelected(const std::optional<QUuid> &id);

    Preferences &m_preferences;
    CustomLayout m_layout;
    std::optional<QUuid> m_selected;
    std::map<QUuid, QPointF> m_moveAnchor;
    std::map<QUuid, QRectF> m_sizeAnchor;
    std::optional<CanvasDragState> m_canvasDrag;
    std::optional<QUuid> m_editingCellID;
    double m_editBoxW = 0;
    double m_editBoxH = 0;
    bool m_snapEnabled = true;
};
