#pragma once

#include "Scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QTimer;

// The real clock: a monotonic timer and precise single-shot Qt timers.
class QtScheduler : public QObject, public Scheduler
{
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;

    double now() const override;
    Token after(double seconds, std::function<void()> action) override;
    void cancel(Token token) override;

private:
    QElapsedTimer m_clock;
    QHash<Token, QTimer *> m_timers;
    Token m_nextToken = 1;
};
