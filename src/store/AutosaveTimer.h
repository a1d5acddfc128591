#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// The repeating timer behind autosave and backups. Started once (by the first
// decision of a run) and never stopped; each firing calls `tick`, which runs
// the autosave and then the backup check. Owned by the store, so it never
// outlives it.
class AutosaveTimer : public QObject
{
    Q_OBJECT

public:
    explicit AutosaveTimer(
        std::function<void()> tick, std::chrono::milliseconds interval = std::chrono::seconds(20), QObject *parent = nullptr);

    // The first call starts the timer; later calls change nothing.
    void start();
    bool isStarted() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};
