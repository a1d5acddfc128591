#include "RoomButton.h"

#include "RoomGeometry.h"

#include "platform/Palette.h"
#include "platform/PopupAnchor.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr QSize thumbnailSize(44, 30);

// The room photo filling 44 × 30 points with rounded corners.
QPixmap roomThumbnail(const QImage &image, qreal ratio)
{
    QPixmap thumbnail(thumbnailSize * ratio);
    thumbnail.setDevicePixelRatio(ratio);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(), QSizeF(thumbnailSize)), 3, 3);
    painter.setClipPath(clip);
    const QSizeF filled = QSizeF(image.size()).scaled(QSizeF(thumbnailSize), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), filled);
    target.moveCenter(QRectF(QPointF(), QSizeF(thumbnailSize)).center());
    painter.drawImage(target, image);
    return thumbnail;
}

} // namespace

RoomButton::RoomButton(const QString &roomsFolder, QWidget *parent)
    : QToolButton(parent)
    , m_roomsFolder(roomsFolder)
{
    setAutoRaise(true);
    setToolTip(QStringLiteral("Room view — show product in a room at scale"));
    setIconSize(QSize(17, 17));
    setFixedSize(33, 33);
    setStyleSheet(QStringLiteral("QToolButton { border-radius: 16px; background: %1; }")
                      .arg(palette::lightMaterial().name(QColor::HexArgb)));
    connect(this, &QToolButton::clicked, this, &RoomButton::pickerToggled);
    updateLabel();
}

RoomButton::~RoomButton()
{
    // An open picker goes with the button, which is past hearing of it by then.
    disconnect(m_pickerGone);
}

void RoomButton::setRooms(const std::vector<RoomScene> &rooms)
{
    m_rooms = rooms;
}

void RoomButton::setSelected(const std::optional<QUuid> &roomID)
{
    m_selected = roomID;
    updateLabel();
}

void RoomButton::setPickerShown(bool shown)
{
    if (shown == (m_picker && m_picker->isVisible()))
        return;
    if (shown) {
        showPicker();
    } else {
        QFrame *picker = m_picker;
        m_picker = nullptr;
        picker->close();
    }
}

void RoomButton::showPicker()
{
    // An older picker not yet deleted dismisses nothing once a newer one is open.
    disconnect(m_pickerGone);
    m_picker = new QFrame(this, Qt::Popup);
    popupanchor::closeOnlyOnAnchorPress(m_picker, this);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->setFrameShape(QFrame::StyledPanel);
    m_picker->setMinimumWidth(240);
    auto *column = new QVBoxLayout(m_picker);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);

    const QColor secondary = textstyle::secondary(this);
    QWidget *none = makeRow(symbolicons::symbolPixmap(QStringLiteral("xmark.circle"), secondary, 14, devicePixelRatioF()),
        QStringLiteral("No room"), !m_selected);
    connect(qobject_cast<QPushButton *>(none), &QPushButton::clicked, this, &RoomButton::roomCleared);
    column->addWidget(none);
    auto *divider = new QFrame(m_picker);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);
    const qreal ratio = devicePixelRatioF();
    for (const RoomScene &room : m_rooms) {
        // The thumbnail is read off the main thread at the size shown; its
        // place stays empty until it arrives, and goes when the photo cannot
        // be read, the row keeping its height.
        QWidget *row = makeRow(QPixmap(), room.name, m_selected == room.id);
        auto *picture = row->findChild<QLabel *>(QStringLiteral("thumbnail"));
        picture->setFixedSize(thumbnailSize);
        row->setMinimumHeight(row->layout()->sizeHint().height());
        m_pictures.request(roomgeometry::roomPhotoPath(m_roomsFolder, room.filename),
            QSize(qCeil(thumbnailSize.width() * ratio), qCeil(thumbnailSize.height() * ratio)), PictureLoader::Fit::cover,
            picture, [picture, ratio](const QImage &image) {
                if (image.isNull())
                    picture->hide();
                else
                    picture->setPixmap(roomThumbnail(image, ratio));
            });
        connect(qobject_cast<QPushButton *>(row), &QPushButton::clicked, this, [this, room] { emit roomChosen(room); });
        column->addWidget(row);
    }
    m_picker->adjustSize();
    // Opens beside the button, towards the preview.
    const QPoint at = mapToGlobal(QPoint(-m_picker->width() - 4, height() - m_picker->height()));
    m_picker->move(at);
    // Gone without a newer picker in its place: closed from outside (a click
    // elsewhere, Escape; m_picker still names it) or by setPickerShown (m_picker
    // already cleared). The dying picker is no longer a QFrame, so m_picker is
    // cleared without being read: reading it would cast the dying object back.
    m_pickerGone = connect(m_picker, &QObject::destroyed, this, [this] {
        m_picker.clear();
        emit pickerDismissed();
    });
    m_picker->show();
}

QWidget *RoomButton::makeRow(const QPixmap &icon, const QString &text, bool checked)
{
    auto *row = new QPushButton(m_picker);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    auto *items = new QHBoxLayout(row);
    items->setContentsMargins(12, 8, 12, 8);
    items->setSpacing(10);
    auto *picture = new QLabel(row);
    picture->setObjectName(QStringLiteral("thumbnail"));
    if (!icon.isNull())
        picture->setPixmap(icon);
    items->addWidget(picture);
    auto *name = new QLabel(row);
    name->setTextFormat(Qt::PlainText);
    name->setText(text);
    items->addWidget(name);
    items->addStretch();
    if (checked) {
        auto *check = new QLabel(row);
        check->setObjectName(QStringLiteral("checkmark"));
        check->setPixmap(symbolicons::symbolPixmap(
            QStringLiteral("checkmark"), palette().color(QPalette::Highlight), 13, devicePixelRatioF()));
        items->addWidget(check);
    }
    row->setMinimumHeight(items->sizeHint().height());
    return row;
}

void RoomButton::updateLabel()
{
    setIcon(symbolicons::symbolIcon(
        m_selected ? QStringLiteral("house.fill") : QStringLiteral("house"), palette().color(QPalette::WindowText), 17));
}
