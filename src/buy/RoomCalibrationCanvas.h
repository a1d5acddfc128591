#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

// The room photo of the calibration sheet, fitted and centred on a dark
// ground, on which a drag draws the measuring line. The first drag sets both
// ends; every later drag moves only the second end.
class RoomCalibrationCanvas : public QWidget
{
    Q_OBJECT
public:
    // A drag starts a line only after moving this far, in points.
    static constexpr double minimumDrag = 4;

    explicit RoomCalibrationCanvas(QImage photo, QWidget *parent = nullptr);

    bool hasLine() const { return m_start && m_end; }
    std::optional<QPointF> lineStart() const { return m_start; }
    std::optional<QPointF> lineEnd() const { return m_end; }
    // The line's length in the photo's pixels with the photo drawn in a canvas of size.
    double pixelLength(const QSizeF &size) const;
    // The line's length in the photo's pixels as the canvas is drawn now.
    double pixelLength() const { return pixelLength(QSizeF(size())); }

    QSize sizeHint() const override { return { 760, 440 }; }

signals:
    void lineChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dragTo(const QPointF &at);

    QImage m_photo;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_end;
};
