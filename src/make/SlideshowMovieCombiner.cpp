/*
 * Copies the video packets of a silent movie into a new MPEG-4 file and encodes the placed music
 * beside them as AAC through an AudioOut that writeCombined owns. The main loop reads video
 * packets in file order. Before writing each one, it encodes audio frames until the audio clock
 * passes that packet's time, which keeps the two streams interleaved. After the last video packet
 * the audio runs on until its encoder has been flushed. combine first clears earlier leftovers in
 * the destination folder, then runs writeCombined on the temporary path that
 * writeFileAtomicallyByName provides.
 */
#include "SlideshowMovieCombiner.h"

#include "FFmpegHandles.h"
#include "SlideshowAudioSource.h"
#include "SlideshowTimeline.h"

#include "platform/AtomicFile.h"
#include "store/TemporaryLeftovers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// 192 kb/s for the stereo AAC stream.
constexpr int kAudioBitRate = 192000;

// The AAC encoder and the stream it feeds.
struct AudioOut
{
    ffmpeghandles::CodecContext codec;
    AVStream *stream = nullptr;
    ffmpeghandles::Frame frame;
    // Samples sent so far. With the 1/sampleRate time base it is also the next frame's pts, and
    // divided by sampleRate it is the audio clock in seconds.
    std::int64_t nextPts = 0; // in samples
    // Set once the end of the soundtrack has been sent to the encoder; the main loop keeps running
    // until then.
    bool flushed = false;
};

// Must run before avformat_write_header, because it adds the audio stream and fills in its
// parameters, which the header records.
Result<void> openAudio(AVFormatContext *output, AudioOut &audio)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return Failure { QStringLiteral("no AAC encoder") };
    audio.codec.reset(avcodec_alloc_context3(codec));
    audio.stream = avformat_new_stream(output, nullptr);
    audio.frame.reset(av_frame_alloc());
    if (!audio.codec || !audio.stream || !audio.frame)
        return Failure { QStringLiteral("out of memory") };
    AVCodecContext *c = audio.codec.get();
    // Planar float: one plane per channel, which encodeAudio fills through data[0] and data[1].
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = SlideshowAudioSource::sampleRate;
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->bit_rate = kAudioBitRate;
    c->profile = FF_PROFILE_AAC_LOW;
    c->time_base = AVRational { 1, SlideshowAudioSource::sampleRate };
    // MP4 keeps codec setup in its header, so the encoder must put it in extradata rather than in
    // the stream.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int rc = avcodec_open2(c, codec, nullptr); rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    avcodec_parameters_from_context(audio.stream->codecpar, c);
    audio.stream->time_base = c->time_base;
    audio.frame->format = c->sample_fmt;
    // The buffer holds one encoder frame of frame_size samples, and a shorter read later lowers
    // nb_samples.
    audio.frame->nb_samples = c->frame_size;
    av_channel_layout_copy(&audio.frame->ch_layout, &c->ch_layout);
    audio.frame->sample_rate = c->sample_rate;
    if (av_frame_get_buffer(audio.frame.get(), 0) < 0)
        return Failure { QStringLiteral("out of memory") };
    return {};
}

