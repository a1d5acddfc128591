#pragma once

#include <QString>

#include <functional>

class ErrorReporter;

// The two crash markers in the data folder (StoragePaths::libraryFolder()):
// "session.lock" exists while the program runs, so finding it at launch means
// the last run did not end cleanly; "lastcrash.log" holds what the crash
// handler wrote when that run died.
class CrashMarkers
{
public:
    // Sends one report: kind, message, context. The real one is
    // ErrorReporter::sendErrorReport; it must not block.
    using ReportSender = std::function<void(const QString &kind, const QString &message, const QString &context)>;

    static inline const QString lockFileName = QStringLiteral("session.lock");
    static inline const QString logFileName = QStringLiteral("lastcrash.log");
    static inline const QString uncleanShutdownText
        = QStringLiteral("App did not shut down cleanly (likely a crash or force-quit).");

    explicit CrashMarkers(const QString &libraryFolder);

    QString lockPath() const;
    QString logPath() const;

    // The launch step: notes the marker, reads and deletes the log, reports a
    // "crash" when the marker was there, writes a new empty marker and installs
    // the crash log handler. File failures are ignored.
    void checkUncleanShutdown(const ReportSender &sendReport) const;
    void checkUncleanShutdown(ErrorReporter &reporter) const;

    // The quit step: deletes the marker; a failure is ignored.
    void removeSessionLock() const;

private:
    QString m_folder;
};
