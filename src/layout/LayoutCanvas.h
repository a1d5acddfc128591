#pragma once

#include "CanvasGeometry.h"

#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <variant>

class ContentStore;
class ExactSizePopover;
class LayoutDesignerState;

// The designer's canvas area: the layout's canvas at its proportions, its
// boxes with their numbers, size tags and handles, and the four canvas
// handles. Clicks select, drags move and resize boxes or the canvas, a double
// click on a size tag opens the exact-size popover, and Delete removes the
// selected box; every change goes to the designer state.
class LayoutCanvas : public QWidget
{
    Q_OBJECT
public:
    // A drag only starts once the pointer has moved this far, in points.
    static constexpr double dragThreshold = 10;

    LayoutCanvas(LayoutDesignerState &state, const ContentStore &store, QWidget *parent = nullptr);

    CanvasGeometry geometry() const;
    // The size tag of a box (only while the size is locked), in widget coordinates.
    std::optional<QRectF> sizeTagRect(const LayoutCell &cell) const;
    // The open exact-size popover, if any.
    ExactSizePopover *popover() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct MoveBox
    {
        QUuid id;
    };
    struct ResizeBox
    {
        QUuid id;
        CellHandle handle;
    };
    struct ResizeCanvas
    {
        CanvasEdge edge;
    };
    using Gesture = std::variant<MoveBox, ResizeBox, ResizeCanvas>;

    // What lies under a point, front to back.
    struct Hit
    {
        std::optional<Gesture> gesture;
        std::optional<QUuid> box;
        bool onCanvas = false;
        std::optional<CanvasEdge> canvasHandle;
    };
    Hit hitTest(const QPointF &point) const;
    std::optional<QUuid> sizeTagAt(const QPointF &point) const;
    void openPopover(const QUuid &id);

    void paintBox(QPainter &painter, const CanvasGeometry &g, const LayoutCell &cell, int number) const;
    void paintCanvasHandle(QPainter &painter, const CanvasGeometry &g, CanvasEdge edge) const;
    QString sizeTagText(const LayoutCell &cell) const;

    LayoutDesignerState &m_state;
    const ContentStore &m_store;
    std::optional<Gesture> m_pending;
    QPointF m_pressPoint;
    bool m_dragging = false;
    QPointer<ExactSizePopover> m_popover;
};
