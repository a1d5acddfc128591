#pragma once

#include <QString>

namespace crashlog {

// Writes "lastcrash.log" when the process dies of an uncaught C++ exception
// (std::terminate) or of a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL). The text is a first line "<name>: <reason>" followed, for an
// exception, by the call stack, one frame per line, without a line feed after
// the last. A signal's log holds the first line only: walking the stack is not
// safe inside a signal handler.
//
// The log is written to "<logPath>.part" and renamed onto logPath, so a reader
// never sees half a log. After writing, the process ends the way it would have
// without the handler (the previous terminate handler, or the signal's default
// action). Installing again replaces the path; the first crash of the run wins.
void installCrashLogHandler(const QString &logPath);

} // namespace crashlog
