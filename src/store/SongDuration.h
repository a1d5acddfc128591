#pragma once

#include <QString>

namespace songduration {

// Playing time of an audio file in seconds, read from its container; 0 when
// the file cannot be opened or carries no duration.
double songDurationSeconds(const QString &path);

} // namespace songduration
