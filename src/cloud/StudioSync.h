#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Where the studio settings sync stands, as the sidebar's sync button shows it.
struct SyncStatus
{
    enum class Kind { idle, syncing, synced, error };

    Kind kind = Kind::idle;
    QDateTime date; // of the last successful sync, when synced
    QString text; // what failed, when error

    bool operator==(const SyncStatus &) const = default;
};

// The studio settings sync as the main window uses it: its status, the
// backend row it syncs with, and a sync started without waiting.
class StudioSync : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual SyncStatus status() const = 0;
    virtual void setRowID(const QString &rowID) = 0;
    // Starts a sync and returns at once; the outcome shows in status().
    virtual void sync() = 0;
    // Start making this computer's copy the cloud's, or the cloud's copy this
    // computer's, whatever the times; the outcome shows in status().
    virtual void forceUpload() = 0;
    virtual void forceDownload() = 0;

signals:
    void statusChanged();
};
