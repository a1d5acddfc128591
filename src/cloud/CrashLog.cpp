#include "CrashLog.h"

#include "model/SystemLog.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the handlers touch is prepared at install time: the signal
// handler may not allocate, lock or call anything that is not
// async-signal-safe.
constexpr std::size_t pathCapacity = 4096;
char g_logPath[pathCapacity];
char g_partPath[pathCapacity];
std::atomic_flag g_crashWritten = ATOMIC_FLAG_INIT;
std::terminate_handler g_previousTerminate = nullptr;
bool g_installed = false;

// A stack overflow leaves no stack to run the handler on.
alignas(16) char g_signalStack[64 * 1024];

struct FatalSignal
{
    int number;
    const char *name;
    const char *reason;
};

constexpr FatalSignal fatalSignals[] = {
    { SIGSEGV, "SIGSEGV", "Segmentation fault" },
    { SIGABRT, "SIGABRT", "Aborted" },
    { SIGBUS, "SIGBUS", "Bus error" },
    { SIGFPE, "SIGFPE", "Floating-point exception" },
    { SIGILL, "SIGILL", "Illegal instruction" },
};

std::size_t textLength(const char *text)
{
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

void writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        size -= std::size_t(n);
    }
}

void writeText(int fd, const char *text)
{
    writeAll(fd, text, textLength(text));
}

int openPartFile()
{
    return ::open(g_partPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void finishLog(int fd)
{
    ::close(fd);
    ::rename(g_partPath, g_logPath);
}

extern "C" void onFatalSignal(int number)
{
    const int savedErrno = errno;
    if (!g_crashWritten.test_and_set()) {
        const FatalSignal *found = nullptr;
        for (const FatalSignal &s : fatalSignals) {
            if (s.number == number)
                found = &s;
        }
        const int fd = found ? openPartFile() : -1;
        if (fd >= 0) {
            writeText(fd, found->name);
            writeText(fd, ": ");
            writeText(fd, found->reason);
            writeText(fd, "\n");
            finishLog(fd);
        }
    }
    errno = savedErrno;
    // SA_RESETHAND has put the default action back; the signal is blocked while
    // this handler runs and ends the process as soon as it returns.
    ::raise(number);
}

void writeExceptionLog()
{
    const char *name = "std::terminate";
    const char *reason = "called without an active exception";
    char *demangled = nullptr;
    if (const std::exception_ptr current = std::current_exception()) {
        reason = "";
        if (const std::type_info *type = abi::__cxa_current_exception_type()) {
            int status = -1;
            demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            name = status == 0 && demangled ? demangled : type->name();
        }
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &e) {
            reason = e.what();
        } catch (...) {
        }
    }

    const int fd = openPartFile();
    if (fd < 0)
        return;
    writeText(fd, name);
    writeText(fd, ": ");
    writeText(fd, reason);
    writeText(fd, "\n");
    const off_t headerEnd = ::lseek(fd, 0, SEEK_CUR);

    void *frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    // Every frame line ends in a line feed; the log has none after the last.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end > headerEnd && ::ftruncate(fd, end - 1) != 0) {
        // a stray line feed at the end is harmless
    }
    finishLog(fd);
    std::free(demangled);
}

[[noreturn]] void onTerminate()
{
    if (!g_crashWritten.test_and_set())
        writeExceptionLog();
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

} // namespace

namespace crashlog {

void installCrashLogHandler(const QString &logPath)
{
    const QByteArray path = QFile::encodeName(logPath);
    const QByteArray part = path + ".part";
    if (path.isEmpty() || std::size_t(part.size()) >= pathCapacity) {
        systemlog::logFailure(QStringLiteral("installing the crash log"), QStringLiteral("the path is too long"));
        return;
    }
    std::memcpy(g_logPath, path.constData(), std::size_t(path.size()) + 1);
    std::memcpy(g_partPath, part.constData(), std::size_t(part.size()) + 1);
    if (g_installed)
        return;
    g_installed = true;

    // The first backtrace() loads the unwinder; do that now, not while dying.
    void *warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t stack {};
    stack.ss_sp = g_signalStack;
    stack.ss_size = sizeof g_signalStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const FatalSignal &s : fatalSignals)
        ::sigaction(s.number, &action, nullptr);

    g_previousTerminate = std::set_terminate(onTerminate);
}

} // namespace crashlog
