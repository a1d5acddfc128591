#pragma once

#include <QList>
#include <QObject>

#include <csignal>
#include <vector>

class QSocketNotifier;

// Turns the signals by which the system asks a program to end (SIGTERM at
// logout or shutdown, SIGINT, SIGHUP) into the end of the event loop. The
// loop ends at once, with no window asked first: a window may refuse to close
// (the main window waits for its saves without limit), and one signal must be
// enough. The program's end steps (aboutToQuit) then wait against the one
// deadline (platform/QuitDeadline.h). One instance per run, made after the
// application object; going, it puts back the actions it replaced. A signal
// that was ignored when the program started (a background job's SIGINT,
// nohup's SIGHUP) stays ignored. Each quit signal is logged with its sender.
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
    // A quit signal arrived; the event loop ends right after.
    void quitRequested(int signal);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_handled;
    QList<int> m_keptIgnored;
    // What each handled signal did before, put back at the end.
    std::vector<struct sigaction> m_previous;
};
