#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals by which the system asks a program to end (SIGTERM at
// logout or shutdown, SIGINT, SIGHUP) into an ordinary quit of the event
// loop, so the quit steps run as they do for a quit from the menu. One
// instance per run, made after the application object.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // A quit signal arrived; the event loop is asked to end right after.
    void quitRequested();

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
