#pragma once

#include "platform/PdfImage.h"
#include "store/PdfPictureThread.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// A PDF logo's drawing (StoreEnvironment::drawPdfLogo) that lasts as long as
// the test wants, as one whose loading does not end would: each drawing waits
// until the test lets it go, in order, and is then refused as too slow or
// drawn for real. A drawing left waiting longer than `bound` goes on its own,
// refused, and says so, so that a test which would wait for ever fails
// instead. Destroying it lets every drawing go and waits until none is held.
class HeldPdfDrawing
{
public:
    enum class Outcome { tooSlow, drawn };

    explicit HeldPdfDrawing(std::chrono::seconds bound = std::chrono::seconds(20))
        : m_bound(bound)
    {
    }
    ~HeldPdfDrawing()
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_held == 0; });
    }
    HeldPdfDrawing(const HeldPdfDrawing &) = delete;
    HeldPdfDrawing &operator=(const HeldPdfDrawing &) = delete;

    auto hook()
    {
        return [this](const QString &path, const std::atomic<bool> &stop) { return draw(path, stop); };
    }

    // How many drawings began, and of which files.
    int entered() const
    {
        const std::lock_guard lock(m_mutex);
        return int(m_paths.size());
    }
    QStringList paths() const
    {
        const std::lock_guard lock(m_mutex);
        return m_paths;
    }
    // Whether a drawing is being held now.
    bool holding() const
    {
        const std::lock_guard lock(m_mutex);
        return m_held > 0;
    }
    // The thread of the latest drawing, while it exists.
    QPointer<QThread> thread() const
    {
        const std::lock_guard lock(m_mutex);
        return m_thread;
    }
    bool watchdogFired() const
    {
        const std::lock_guard lock(m_mutex);
        return m_fired;
    }

    // Lets the next drawing in order go (now, or when it begins).
    void release(Outcome outcome)
    {
        const std::lock_guard lock(m_mutex);
        m_outcomes.push_back(outcome);
        m_changed.notify_all();
    }

private:
    Result<QImage> draw(const QString &path, const std::atomic<bool> &stop)
    {
        Outcome outcome = Outcome::tooSlow;
        {
            std::unique_lock lock(m_mutex);
            const std::size_t turn = std::size_t(m_paths.size());
            m_paths << path;
            m_thread = QThread::currentThread();
            ++m_held;
            if (m_changed.wait_for(lock, m_bound, [&] { return m_closing || m_outcomes.size() > turn; })) {
                if (m_outcomes.size() > turn)
                    outcome = m_outcomes[turn];
            } else {
                m_fired = true;
            }
            --m_held;
            m_changed.notify_all();
        }
        if (outcome == Outcome::drawn)
            return PdfPictureThread::drawFile(path, stop);
        return Failure { QStringLiteral("The PDF's page takes too long to draw to use as a logo.") };
    }

    const std::chrono::seconds m_bound;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_paths;
    std::vector<Outcome> m_outcomes;
    QPointer<QThread> m_thread;
    int m_held = 0;
    bool m_closing = false;
    bool m_fired = false;
};
