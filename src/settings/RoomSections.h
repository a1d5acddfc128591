#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include "store/PictureLoader.h"

#include <QPointer>
#include <QUuid>

class QWidget;

// The rows of the Rooms tab's "Room images" section: the studio's room
// photos with their thumbnail, name and scale, their import, calibration and
// removal. Everything goes through the store's room operations. A small
// value: the controls' handlers keep their own copies of it. The thumbnails
// are read by `pictures`, which must outlive the rows.
class RoomSections
{
public:
    RoomSections(const SettingsContext &context, PictureLoader &pictures);

    QWidget *rooms() const;

private:
    QWidget *roomRow(const QUuid &id) const;
    void importRooms(QWidget *from) const;
    void calibrate(const QUuid &id, QWidget *from) const;

    SettingsContext m_context;
    // Gone with the pane, while a retired row may still wait for deletion.
    QPointer<PictureLoader> m_pictures;
    SettingsBinder m_binder;
};
