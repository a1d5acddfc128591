/*
 * Draws the layout designer's canvas and turns mouse gestures into edits of the shared designer
 * state. Painting and hit testing both place things through geometry(), which refits the canvas to
 * the current widget size on every call, so the two always agree. A left press stores a pending
 * gesture from hitTest. Moves past dragThreshold pass the total offset to the state's move, resize
 * or canvas-resize step, and the release ends the gesture. The state's changed signal triggers a
 * repaint. A double-click on a size tag opens ExactSizePopover for that box.
 */
#include "LayoutCanvas.h"

#include "DesignerStyle.h"
#include "ExactSizePopover.h"
#include "LayoutDesignerState.h"

#include "platform/Fonts.h"
#include "platform/SymbolIcons.h"
#include "store/ContentStore.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {

QColor grey(double white, double alpha = 1.0)
{
    return QColor::fromRgbF(white, white, white, alpha);
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(alpha);
    return c;
}

QFont numberFont(const QFont &base)
{
    QFont f = fonts::shrunk(base, 1, 8);
    f.setBold(true);
    return f;
}

QFont tagFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(9);
    f.setWeight(QFont::Medium);
    return f;
}

QPainterPath capsule(const QRectF &r)
{
    QPainterPath path;
    // A radius of half the shorter side rounds both ends completely, giving a pill shape.
    const double radius = std::min(r.width(), r.height()) / 2;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

LayoutCanvas::LayoutCanvas(LayoutDesignerState &state, const ContentStore &store, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_store(store)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(false);
    // Every state change repaints the canvas, which keeps no copy of the layout.
    connect(&m_state, &LayoutDesignerState::changed, this, qOverload<>(&QWidget::update));
}

ExactSizePopover *LayoutCanvas::popover() const
{
    return m_popover;
}

CanvasGeometry LayoutCanvas::geometry() const
{
    // This is recomputed from the widget size each time, so a resize never leaves stale positions.
    return canvasgeometry::fitCanvas(canvasgeometry::canvasAspect(m_state.layout()), width(), height());
}

QString LayoutCanvas::sizeTagText(const LayoutCell &cell) const
{
    const AppSettings &settings = m_store.settings();
    const CustomLayout &l = m_state.layout();
    // The real size is the box's fraction times the locked canvas size. For example, 0.5 of a
    // 10-inch width passes 5 to lengthNumberText.
    return settings.lengthNumberText(cell.w * l.lockedWidthInches) + QStringLiteral(" × ")
        + settings.lengthNumberText(cell.h * l.lockedHeightInches) + QLatin1Char(' ') + designerstyle::unitText(settings);
}

std::optional<QRectF> LayoutCanvas::sizeTagRect(const LayoutCell &cell) const
{
    // A box has a real size, and so a tag, only while the layout's size is locked.
    if (!m_state.layout().lockSize)
        return std::nullopt;
    const QRectF frame = geometry().boxFrame(cell);
    const QFontMetricsF numberMetrics(numberFont(font()));
    const QFontMetricsF tagMetrics(tagFont(font()));
    // The tag sits just under the number: a 4-point inset plus the number line's height plus 1,
    // matching where paintBox draws the number.
    const double top = frame.top() + 4 + numberMetrics.height() + 1;
    return QRectF(frame.left() + 4, top, tagMetrics.horizontalAdvance(sizeTagText(cell)) + 6, tagMetrics.height() + 2);
}

void LayoutCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), grey(0.16));

    const CanvasGeometry g = geometry();
    const CustomLayout &l = m_state.layout();
    const QRectF canvas = g.canvasRect();
    // A cluster layout gets a dark canvas; any other kind gets a light one.
    painter.fillRect(canvas, grey(l.kind == ProductKind::cluster ? 0.22 : 0.92));
    painter.setPen(QPen(grey(0.5, 0.4), 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is inset by half a point, so the 1-point line falls on whole pixels inside the
    // canvas.
    painter.drawRect(canvas.adjusted(0.5, 0.5, -0.5, -0.5));

    for (size_t i = 0; i < l.cells.size(); ++i) {
        // A box's number is the position of the first cell with its id.
        const auto first
            = std::find_if(l.cells.begin(), l.cells.end(), [&](const LayoutCell &c) { return c.id == l.cells[i].id; });
        // Example: ids A, B, A are numbered 1, 2, 1.
        paintBox(painter, g, l.cells[i], int(first - l.cells.begin()) + 1);
    }
    // The canvas bars are painted last, so no box covers them.
    for (const CanvasEdge edge : shownCanvasEdges)
        paintCanvasHandle(painter, g, edge);
}

void LayoutCanvas::paintBox(QPainter &painter, const CanvasGeometry &g, const LayoutCell &cell, int number) const
{
    const QRectF frame = g.boxFrame(cell);
    const bool selected = m_state.selected() == cell.id;
    const QColor accent = designerstyle::accent(this);

    QPainterPath outline;
    switch (cell.shape) {
    case CellShape::rectangle:
        outline.addRect(frame);
        break;
    case CellShape::rounded: {
        // The corner radius is 12% of the frame's shorter side, so it scales with the box.
        const double radius = 0.12 * std::min(frame.width(), frame.height());
        outline.addRoundedRect(frame, radius, radius);
        break;
    }
    case CellShape::oval:
    case CellShape::circle:
        outline.addEllipse(frame);
        break;
    }
    // The translucent fill lets overlapping boxes show through each other.
    painter.fillPath(outline, withAlpha(accent, selected ? 0.35 : 0.20));
    painter.strokePath(outline, selected ? QPen(accent, 2) : QPen(QColor::fromRgbF(1, 1, 1, 0.7), 1));

    // The label: the number, and the real size while the size is locked.
    painter.setFont(numberFont(font()));
    painter.setPen(Qt::white);
    const QFontMetricsF numberMetrics(painter.font());
    painter.drawText(QPointF(frame.left() + 4, frame.top() + 4 + numberMetrics.ascent()), QString::number(number));
    if (const auto tag = sizeTagRect(cell)) {
        QPainterPath background;
        background.addRoundedRect(*tag, 3, 3);
        painter.fillPath(background, QColor::fromRgbF(0, 0, 0, 0.4));
        painter.setFont(tagFont(font()));
        painter.setPen(Qt::white);
        painter.drawText(tag->adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter, sizeTagText(cell));
    }

    // Only the selected box shows handles, which matches hitTest, since hitTest tests handles only
    // for that box.
    if (!selected)
        return;
    for (const CellHandle handle : allCellHandles) {
        const QRectF r = CanvasGeometry::handleRect(frame, handle);
        const bool corner = handle == CellHandle::topLeft || handle == CellHandle::topRight || handle == CellHandle::bottomLeft
            || handle == CellHandle::bottomRight;
        if (corner) {
            painter.fillRect(r, accent);
        } else {
            const QPainterPath path = capsule(r);
            painter.fillPath(path, Qt::white);
            // The outline is inset by 1, so the 2-point stroke stays within the white capsule.
            painter.strokePath(capsule(r.adjusted(1, 1, -1, -1)), QPen(accent, 2));
        }
    }
}

void LayoutCanvas::paintCanvasHandle(QPainter &painter, const CanvasGeometry &g, CanvasEdge edge) const
{
    const QRectF r = g.canvasHandleRect(edge);
    painter.fillPath(capsule(r), grey(0.75));
    const bool across = edge == CanvasEdge::left || edge == CanvasEdge::right;
    const QPixmap icon
        = symbolicons::symbolPixmap(across ? QStringLiteral("arrow.left.and.right") : QStringLiteral("arrow.up.and.down"),
            grey(0.35), 8, devicePixelRatioF());
    // The 8-point icon is centred by shifting it back by half its size.
    painter.drawPixmap(QPointF(r.center().x() - 4, r.center().y() - 4), icon);
}

LayoutCanvas::Hit LayoutCanvas::hitTest(const QPointF &point) const
{
    Hit hit;
    const CanvasGeometry g = geometry();
    // The canvas bars are tested first, so they win over any box under the pointer.
    for (const CanvasEdge edge : shownCanvasEdges) {
        if (g.canvasHandleRect(edge).contains(point)) {
            hit.gesture = ResizeCanvas { edge };
            hit.canvasHandle = edge;
            return hit;
        }
    }
    const auto &cells = m_state.layout().cells;
    // The list is walked in reverse because later boxes are painted on top, so the topmost box
    // under the pointer wins.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        const QRectF frame = g.boxFrame(*it);
        // The handles overhang the frame, so they are tested before the frame itself, and only for
        // the selected box.
        if (m_state.selected() == it->id) {
            for (const CellHandle handle : allCellHandles) {
                if (CanvasGeometry::handleRect(frame, handle).contains(point)) {
                    hit.gesture = ResizeBox { it->id, handle };
                    hit.box = it->id;
                    return hit;
                }
            }
        }
        if (frame.contains(point)) {
            hit.gesture = MoveBox { it->id };
            hit.box = it->id;
            return hit;
        }
    }
    // onCanvas lets a press on empty canvas clear the selection, while a press outside the canvas
    // keeps it.
    hit.onCanvas = g.canvasRect().contains(point);
    return hit;
}

