#include "FirstShowLog.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <ctime>

Q_LOGGING_CATEGORY(startupLog, "kestova.startup", QtInfoMsg)

namespace {

// The main thread's processor time since the program was started, the
// dynamic loader's work included: unlike the wall-clock count it hardly
// depends on what else the computer is doing.
long long mainThreadCpuMs()
{
    timespec t {};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return -1;
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

class FirstExposeWatch : public QObject
{
public:
    FirstExposeWatch(QWindow *window, QElapsedTimer launched)
        : QObject(window)
        , m_launched(launched)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // The widgets paint while the expose is handled: the next pass of
            // the event loop comes after the first frame.
            QTimer::singleShot(0, watched, [launched = m_launched] {
                qCDebug(startupLog, "first window shown after %lld ms (main thread's processor time %lld ms)",
                    static_cast<long long>(launched.elapsed()), mainThreadCpuMs());
            });
            deleteLater();
        }
        return false;
    }

private:
    QElapsedTimer m_launched;
};

} // namespace

void logFirstShow(QWidget &window, QElapsedTimer launched)
{
    if (!startupLog().isDebugEnabled())
        return;
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    handle->installEventFilter(new FirstExposeWatch(handle, launched));
}
