/*
 * Streams the slideshow soundtrack on demand. read moves a sample position from 0 up to the total,
 * giving silence between pieces and, inside a piece, samples taken from a FIFO. decodeMore fills
 * that FIFO by decoding the piece's file and resampling it to 48 kHz stereo planar float.
 * openPiece prepares the input, decoder, resampler and FIFO for m_pieces[m_next] once the position
 * reaches its start, and closePiece releases them and moves m_next on at the piece's end. At most
 * one piece is open at a time, and m_next only moves forward, so pieces must come in time order.
 * probe is static and separate: it opens a file only to read its duration.
 */
#include "SlideshowAudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Tick positions become sample positions by multiplying by this quotient, which is an integer
// division.
constexpr std::int64_t kSamplesPerTick = SlideshowAudioSource::sampleRate / slideshowsoundtrack::timescale;

} // namespace

SlideshowAudioSource::SlideshowAudioSource(std::vector<slideshowsoundtrack::Placed> pieces, std::int64_t totalSamples)
    : m_pieces(std::move(pieces))
    , m_total(totalSamples)
    , m_decoded(av_frame_alloc())
    , m_packet(av_packet_alloc())
{
}

SlideshowAudioSource::~SlideshowAudioSource() = default;

std::optional<double> SlideshowAudioSource::probe(const QString &path)
{
    const ffmpeghandles::InputContext input = ffmpeghandles::openInput(path);
    if (!input)
        return std::nullopt;
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0)
        return std::nullopt;
    const AVStream *audio = input->streams[stream];
    double seconds = 0;
    // The container's duration, in AV_TIME_BASE units, is preferred; the stream's duration, in its
    // own time base, is the fallback. If neither is known, the result is 0, not nullopt.
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        seconds = double(input->duration) / AV_TIME_BASE;
    else if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
        seconds = double(audio->duration) * av_q2d(audio->time_base);
    // A non-finite duration is reported as 0.
    return std::isfinite(seconds) ? seconds : 0.0;
}

int SlideshowAudioSource::read(float *left, float *right, int count)
{
    int filled = 0;
    while (filled < count && m_position < m_total) {
        const int want = count - filled;
        // Silence up to the next piece (or the end).
        const std::int64_t nextStart = m_next < m_pieces.size() ? m_pieces[m_next].start * kSamplesPerTick : m_total;
        if (!m_open && m_position < nextStart) {
            // For example, with count 1024, position 0 and nextStart 600, this writes 600 zeros,
            // and the next pass of the loop opens the piece for the remaining 424 samples.
            const int n = int(std::min<std::int64_t>(want, std::min(nextStart, m_total) - m_position));
            std::fill_n(left + filled, n, 0.0f);
            std::fill_n(right + filled, n, 0.0f);
            filled += n;
            m_position += n;
            continue;
        }
        if (!m_open && !openPiece()) {
            // The piece still counts as open and ended, so its whole span is filled with zeros,
            // and closePiece advances past it as usual.
            m_songEnded = true; // an unreadable song plays as silence
            m_open = true;
        }
        const auto &piece = m_pieces[m_next];
        // A piece reaching beyond the stream's end is cut at m_total.
        const std::int64_t end = std::min((piece.start + piece.length) * kSamplesPerTick, m_total);
        const int n = int(std::min<std::int64_t>(want, end - m_position));
        // Once the position has reached the piece's end, the piece is closed and the loop goes on
        // with the gap or piece that follows.
        if (n <= 0) {
            closePiece();
            continue;
        }
        // Decoding continues until the FIFO holds n samples or the song ends. Because the test
        // checks m_songEnded first, a null FIFO after a failed open is never queried here.
        while (!m_songEnded && av_audio_fifo_size(m_fifo.get()) < n)
            m_songEnded = !decodeMore();
        const int available = m_fifo ? std::min(n, av_audio_fifo_size(m_fifo.get())) : 0;
        if (available > 0) {
            void *planes[2] = { left + filled, right + filled };
            av_audio_fifo_read(m_fifo.get(), planes, available);
        }
        // Whatever the FIFO could not supply is padded with silence, so each pass always advances
        // the position by exactly n.
        std::fill(left + filled + available, left + filled + n, 0.0f);
        std::fill(right + filled + available, right + filled + n, 0.0f);
        filled += n;
        m_position += n;
    }
    return filled;
}

