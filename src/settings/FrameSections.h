#pragma once

#include "SettingsBinder.h"
#include "SettingsContext.h"

#include <QUuid>

class QWidget;

// The rows of the Products tab's Frames and Mount colours sections. A small
// value: the controls' handlers keep their own copies of it.
class FrameSections
{
public:
    explicit FrameSections(const SettingsContext &context);

    QWidget *frames() const;
    QWidget *mounts() const;

private:
    QWidget *frameRow(const QUuid &id) const;
    QWidget *mountRow(const QUuid &id) const;
    void importSwatches(QWidget *from) const;

    SettingsContext m_context;
    SettingsBinder m_binder;
};
