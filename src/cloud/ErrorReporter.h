#pragma once

#include "BackendClient.h"
#include "ErrorReport.h"

#include <QObject>

// Sends failed saves (and later unclean shutdowns) to the backend's error
// table: one request, the answer dropped, nothing shown, nothing retried.
class ErrorReporter : public QObject
{
    Q_OBJECT
public:
    explicit ErrorReporter(BackendClient &backend, QObject *parent = nullptr);

    // A failed save: kind "error".
    void reportError(const QString &message, const QString &context);
    void sendErrorReport(const QString &kind, const QString &message, const QString &context);

    BackendRequest reportRequest(const ErrorReport &report) const;

private:
    BackendClient &m_backend;
};