bool SlideshowAudioSource::openPiece()
{
    // m_open is set before anything can fail, so every early return below still leaves the piece
    // open. read then plays it as silence.
    m_open = true;
    m_songEnded = false;
    m_input = ffmpeghandles::openInput(m_pieces[m_next].path);
    if (!m_input)
        return false;
    const AVCodec *codec = nullptr;
    m_streamIndex = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || !codec)
        return false;
    m_decoder.reset(avcodec_alloc_context3(codec));
    if (!m_decoder || avcodec_parameters_to_context(m_decoder.get(), m_input->streams[m_streamIndex]->codecpar) < 0
        || avcodec_open2(m_decoder.get(), codec, nullptr) < 0)
        return false;
    // An unspecified channel layout is replaced with the default layout for its channel count, so
    // the resampler gets a layout it can use.
    if (m_decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&m_decoder->ch_layout, m_decoder->ch_layout.nb_channels);

    SwrContext *swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, sampleRate, &m_decoder->ch_layout, m_decoder->sample_fmt,
            m_decoder->sample_rate, 0, nullptr)
        < 0)
        return false;
    // The resampler is owned before swr_init, so it is released even if initialisation fails.
    m_resampler.reset(swr);
    if (swr_init(swr) < 0)
        return false;
    // The FIFO starts with room for 4096 samples per channel; decodeMore enlarges it before each
    // write.
    m_fifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096));
    return bool(m_fifo);
}

void SlideshowAudioSource::closePiece()
{
    m_resampler.reset();
    m_decoder.reset();
    m_input.reset();
    m_fifo.reset();
    m_open = false;
    // The ended flag is cleared so the next piece starts fresh.
    m_songEnded = false;
    ++m_next;
}

bool SlideshowAudioSource::decodeMore()
{
    // After a failed open, one of these is missing, and the song counts as ended.
    if (!m_decoder || !m_resampler || !m_fifo)
        return false;
    for (;;) {
        int rc = avcodec_receive_frame(m_decoder.get(), m_decoded.get());
        if (rc == 0) {
            // This is an upper bound on the output for this frame, including any samples the
            // resampler still holds.
            const int outCount = int(swr_get_out_samples(m_resampler.get(), m_decoded->nb_samples));
            if (av_audio_fifo_realloc(m_fifo.get(), av_audio_fifo_size(m_fifo.get()) + outCount) < 0)
                return false;
            // The buffers hold at least one sample, so data() points to real storage even when
            // outCount is 0.
            m_left.resize(std::size_t(std::max(outCount, 1)));
            m_right.resize(m_left.size());
            uint8_t *out[2] = { reinterpret_cast<uint8_t *>(m_left.data()), reinterpret_cast<uint8_t *>(m_right.data()) };
            const int converted = swr_convert(
                m_resampler.get(), out, outCount, const_cast<const uint8_t **>(m_decoded->extended_data), m_decoded->nb_samples);
            // The frame is unreferenced before the result is checked, so the reused frame is clean
            // on every path.
            av_frame_unref(m_decoded.get());
            if (converted < 0)
                return false;
            void *planes[2] = { m_left.data(), m_right.data() };
            av_audio_fifo_write(m_fifo.get(), planes, converted);
            return true;
        }
        if (rc == AVERROR_EOF)
            return false;
        if (rc != AVERROR(EAGAIN))
            return false;
        // The decoder wants more data.
        rc = av_read_frame(m_input.get(), m_packet.get());
        if (rc < 0) {
            // A read error or the end of the file puts the decoder into draining. receive_frame
            // then returns the frames it still holds, and AVERROR_EOF after them, which ends the
            // song.
            avcodec_send_packet(m_decoder.get(), nullptr); // drain what it holds
            continue;
        }
        // Packets of other streams are dropped.
        if (m_packet->stream_index == m_streamIndex)
            avcodec_send_packet(m_decoder.get(), m_packet.get()); // a damaged packet is skipped
        av_packet_unref(m_packet.get());
    }
}
