#include "RecordingDisk.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>

std::function<Result<void>(const QString &, const QByteArray &)> RecordingDisk::writer()
{
    return [this](const QString &path, const QByteArray &bytes) { return write(path, bytes); };
}

Result<void> RecordingDisk::write(const QString &path, const QByteArray &bytes)
{
    const QString file = QFileInfo(path).fileName();
    {
        std::unique_lock lock(m_mutex);
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
        ++m_held;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_holding; });
        --m_held;
        const auto failure = std::find_if(m_failures.begin(), m_failures.end(), [&](const auto &f) { return f.first == file; });
        if (failure != m_failures.end()) {
            const QString error = failure->second;
            m_failures.erase(failure);
            --m_running;
            return Failure { error };
        }
        m_writes.push_back({ file, bytes, QThread::currentThread() == QCoreApplication::instance()->thread() });
    }
    const Result<void> written = atomicfile::writeFileAtomically(path, bytes);
    const std::lock_guard lock(m_mutex);
    --m_running;
    return written;
}

void RecordingDisk::hold()
{
    const std::lock_guard lock(m_mutex);
    m_holding = true;
}

void RecordingDisk::release()
{
    {
        const std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    m_changed.notify_all();
}

bool RecordingDisk::waitUntilHeld()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held > 0; });
}

void RecordingDisk::failNext(const QString &file, const QString &error)
{
    const std::lock_guard lock(m_mutex);
    m_failures.emplace_back(file, error);
}

void RecordingDisk::clear()
{
    const std::lock_guard lock(m_mutex);
    m_writes.clear();
}

std::vector<RecordingDisk::Write> RecordingDisk::writes() const
{
    const std::lock_guard lock(m_mutex);
    return m_writes;
}

QStringList RecordingDisk::files() const
{
    QStringList out;
    for (const Write &w : writes())
        out.append(w.file);
    return out;
}

int RecordingDisk::count(const QString &file) const
{
    return int(files().count(file));
}

int RecordingDisk::mostAtOnce() const
{
    const std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}
