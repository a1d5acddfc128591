/*
 * Encodes the rendered frames as H.264 into a QuickTime file. open sets up libx264, the stream, a
 * YUV frame and a BGRA-to-YUV converter, then writes the header. writeFrame converts each 32-bit
 * image, stamps it with its frame number and sends it to the encoder. finish flushes the encoder
 * and writes the trailer. After each send, drain writes out every packet the encoder has ready.
 * open must succeed before writeFrame, and finish comes last.
 */
#include "SlideshowVideoWriter.h"

#include "SlideshowTimeline.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace {

// Frames above this many pixels are encoded with fewer frames in flight.
constexpr qint64 kLargeFrame = 1920 * 1080 * 2;

} // namespace

std::int64_t SlideshowVideoWriter::bitRate(QSize size)
{
    // 0.18 bits per pixel per frame: 1920 × 1080 gives 1920 × 1080 × 30 × 0.18 ≈ 11.2 Mb/s.
    return std::int64_t(double(size.width()) * double(size.height()) * SlideshowTimeline::fps * 0.18);
}

Result<void> SlideshowVideoWriter::open(const QString &path, QSize size)
{
    // Kept so that writeFrame can check each image against it.
    m_size = size;
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext *raw = nullptr;
    int rc = avformat_alloc_output_context2(&raw, nullptr, "mov", name.constData());
    if (rc < 0 || !raw)
        return Failure { ffmpeghandles::errorText(rc) };
    m_output.reset(raw);

    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return Failure { QStringLiteral("no H.264 encoder") };
    m_codec.reset(avcodec_alloc_context3(codec));
    m_stream = avformat_new_stream(m_output.get(), nullptr);
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_codec || !m_stream || !m_frame || !m_packet)
        return Failure { QStringLiteral("unknown") };

    AVCodecContext *c = m_codec.get();
    c->width = size.width();
    c->height = size.height();
    c->time_base = AVRational { 1, SlideshowTimeline::fps };
    c->framerate = AVRational { SlideshowTimeline::fps, 1 };
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // Square pixels, said in the stream so that no player has to guess.
    c->sample_aspect_ratio = AVRational { 1, 1 };
    c->bit_rate = bitRate(size);
    // A keyframe every 30 frames, which is one a second at 30 fps.
    c->gop_size = 30;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->colorspace = AVCOL_SPC_BT709;
    // Limited video range, matching the converter setup at the end of open.
    c->color_range = AVCOL_RANGE_MPEG;
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "profile", "high", 0);
    av_opt_set(c->priv_data, "preset", preset, 0);
    // x264's own report of every export is not for the log; warnings still are.
    av_opt_set(c->priv_data, "x264-params", "log=1", 0);
    if (qint64(size.width()) * size.height() > kLargeFrame) {
        // At 4K every frame x264 keeps in flight costs tens of megabytes: four
        // frame threads, a short lookahead and no extra lookahead buffer keep the
        // export under 1 GB.
        c->thread_count = 4;
        // This replaces the x264-params set above, which is why log=1 is repeated here.
        av_opt_set(c->priv_data, "x264-params", "log=1:sync-lookahead=0:rc-lookahead=5", 0);
    }
    if (avcodec_open2(c, codec, nullptr) < 0)
        return Failure { QStringLiteral("input rejected") };
    avcodec_parameters_from_context(m_stream->codecpar, c);
    m_stream->time_base = c->time_base;
    m_stream->sample_aspect_ratio = c->sample_aspect_ratio;
    m_stream->avg_frame_rate = c->framerate;

    rc = avio_open(&m_output->pb, name.constData(), AVIO_FLAG_WRITE);
    if (rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    rc = avformat_write_header(m_output.get(), nullptr);
    if (rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };

    m_frame->format = c->pix_fmt;
    m_frame->width = c->width;
    m_frame->height = c->height;
    if (av_frame_get_buffer(m_frame.get(), 0) < 0)
        return Failure { QStringLiteral("no pixel pool") };
    // Same size in and out, so the converter only changes pixel format: 32-bit QImage pixels lie
    // in memory as BGRA on little-endian machines.
    m_scale.reset(sws_getContext(
        c->width, c->height, AV_PIX_FMT_BGRA, c->width, c->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scale)
        return Failure { QStringLiteral("no pixel pool") };
    // RGB in full range to BT.709 video range, as the stream is tagged.
    sws_setColorspaceDetails(
        m_scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    return {};
}

Result<void> SlideshowVideoWriter::writeFrame(const QImage &image, std::int64_t n)
{
    // Only images of the output size at 32 bits match the converter set up in open. make_writable
    // gives the frame its own buffer if the encoder still holds the last one.
    if (image.size() != m_size || image.depth() != 32 || av_frame_make_writable(m_frame.get()) < 0)
        return Failure { QStringLiteral("no pixel buffer") };
    const uint8_t *source[1] = { image.constBits() };
    const int stride[1] = { int(image.bytesPerLine()) };
    sws_scale(m_scale.get(), source, stride, 0, m_size.height(), m_frame->data, m_frame->linesize);
    // The frame number is the pts, in the codec's 1/30 s time base.
    m_frame->pts = n;
    const int rc = avcodec_send_frame(m_codec.get(), m_frame.get());
    if (rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    // Packets ready after this frame go out now; x264 may hold several frames before it gives the
    // first packet.
    return drain();
}

Result<void> SlideshowVideoWriter::finish()
{
    // A null frame tells the encoder to give up the frames it still holds, which drain then
    // writes.
    if (const int flushed = avcodec_send_frame(m_codec.get(), nullptr); flushed < 0)
        return Failure { ffmpeghandles::errorText(flushed) };
    if (const Result<void> drained = drain(); !drained)
        return drained;
    const int rc = av_write_trailer(m_output.get());
    if (rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    if (const int closed = avio_closep(&m_output->pb); closed < 0)
        return Failure { ffmpeghandles::errorText(closed) };
    return {};
}

Result<void> SlideshowVideoWriter::drain()
{
    for (;;) {
        const int rc = avcodec_receive_packet(m_codec.get(), m_packet.get());
        // EAGAIN means the encoder needs more frames, and EOF that the flush is done.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return Failure { ffmpeghandles::errorText(rc) };
        // The muxer may change the stream's time base when writing the header, so packets are
        // rescaled from 1/30.
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        const int written = av_interleaved_write_frame(m_output.get(), m_packet.get());
        if (written < 0)
            return Failure { ffmpeghandles::errorText(written) };
    }
}
