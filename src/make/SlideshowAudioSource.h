#pragma once

#include "FFmpegHandles.h"
#include "SlideshowSoundtrack.h"

#include <cstdint>
#include <vector>

// The soundtrack as one stream of 48 kHz stereo planar float samples: each
// placed song piece decoded from its file's beginning and resampled, silence
// wherever no piece lies (and where a song ends sooner than it said).
class SlideshowAudioSource
{
public:
    static constexpr int sampleRate = 48000;

    // pieces in time order, not overlapping; the stream ends at totalSamples.
    SlideshowAudioSource(std::vector<slideshowsoundtrack::Placed> pieces, std::int64_t totalSamples);
    ~SlideshowAudioSource();

    // Fills up to count samples into the two planes; returns how many (0 at the end).
    int read(float *left, float *right, int count);
    std::int64_t position() const { return m_position; }

    // A song file's playing time in seconds; nullopt when it has no audio.
    static std::optional<double> probe(const QString &path);

private:
    bool openPiece();
    void closePiece();
    // Decodes more of the current song into the FIFO; false at its end.
    bool decodeMore();

    std::vector<slideshowsoundtrack::Placed> m_pieces;
    std::int64_t m_total = 0;
    std::int64_t m_position = 0;
    std::size_t m_next = 0; // the piece to open or being played
    bool m_open = false;
    bool m_songEnded = false;

    ffmpeghandles::InputContext m_input;
    ffmpeghandles::CodecContext m_decoder;
    ffmpeghandles::ResampleContext m_resampler;
    ffmpeghandles::AudioFifo m_fifo;
    ffmpeghandles::Frame m_decoded;
    ffmpeghandles::Packet m_packet;
    int m_streamIndex = -1;
    std::vector<float> m_left, m_right; // resampler output, reused
};
