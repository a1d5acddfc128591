#pragma once

#include "ProductPreview.h"

#include "model/RoomScene.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

// The product hanging in a calibrated room photo at its true size: the photo
// fitted into the view and centred, the product drawn at the room's scale and
// dragged anywhere over it, with a header that names the room and leaves the
// room view. Laid over the plain preview: without a readable calibrated room
// it draws nothing, so the preview beneath shows, while its header stays and
// drags still move the product's place.
class RoomView : public QWidget
{
    Q_OBJECT
public:
    explicit RoomView(const QString &roomsFolder, QWidget *parent = nullptr);

    // How to draw the product at a points-per-inch factor.
    // The product at a points-per-inch factor; shadow: it casts the preview's shadow.
    void setProduct(ProductPreview::Drawing drawing, bool shadow);
    void setRoom(const std::optional<RoomScene> &room);
    const std::optional<RoomScene> &room() const { return m_room; }
    // The product's displacement from the view's centre, in points.
    void setRoomOffset(const QSizeF &offset);
    QSizeF roomOffset() const { return m_offset; }
    // Whether the room photo is drawn: a room with a scale and a readable photo.
    bool showsRoom() const;
    // Points per real inch of the room as drawn now; 0 without the room drawn.
    double pointsPerInch() const;
    QWidget *header() const { return m_header; }

    QSize sizeHint() const override { return { 800, 600 }; }

signals:
    // A drag of the product, translation measured from where it began.
    void dragChanged(const QPointF &translation);
    void dragEnded();
    // "Exit room view" was clicked.
    void roomExited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeHeader();

    QString m_roomsFolder;
    std::optional<RoomScene> m_room;
    QImage m_photo; // the selected room's photo, read when the room is chosen
    ProductPreview::Drawing m_drawing;
    bool m_shadow = false;
    QSizeF m_offset { 0, 0 };
    std::optional<QPointF> m_pressAt;
    QWidget *m_header = nullptr;
    QLabel *m_roomName = nullptr;
    QToolButton *m_exit = nullptr;
};