// Writes every packet the encoder has ready. EAGAIN means it needs more input and EOF that the
// flush is complete; both end the drain without error.
Result<void> writeAudioPackets(AVFormatContext *output, AudioOut &audio, AVPacket *packet)
{
    for (;;) {
        const int rc = avcodec_receive_packet(audio.codec.get(), packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return Failure { ffmpeghandles::errorText(rc) };
        // Packets come in the encoder's 1/sampleRate time base, while the muxer may have changed
        // the stream's time base when writing the header.
        av_packet_rescale_ts(packet, audio.codec->time_base, audio.stream->time_base);
        packet->stream_index = audio.stream->index;
        if (const int written = av_interleaved_write_frame(output, packet); written < 0)
            return Failure { ffmpeghandles::errorText(written) };
    }
}

// Encodes the next frame of the soundtrack; at its end flushes the encoder.
Result<void> encodeAudio(AVFormatContext *output, AudioOut &audio, SlideshowAudioSource &source, AVPacket *packet)
{
    // The encoder may still hold a reference to the last frame's buffer, and this gives the frame
    // a buffer of its own before it is refilled.
    if (av_frame_make_writable(audio.frame.get()) < 0)
        return Failure { QStringLiteral("out of memory") };
    // Reads up to frame_size samples per channel into the left and right planes; the count
    // returned is how many were written.
    const int count = source.read(reinterpret_cast<float *>(audio.frame->data[0]),
        reinterpret_cast<float *>(audio.frame->data[1]), audio.codec->frame_size);
    int rc = 0;
    if (count > 0) {
        // A short last read goes out as a shorter frame: 500 samples left gives nb_samples = 500
        // and moves nextPts on by 500.
        audio.frame->nb_samples = count;
        audio.frame->pts = audio.nextPts;
        audio.nextPts += count;
        rc = avcodec_send_frame(audio.codec.get(), audio.frame.get());
    } else {
        // A count of zero or less sends the null frame that starts the encoder's flush, and
        // flushed stops any further encoding.
        audio.flushed = true;
        rc = avcodec_send_frame(audio.codec.get(), nullptr);
    }
    if (rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    return writeAudioPackets(output, audio, packet);
}

// Writes the movie with its soundtrack at partial (which exists, empty).
Result<void> writeCombined(const QString &movie, const std::vector<slideshowsoundtrack::Placed> &music, double totalLength,
    const QString &partial, const std::atomic<bool> &abort)
{
    const ffmpeghandles::InputContext input = ffmpeghandles::openInput(movie);
    // A movie that cannot be opened gives -1, and so the same failure as one with no video.
    const int videoIndex = input ? av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    if (videoIndex < 0)
        return Failure { QStringLiteral("no video track") };
    const AVStream *videoIn = input->streams[videoIndex];

    const QByteArray partialName = QFile::encodeName(partial);
    AVFormatContext *raw = nullptr;
    if (const int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", partialName.constData()); rc < 0 || !raw)
        return Failure { ffmpeghandles::errorText(rc) };
    ffmpeghandles::OutputContext output(raw);

    AVStream *videoOut = avformat_new_stream(output.get(), nullptr);
    if (!videoOut || avcodec_parameters_copy(videoOut->codecpar, videoIn->codecpar) < 0)
        return Failure { QStringLiteral("out of memory") };
    // The input container's codec tag may not be valid in MP4, and 0 lets the muxer choose its
    // own.
    videoOut->codecpar->codec_tag = 0;
    // The frames are drawn with square pixels; the MPEG-4 says so.
    videoOut->codecpar->sample_aspect_ratio = AVRational { 1, 1 };
    videoOut->sample_aspect_ratio = AVRational { 1, 1 };
    videoOut->time_base = videoIn->time_base;
    videoOut->avg_frame_rate = videoIn->avg_frame_rate;

    // The soundtrack ends where its music does: welcome music alone stops with
    // the welcome instead of running on as silence to the end of the video.
    // The video is never longer than its frames allow; held there before rounding.
    static_assert(SlideshowAudioSource::sampleRate % slideshowsoundtrack::timescale == 0);
    const double heldLength = std::isnan(totalLength)
        ? 0.0
        : std::clamp(totalLength, 0.0, double(SlideshowTimeline::maxFrameCount) / SlideshowTimeline::fps);
    // With the 48 kHz rate, a 90 s video gives 4 320 000 samples. The clamp above keeps the
    // product inside what llround can return.
    const std::int64_t totalSamples = std::llround(heldLength * SlideshowAudioSource::sampleRate);
    // Music ending at 6000 ticks (10 s) becomes 6000 × 80 = 480 000 samples, unless the video is
    // shorter.
    const std::int64_t musicSamples = std::min(
        totalSamples, slideshowsoundtrack::endTicks(music) * (SlideshowAudioSource::sampleRate / slideshowsoundtrack::timescale));
    std::optional<AudioOut> audio;
    std::optional<SlideshowAudioSource> source;
    // With no music, or a zero length, the file gets the video alone.
    if (musicSamples > 0) {
        audio.emplace();
        if (Result<void> opened = openAudio(output.get(), *audio); !opened)
            return opened;
        source.emplace(music, musicSamples);
    }

    // The file is opened only after every stream is set up. With +faststart the muxer moves the
    // index to the front when the trailer is written.
    if (const int rc = avio_open(&output->pb, partialName.constData(), AVIO_FLAG_WRITE); rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    if (header < 0)
        return Failure { ffmpeghandles::errorText(header) };

    ffmpeghandles::Packet packet(av_packet_alloc());
    ffmpeghandles::Packet audioPacket(av_packet_alloc());
    if (!packet || !audioPacket)
        return Failure { QStringLiteral("out of memory") };

    // Video packets in file order, with the soundtrack encoded up to each one's time.
    bool videoDone = false;
    // Runs on after the last video packet until the audio flush is sent, so music reaching past
    // the last packet's time is still written.
    while (!videoDone || (audio && !audio->flushed)) {
        // Checked once per packet, so a stop is noticed quickly; it is returned like any other
        // failure.
        if (abort.load())
            return Failure { QStringLiteral("stopped") };
        // HUGE_VAL once the video is done lets the audio loop below run all the way to the flush.
        double videoTime = HUGE_VAL;
        if (!videoDone) {
            const int rc = av_read_frame(input.get(), packet.get());
            if (rc == AVERROR_EOF) {
                videoDone = true;
            } else if (rc < 0) {
                return Failure { ffmpeghandles::errorText(rc) };
            } else if (packet->stream_index != videoIndex) {
                av_packet_unref(packet.get());
                continue;
            } else {
                // Decode time orders the interleave. pts stands in when dts is unknown, and 0 is
                // used when both are.
                const std::int64_t dts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
                videoTime = dts == AV_NOPTS_VALUE ? 0 : double(dts) * av_q2d(videoIn->time_base);
            }
        }
        // Audio is encoded up to and including the packet's time: for a packet at 1.0 s, frames go
        // in while nextPts / 48000 is at most 1.0.
        while (audio && !audio->flushed && double(audio->nextPts) / SlideshowAudioSource::sampleRate <= videoTime) {
            if (Result<void> encoded = encodeAudio(output.get(), *audio, *source, audioPacket.get()); !encoded)
                return encoded;
        }
        if (!videoDone) {
            av_packet_rescale_ts(packet.get(), videoIn->time_base, videoOut->time_base);
            packet->stream_index = videoOut->index;
            // -1 marks the input file's byte position as no longer applying.
            packet->pos = -1;
            if (const int rc = av_interleaved_write_frame(output.get(), packet.get()); rc < 0)
                return Failure { ffmpeghandles::errorText(rc) };
        }
    }
    // The trailer writes the index (moved to the front by faststart), and only then is the file
    // closed.
    if (const int rc = av_write_trailer(output.get()); rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    if (const int rc = avio_closep(&output->pb); rc < 0)
        return Failure { ffmpeghandles::errorText(rc) };
    return {};
}

} // namespace

Result<void> slideshowmoviecombiner::combine(const QString &movie, const std::vector<slideshowsoundtrack::Placed> &music,
    double totalLength, const QString &destination, const std::atomic<bool> &abort)
{
    // Written beside the destination, so the final rename stays on one file
    // system, and renamed over it only once whole and on disk. A killed
    // export's temporary movie there goes first.
    temporaryleftovers::removeAtomicLeftovers(QFileInfo(destination).absolutePath());
    return atomicfile::writeFileAtomicallyByName(
        QFileInfo(destination).absoluteFilePath(),
        [&](const QString &partial) { return writeCombined(movie, music, totalLength, partial, abort); },
        QStringLiteral("movie"));
}
