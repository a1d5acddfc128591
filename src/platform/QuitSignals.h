#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Turns the signals by which the system asks a program to end (SIGTERM at
// logout or shutdown, SIGINT, SIGHUP) into an ordinary quit of the event
// loop, so the quit steps run as they do for a quit from the menu. One
// instance per run, made after the application object. A signal that was
// ignored when the program started (a background job's SIGINT, nohup's
// SIGHUP) stays ignored. Each quit signal is logged with its sender.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

    // The signals this instance turns into a quit, and those it left ignored.
    const QList<int> &handled() const { return m_handled; }
    const QList<int> &keptIgnored() const { return m_keptIgnored; }

    // Whether the signal is set to be ignored right now.
    static bool ignoredAtStart(int signal);

signals:
    // A quit signal arrived; the event loop is asked to end right after.
    void quitRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_handled;
    QList<int> m_keptIgnored;
};
