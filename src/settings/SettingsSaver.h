#pragma once

#include <QObject>

class ContentStore;

// Saves the studio data after every change of the store's settings, each
// slider step and keystroke included, while it lives. Creating it saves
// nothing.
class SettingsSaver : public QObject
{
    Q_OBJECT
public:
    explicit SettingsSaver(ContentStore &store, QObject *parent = nullptr);
};
