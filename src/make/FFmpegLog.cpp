#include "FFmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QLoggingCategory>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(ffmpegLog, "kestova.ffmpeg")

// Warnings the MP3 decoder gives for the encoder delay at a song's start, on
// every export with an MP3 song; the sound is right all the same.
constexpr const char *kHarmless[] = {
    "Could not update timestamps for skipped samples",
    "Could not update timestamps for discarded samples",
    "Could not update timestamps for skipped/discarded samples",
};

void logCallback(void *context, int level, const char *format, va_list arguments)
{
    if (level > AV_LOG_WARNING)
        return; // the common case, before any formatting
    va_list forText;
    va_copy(forText, arguments);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, forText);
    va_end(forText);
    const std::optional<QtMsgType> type = ffmpeglog::ffmpegLogType(level, QString::fromUtf8(text));
    if (!type)
        return;
    // The line as FFmpeg prints it, with its "[codec @ address]" prefix.
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &printPrefix);
    const QString message = QStringLiteral("Kestova: FFmpeg: ") + QString::fromUtf8(line).trimmed();
    if (*type == QtWarningMsg)
        qCWarning(ffmpegLog).noquote() << message;
    else
        qCCritical(ffmpegLog).noquote() << message;
}

} // namespace

namespace ffmpeglog {

std::optional<QtMsgType> ffmpegLogType(int level, const QString &message)
{
    if (level > AV_LOG_WARNING || level <= AV_LOG_QUIET)
        return std::nullopt;
    const QString text = message.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (const char *harmless : kHarmless) {
        if (text.startsWith(QLatin1String(harmless)))
            return std::nullopt;
    }
    return level == AV_LOG_WARNING ? QtWarningMsg : QtCriticalMsg;
}

void routeFFmpegLogs()
{
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(&logCallback); });
    // Some of the libraries' chatty paths ask for the level before they do
    // the work of a message.
    if (av_log_get_level() > AV_LOG_WARNING)
        av_log_set_level(AV_LOG_WARNING);
}

} // namespace ffmpeglog
