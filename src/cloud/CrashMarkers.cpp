/*
 * Detects at launch whether the previous run ended without removing its session lock and reports
 * it with the crash log that run left. checkUncleanShutdown runs at start: it notes the lock and
 * reads the log before changing either, deletes the log, sends the report, then recreates the lock
 * and installs the crash handler on the same log path. removeSessionLock is the matching step at a
 * clean quit.
 */
#include "CrashMarkers.h"

#include "CrashLog.h"
#include "ErrorReporter.h"
#include "TextTools.h"

#include <QFile>

#include <optional>

namespace {

// The file as UTF-8 text; none when it is missing, unreadable or not UTF-8.
std::optional<QString> readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return texttools::utf8Text(file.readAll());
}

} // namespace

CrashMarkers::CrashMarkers(const QString &libraryFolder)
    : m_folder(libraryFolder)
{
}

QString CrashMarkers::lockPath() const
{
    return m_folder + QLatin1Char('/') + lockFileName;
}

QString CrashMarkers::logPath() const
{
    return m_folder + QLatin1Char('/') + logFileName;
}

void CrashMarkers::checkUncleanShutdown(const ReportSender &sendReport) const
{
    const bool markerFound = QFile::exists(lockPath());
    const std::optional<QString> log = readUtf8(logPath());
    // Deleted on every launch, so a log without a marker is never reported.
    QFile::remove(logPath());

    if (markerFound && sendReport) {
        // An empty or non-UTF-8 log, or none at all, falls back to the fixed unclean-shutdown
        // text.
        const QString context = log && !log->isEmpty() ? *log : uncleanShutdownText;
        sendReport(QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), context);
    }

    // The marker is written only after the check, so this run's own lock is never mistaken for the
    // last run's.
    QFile lock(lockPath());
    if (lock.open(QIODevice::WriteOnly | QIODevice::Truncate))
        lock.close();

    // Installed after the old log was deleted, so a crash in this run writes a fresh file.
    crashlog::installCrashLogHandler(logPath());
}

void CrashMarkers::checkUncleanShutdown(ErrorReporter &reporter) const
{
    checkUncleanShutdown([&reporter](const QString &kind, const QString &message, const QString &context) {
        reporter.sendErrorReport(kind, message, context);
    });
}

void CrashMarkers::removeSessionLock() const
{
    QFile::remove(lockPath());
}
