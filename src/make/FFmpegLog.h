#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The FFmpeg libraries' messages go through the program's own log, in the
// "kestova.ffmpeg" category, and only when something went wrong: warnings
// and errors. Their info lines (encoder settings, statistics) and a few known
// harmless warnings stay out, so an export that goes well leaves the log empty.

namespace ffmpeglog {

// How a message at FFmpeg's level (AV_LOG_…) with the given text is logged;
// none when it is dropped. Pure, for the tests.
std::optional<QtMsgType> ffmpegLogType(int level, const QString &message);

// Sends the libraries' messages to the program's log from now on: the first
// call installs the callback, every call holds the libraries' own level at
// warnings. Safe on any thread.
void routeFFmpegLogs();

} // namespace ffmpeglog
