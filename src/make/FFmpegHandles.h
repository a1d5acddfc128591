#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QString>

#include <memory>

// Owning handles for the FFmpeg objects of the video export: every context,
// frame and packet is freed however the export ends.
namespace ffmpeghandles {

struct InputCloser
{
    void operator()(AVFormatContext *ctx) const { avformat_close_input(&ctx); }
};
using InputContext = std::unique_ptr<AVFormatContext, InputCloser>;

// An output context together with its open file.
struct OutputCloser
{
    void operator()(AVFormatContext *ctx) const
    {
        if (ctx->pb && !(ctx->oformat->flags & AVFMT_NOFILE))
            avio_closep(&ctx->pb);
        avformat_free_context(ctx);
    }
};
using OutputContext = std::unique_ptr<AVFormatContext, OutputCloser>;

struct CodecCloser
{
    void operator()(AVCodecContext *ctx) const { avcodec_free_context(&ctx); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecCloser>;

struct FrameFreer
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

struct PacketFreer
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

struct ScaleFreer
{
    void operator()(SwsContext *ctx) const { sws_freeContext(ctx); }
};
using ScaleContext = std::unique_ptr<SwsContext, ScaleFreer>;

struct ResampleFreer
{
    void operator()(SwrContext *ctx) const { swr_free(&ctx); }
};
using ResampleContext = std::unique_ptr<SwrContext, ResampleFreer>;

struct FifoFreer
{
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};
using AudioFifo = std::unique_ptr<AVAudioFifo, FifoFreer>;

struct DictionaryFreer
{
    void operator()(AVDictionary *dict) const { av_dict_free(&dict); }
};

// Opens a file for reading with its stream information; null on failure.
inline InputContext openInput(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, name.constData(), nullptr, nullptr) < 0)
        return {}; // freed by avformat_open_input on failure
    InputContext ctx(raw);
    if (avformat_find_stream_info(ctx.get(), nullptr) < 0)
        return {};
    return ctx;
}

inline QString errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace ffmpeghandles