std::optional<QUuid> LayoutCanvas::sizeTagAt(const QPointF &point) const
{
    const auto &cells = m_state.layout().cells;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (const auto tag = sizeTagRect(*it); tag && tag->contains(point))
            return it->id;
        if (geometry().boxFrame(*it).contains(point))
            return std::nullopt; // a box above covers the tags below
    }
    return std::nullopt;
}

void LayoutCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Hit hit = hitTest(event->position());
    m_pending = hit.gesture;
    m_pressPoint = event->position();
    m_dragging = false;
    // A press on a box selects that box. A handle press keeps the selection as it is, because
    // handles exist only on the selected box. An empty spot on the canvas deselects.
    if (hit.box && !std::holds_alternative<ResizeBox>(*hit.gesture))
        m_state.select(hit.box);
    else if (!hit.gesture && hit.onCanvas)
        m_state.select(std::nullopt);
}

void LayoutCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pending)
        return;
    // This is the total offset from the press rather than the change since the last event, because
    // the state measures each step from the gesture's start.
    const QPointF t = event->position() - m_pressPoint;
    // Until the pointer moves the threshold distance nothing is edited, so a plain click only
    // selects. Once past it, every later move applies, even one back near the press point.
    if (!m_dragging && std::hypot(t.x(), t.y()) < dragThreshold)
        return;
    m_dragging = true;
    const CanvasGeometry g = geometry();
    if (const auto *move = std::get_if<MoveBox>(&*m_pending))
        m_state.dragBox(move->id, t.x(), t.y(), g.dispW, g.dispH);
    else if (const auto *resize = std::get_if<ResizeBox>(&*m_pending))
        m_state.resizeBox(resize->id, resize->handle, t.x(), t.y(), g.dispW, g.dispH);
    else if (const auto *canvas = std::get_if<ResizeCanvas>(&*m_pending))
        m_state.resizeCanvas(canvas->edge, t.x(), t.y(), g.dispW, g.dispH);
}

void LayoutCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a real drag is ended, so no end call runs without a step before it.
    if (m_pending && m_dragging) {
        if (const auto *move = std::get_if<MoveBox>(&*m_pending))
            m_state.endMove(move->id);
        else if (const auto *resize = std::get_if<ResizeBox>(&*m_pending))
            m_state.endResize(resize->id);
        else
            m_state.endCanvasResize();
    }
    m_pending.reset();
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void LayoutCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click on a size tag opens the popover instead of starting a gesture.
    if (event->button() == Qt::LeftButton) {
        if (const auto id = sizeTagAt(event->position())) {
            openPopover(*id);
            return;
        }
    }
    // Any other double click counts as a second press.
    mousePressEvent(event);
}

void LayoutCanvas::openPopover(const QUuid &id)
{
    const LayoutCell *cell = nullptr;
    for (const LayoutCell &c : m_state.layout().cells) {
        if (c.id == id) {
            cell = &c;
            break;
        }
    }
    // An id no longer in the layout, or an unlocked size, gives no tag, and nothing opens.
    const auto tag = cell ? sizeTagRect(*cell) : std::nullopt;
    if (!tag)
        return;
    // This must come before the popover is built, because the popover's constructor reads the edit
    // values that openExactSize fills.
    m_state.openExactSize(id, designerstyle::unitFactor(m_store.settings()));
    if (m_popover)
        m_popover->close();
    m_popover = new ExactSizePopover(m_state, m_store, id, this);
    // The tag is in widget points, but the popover is placed in global screen coordinates.
    const QRect local = tag->toAlignedRect();
    m_popover->showPointingAt(QRect(mapToGlobal(local.topLeft()), local.size()));
}

void LayoutCanvas::keyPressEvent(QKeyEvent *event)
{
    // deleteKeyPress reports whether it used the key. An unused key goes on as usual.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && m_state.deleteKeyPress()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event); // passes the key on
}

bool LayoutCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPointF point = help->pos();
        QString tip;
        // A canvas bar's tip takes precedence over a size tag's tip.
        if (hitTest(point).canvasHandle)
            tip = QStringLiteral("Drag to resize the canvas");
        else if (sizeTagAt(point))
            tip = QStringLiteral("Double-click to type an exact size");
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // The event counts as handled even when there is no tip, so the base widget shows no
        // tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}
