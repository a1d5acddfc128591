#pragma once

#include "model/JsonKit.h"

#include <QString>

// One row of the backend's "app_errors" table.
struct ErrorReport
{
    static constexpr int messageLimit = 500; // characters
    static constexpr int contextLimit = 4000; // characters

    QString kind; // "crash" or "error"
    QString message;
    QString context;
    QString appVersion;
    QString osVersion;
    QString device;

    bool operator==(const ErrorReport &) const = default;

    // A report of this computer and build, message and context cut to their limits.
    static ErrorReport make(const QString &kind, const QString &message, const QString &context);
    // The computer's name, or "Linux" when it has none.
    static QString deviceName(const QString &hostName);

    // The row as sent: kind, message, context, app_version, os_version, device.
    Json toJson() const;
};
