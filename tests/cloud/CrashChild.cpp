// A process that installs the crash log handler and then dies the way its
// first argument says; the crash-log tests run it and read the log.
#include "CrashLog.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Read through a volatile pointer so the compiler cannot see the null.
volatile int *volatile nowhere = nullptr;

[[gnu::noinline]] void throwUncaught()
{
    throw std::runtime_error("disk on fire");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
[[gnu::noinline]] int recurse(int depth)
{
    volatile char block[4096];
    block[0] = char(depth);
    return recurse(depth + 1) + block[0];
}
#pragma GCC diagnostic pop

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    installCrashLogHandler(QString::fromLocal8Bit(argv[2]));

    const char *mode = argv[1];
    if (std::strcmp(mode, "throw") == 0)
        throwUncaught();
    else if (std::strcmp(mode, "throw-int") == 0)
        throw 42;
    else if (std::strcmp(mode, "terminate") == 0)
        std::terminate();
    else if (std::strcmp(mode, "abort") == 0)
        std::abort();
    else if (std::strcmp(mode, "segv") == 0)
        *nowhere = 1;
    else if (std::strcmp(mode, "overflow") == 0)
        return recurse(0);
    else if (std::strcmp(mode, "fpe") == 0)
        std::raise(SIGFPE);
    return 0;
}
