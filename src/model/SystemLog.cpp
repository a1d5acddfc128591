/*
 * Writes prefixed lines to Qt's warning log. Failures are formatted into a single line and sent
 * through the same writer.
 */
#include "SystemLog.h"

#include <QDebug>

namespace systemlog {

void logSystem(const QString &text)
{
    qWarning().noquote() << QStringLiteral("Kestova: ") + text;
}

void logFailure(const QString &operation, const QString &error)
{
    logSystem(operation + QStringLiteral(" failed: ") + error);
}

} // namespace systemlog
