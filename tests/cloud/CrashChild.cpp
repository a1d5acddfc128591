// A process that installs the crash log handler and then dies the way its
// first argument says; the crash-log tests run it and read the log.
#include "cloud/CrashLog.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A real memory fault: a store into a page mapped with no access at all.
// (A store through a null pointer would be stopped by the undefined-behaviour
// checks of a sanitized build before any signal.)
[[gnu::noinline]] void storeIntoForbiddenPage()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    void *forbidden = ::mmap(nullptr, std::size_t(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (forbidden == MAP_FAILED)
        std::abort();
    *static_cast<volatile int *>(forbidden) = 1;
}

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
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    crashlog::installCrashLogHandler(QString::fromLocal8Bit(argv[2]));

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
        storeIntoForbiddenPage();
    else if (std::strcmp(mode, "overflow") == 0)
        return recurse(0);
    else if (std::strcmp(mode, "fpe") == 0)
        std::raise(SIGFPE);
    return 0;
}
