#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include "store/PictureLoader.h"

#include <QPointer>
#include <QUuid>

class QWidget;

// The rows of the Products tab's Frames and Mount colours sections. A small
// value: the controls' handlers keep their own copies of it. The swatches are
// read by `pictures`, which must outlive the rows.
class FrameSections
{
public:
    FrameSections(const SettingsContext &context, PictureLoader &pictures);

    QWidget *frames() const;
    QWidget *mounts() const;

private:
    QWidget *frameRow(const QUuid &id) const;
    QWidget *mountRow(const QUuid &id) const;
    void importSwatches(QWidget *from) const;

    SettingsContext m_context;
    // Gone with the pane, while a retired row may still wait for deletion.
    QPointer<PictureLoader> m_pictures;
    SettingsBinder m_binder;
};
