#pragma once

#include "model/Result.h"

#include <QDateTime>
#include <QString>

namespace setaside {

// Renames a file that exists but could not be read to
// "<base>-unreadable-<yyyyMMdd-HHmmss>[-n].<suffix>" in the same folder, so
// that the next write of the file does not destroy what it held. Writes one
// log line either way (none when there is no file). The new path; a failure
// when nothing was moved.
Result<QString> setAsideUnreadable(const QString &path, const QDateTime &now);

} // namespace setaside
