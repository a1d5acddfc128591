#pragma once

#include <QString>

// Lines for the system log (stderr through Qt's logging), all prefixed "Kestova: ".

namespace systemlog {

// "Kestova: <text>"
void logSystem(const QString &text);

// "Kestova: <operation> failed: <error>"
void logFailure(const QString &operation, const QString &error);

} // namespace systemlog
