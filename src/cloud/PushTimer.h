#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// The settings sync's one pending push: started again by every change, so
// only the last of a burst fires. Tests replace it with a timer they fire by
// hand against their own clock.
class PushTimer
{
public:
    virtual ~PushTimer() = default;
    // Replaces any pending call.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// On the main thread's event loop, with a monotonic clock.
class QtPushTimer : public PushTimer
{
public:
    QtPushTimer();

    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
