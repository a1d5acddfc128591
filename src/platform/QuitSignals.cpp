#include "QuitSignals.h"

#include "QuitDeadline.h"

#include "model/SystemLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end is used by the handler, which may only make async-signal-safe calls.
int g_pipe[2] = { -1, -1 };
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

// What the handler passes on: one whole record per signal.
struct Delivery
{
    int signal;
    pid_t sender;
    // When it arrived, on the monotonic clock (the steady clock's).
    timespec at;
};

void onQuitSignal(int signal, siginfo_t *info, void *)
{
    const int saved = errno;
    Delivery delivery { signal, info ? info->si_pid : 0, {} };
    ::clock_gettime(CLOCK_MONOTONIC, &delivery.at);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &delivery, sizeof delivery);
    errno = saved;
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    }
    return QString::number(signal);
}

// The sending program's name, when the system still knows it.
QString processName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

bool QuitSignals::ignoredAtStart(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    // Close-on-exec, so a program started from here cannot hold the pair, and
    // never blocking the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        systemlog::logFailure(QStringLiteral("quit signal setup"), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    struct sigaction action = {};
    action.sa_sigaction = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int signal : kSignals) {
        // A signal the launcher set to be ignored stays ignored: a shell starts
        // background programs with SIGINT ignored and nohup does the same with
        // SIGHUP, so a Ctrl+C or a hang-up meant for another program in the
        // same process group must not end this one.
        if (ignoredAtStart(signal)) {
            m_keptIgnored.append(signal);
            continue;
        }
        struct sigaction previous = {};
        ::sigaction(signal, &action, &previous);
        m_handled.append(signal);
        m_previous.push_back(previous);
    }
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    for (qsizetype i = 0; i < m_handled.size(); ++i)
        ::sigaction(m_handled[i], &m_previous[size_t(i)], nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::readSignal()
{
    Delivery delivery {};
    const ssize_t got = ::read(g_pipe[1], &delivery, sizeof delivery);
    if (got != ssize_t(sizeof delivery))
        return;
    // The end's time counts from the signal: a main thread busy with a click
    // reads it late.
    quitdeadline::setAskedAt(quitdeadline::Clock::time_point(std::chrono::duration_cast<quitdeadline::Clock::duration>(
        std::chrono::seconds(delivery.at.tv_sec) + std::chrono::nanoseconds(delivery.at.tv_nsec))));
    // Said in the log, so an end nobody asked for in the window can be traced
    // to the program that sent it.
    QString from = QStringLiteral("process %1").arg(delivery.sender);
    if (const QString name = processName(delivery.sender); !name.isEmpty())
        from += QStringLiteral(" (") + name + QLatin1Char(')');
    systemlog::logSystem(QStringLiteral("quitting on %1 from %2").arg(signalName(delivery.signal), from));
    emit quitRequested(delivery.signal);
    // Not quit(): under Qt 6 that first asks every window to close, and a
    // window that refuses drops the whole quit.
    QCoreApplication::exit(0);
}
