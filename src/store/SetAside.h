#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace setaside {

// Renames a file that exists but could not be read to
// "<base>-unreadable-<yyyyMMdd-HHmmss>[-n].<suffix>" in the same folder, so
// that the next write of the file does not destroy what it held. Writes one
// log line either way. Returns the new path, or none when nothing was moved.
std::optional<QString> setAsideUnreadable(const QString &path, const QDateTime &now);

} // namespace setaside
