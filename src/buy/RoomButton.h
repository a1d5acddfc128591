#pragma once

#include "model/RoomScene.h"
#include "store/PictureLoader.h"

#include <QFrame>
#include <QPointer>
#include <QToolButton>

#include <optional>
#include <vector>

// The preview's room button and its picker: "No room" and one row per
// calibrated room, with the room's thumbnail and a check on the one shown.
// It only asks; its owner sets the selection and whether the picker shows.
class RoomButton : public QToolButton
{
    Q_OBJECT
public:
    explicit RoomButton(const QString &roomsFolder, QWidget *parent = nullptr);
    ~RoomButton() override;

    // The calibrated rooms offered, in their stored order.
    void setRooms(const std::vector<RoomScene> &rooms);
    void setSelected(const std::optional<QUuid> &roomID);
    // The picker while it is open, else null.
    QFrame *picker() const { return m_picker; }
    void setPickerShown(bool shown);

signals:
    // The button was clicked to open or close the picker.
    void pickerToggled();
    // The picker closed on its own (a click outside it, Escape).
    void pickerDismissed();
    void roomChosen(const RoomScene &room);
    void roomCleared();

private:
    void showPicker();
    QWidget *makeRow(const QPixmap &icon, const QString &text, bool checked);
    void updateLabel();

    QString m_roomsFolder;
    std::vector<RoomScene> m_rooms;
    std::optional<QUuid> m_selected;
    QPointer<QFrame> m_picker; // deleted when it closes
    QMetaObject::Connection m_pickerGone; // the open picker's going
    // Reads the rooms' thumbnails at the size shown.
    PictureLoader m_pictures;
};
