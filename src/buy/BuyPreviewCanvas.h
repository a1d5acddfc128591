#pragma once

#include "DesignStudio.h"
#include "PlacementEdits.h"
#include "ProductPreview.h"

#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class BuyModel;
class CropBar;
class DropOverlay;
class QFrame;
class QMenu;
class QToolButton;
class QVBoxLayout;

// The Buy screen's preview: the active design at true proportions on a light
// grey ground, where photos are dropped into cells, a drag selects a cell and
// pans its photo or swaps it with another cell, with the floating layout and
// crop buttons in the bottom-right corner.
class BuyPreviewCanvas : public ProductPreview
{
    Q_OBJECT
public:
    using StudioSource = std::function<DesignStudio()>;

    BuyPreviewCanvas(BuyModel &model, StudioSource studio, QWidget *parent = nullptr);

    // Puts item into the toolbar's column at index (0 is the top).
    void insertToolbarItem(int index, QWidget *item);
    // Takes a widget to lie above the drop sign, the drag highlight and the
    // frame numbers, and below the toolbar (the room view's header).
    void setHeader(QWidget *header);
    // The layout button's menu; its owner fills it when it is about to show.
    QMenu *layoutMenu() const;
    // The text of the drop hover for the current design.
    QString dropHoverText() const;
    // The hover sign while a photo is dragged over the preview, else null.
    DropOverlay *dropOverlay() const { return m_dropOverlay; }
    // Shows or takes away the hover sign: a photo's drag came in or left.
    void setDropTargeted(bool on);
    // The cell a drag of a photo is over, to swap with on release; empty
    // outside such a drag.
    std::optional<int> dragTargetCell() const { return m_pan.target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refresh();
    void paintOverlays(QPainter &painter, const DesignStudio &studio);
    void showCropPopover(bool show);
    void showDropOverlay(bool show);

    BuyModel &m_model;
    StudioSource m_studio;
    QWidget *m_marks = nullptr;
    QWidget *m_toolbar = nullptr;
    QVBoxLayout *m_toolbarStack = nullptr;
    QToolButton *m_layoutButton = nullptr;
    QToolButton *m_cropButton = nullptr;
    QWidget *m_cropSlot = nullptr;
    QPointer<QWidget> m_header; // lies above the marks and below the toolbar
    QFrame *m_cropPopover = nullptr;
    CropBar *m_cropBar = nullptr;
    DropOverlay *m_dropOverlay = nullptr;
    std::optional<QPointF> m_pressAt;
    placementedits::PanGesture m_pan;
    bool m_dropTargeted = false;
};

namespace buypreviewcanvas {

// A cluster frame's number: index + 1, white and heavy, on an accent circle
// with a white border, centred on rect.
void paintFrameNumberBadge(QPainter &painter, int index, const QRectF &rect, const QColor &accent);

} // namespace buypreviewcanvas
