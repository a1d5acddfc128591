#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO for tests of code that must never block on one. Should that code
// block opening it for reading all the same, a watchdog opens and closes the
// writing end once `bound` has passed (and again for every later reader), so
// the reader sees an empty file and the test fails instead of hanging.
class TestFifo
{
public:
    explicit TestFifo(const QString &path, std::chrono::seconds bound = std::chrono::seconds(20))
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (!m_made)
            return;
        m_watchdog = std::thread([this, bound] {
            std::unique_lock lock(m_mutex);
            if (m_stop.wait_for(lock, bound, [this] { return m_stopped; }))
                return;
            // From then on every reader that opens it is let go, as one
            // reader may open it again after its first open was let go.
            do {
                // Succeeds only while a reader waits in its open.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_fired = true;
                    ::close(fd);
                }
            } while (!m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopped; }));
        });
    }
    ~TestFifo()
    {
        if (m_watchdog.joinable()) {
            {
                const std::lock_guard lock(m_mutex);
                m_stopped = true;
            }
            m_stop.notify_all();
            m_watchdog.join();
        }
    }
    TestFifo(const TestFifo &) = delete;
    TestFifo &operator=(const TestFifo &) = delete;

    bool made() const { return m_made; }
    // Whether something was found blocked opening the FIFO.
    bool watchdogFired() const { return m_fired; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_fired { false };
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopped = false;
    std::thread m_watchdog;
};
