/*
 * Reads an audio file's playing time with FFmpeg, using the container's overall duration and
 * falling back to the best audio stream's own.
 */
#include "SongDuration.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <QFile>

#include <cmath>
#include <memory>

namespace {

struct FormatCloser
{
    // avformat_close_input needs the address of a pointer, which it resets; the parameter copy
    // takes that.
    void operator()(AVFormatContext *ctx) const { avformat_close_input(&ctx); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatCloser>;

double streamSeconds(const AVStream *stream)
{
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return 0;
    return double(stream->duration) * av_q2d(stream->time_base);
}

} // namespace

namespace songduration {

double songDurationSeconds(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, name.constData(), nullptr, nullptr) < 0)
        return 0; // avformat_open_input frees the context on failure
    // From here every return closes the context.
    const FormatContext ctx(raw);
    if (avformat_find_stream_info(ctx.get(), nullptr) < 0)
        return 0;

    double seconds = 0;
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0) {
        // The container duration counts AV_TIME_BASE units (microseconds): 180000000 gives 180
        // seconds.
        seconds = double(ctx->duration) / AV_TIME_BASE;
    } else {
        const int audio = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (audio >= 0)
            seconds = streamSeconds(ctx->streams[audio]);
    }
    // Refuses NaN, infinite or non-positive results from odd time bases.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

} // namespace songduration
