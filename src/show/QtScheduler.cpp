/*
 * Implements Scheduler on Qt: now reads a monotonic timer started at construction, and each after
 * call makes its own single-shot precise QTimer, kept under a growing token until it fires or is
 * cancelled.
 */
#include "QtScheduler.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

QtScheduler::~QtScheduler()
{
    for (QTimer *timer : std::as_const(m_timers))
        delete timer;
}

double QtScheduler::now() const
{
    return double(m_clock.nsecsElapsed()) / 1e9;
}

Scheduler::Token QtScheduler::after(double seconds, std::function<void()> action)
{
    // Tokens start at 1 and only grow, so 0 is never handed out.
    const Token token = m_nextToken++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // Rounds up to whole milliseconds and clamps to fit an int; 0.0015 seconds becomes 2 ms, and
    // NaN or infinite delays fire at once.
    const double ms = std::isfinite(seconds) ? std::clamp(std::ceil(seconds * 1000.0), 0.0, 2.0e9) : 0.0;
    connect(timer, &QTimer::timeout, this, [this, token, action = std::move(action)] {
        // The timer leaves the table before the action runs, so cancelling its own token from
        // inside the action is ignored.
        QTimer *fired = m_timers.take(token);
        if (fired)
            fired->deleteLater();
        action();
    });
    m_timers.insert(token, timer);
    timer->start(int(ms));
    return token;
}

void QtScheduler::cancel(Token token)
{
    if (QTimer *timer = m_timers.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}
