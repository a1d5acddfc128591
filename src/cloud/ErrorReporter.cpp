/*
 * Sends error reports as inserts into the app_errors table. reportError fixes the kind to "error";
 * sendErrorReport builds the row and sends it.
 */
#include "ErrorReporter.h"

ErrorReporter::ErrorReporter(BackendClient &backend, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
{
}

void ErrorReporter::reportError(const QString &message, const QString &context)
{
    sendErrorReport(QStringLiteral("error"), message, context);
}

void ErrorReporter::sendErrorReport(const QString &kind, const QString &message, const QString &context)
{
    // The empty callback drops the reply, so a failed report is neither shown nor retried.
    m_backend.send(reportRequest(ErrorReport::make(kind, message, context)), this, [](const BackendReply &) {});
}

BackendRequest ErrorReporter::reportRequest(const ErrorReport &report) const
{
    return m_backend.insertRow(QStringLiteral("app_errors"), report.toJson());
}
