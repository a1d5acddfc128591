#include "FirstShowLog.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <QWindow>

Q_LOGGING_CATEGORY(startupLog, "kestova.startup", QtInfoMsg)

namespace {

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
                qCDebug(startupLog, "first window shown after %lld ms", static_cast<long long>(launched.elapsed()));
            });
            deleteLater();
        }
        return false;
    }

private:
    QElapsedTimer m_launched;
};

} // namespace

namespace firstshowlog {

void logFirstShow(QWidget &window, QElapsedTimer launched)
{
    if (!startupLog().isDebugEnabled())
        return;
    QWindow *handle = window.windowHandle();
    if (!handle)
        return;
    handle->installEventFilter(new FirstExposeWatch(handle, launched));
}

} // namespace firstshowlog
