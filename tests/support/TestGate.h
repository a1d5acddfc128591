#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A gate at which a test double of a read waits until the test opens it: a
// read that does not return, for as long as the test needs one. Should the
// code under test wait for that read all the same, a watchdog opens the gate
// once `bound` has passed, so the test fails instead of hanging. The doubles
// hold the gate's state, so a read left behind may outlast the gate; the
// gate opens when it goes.
class TestGate
{
public:
    explicit TestGate(std::chrono::seconds bound = std::chrono::seconds(20))
        : m_state(std::make_shared<State>())
    {
        m_watchdog = std::thread([state = m_state, bound] {
            std::unique_lock lock(state->mutex);
            if (state->changed.wait_for(lock, bound, [&] { return state->open; }))
                return;
            state->open = true;
            state->watchdogOpened = true;
            state->changed.notify_all();
        });
    }
    ~TestGate()
    {
        open();
        m_watchdog.join();
    }
    TestGate(const TestGate &) = delete;
    TestGate &operator=(const TestGate &) = delete;

    // For the double: waits at the gate until it is open.
    std::function<void()> waiter() const
    {
        return [state = m_state] {
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
            --state->waiting;
            state->changed.notify_all();
        };
    }
    // Whether `count` reads were waiting at the gate at once before it opened.
    bool reached(int count) const
    {
        std::unique_lock lock(m_state->mutex);
        m_state->changed.wait(lock, [&] { return m_state->waiting >= count || m_state->open; });
        return m_state->waiting >= count && !m_state->open;
    }
    void open()
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }
    // Whether the watchdog had to open it.
    bool watchdogOpened() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->watchdogOpened;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        int waiting = 0;
        bool open = false;
        bool watchdogOpened = false;
    };
    std::shared_ptr<State> m_state;
    std::thread m_watchdog;
};
