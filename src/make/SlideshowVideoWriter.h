#pragma once

#include "FFmpegHandles.h"

#include "model/Result.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

// Writes 30-fps frames as H.264 (libx264, High profile, key frame every 30
// frames, 0.18 bits per pixel per frame) into a QuickTime movie. Each method
// fails with a message for the writer error.
class SlideshowVideoWriter
{
public:
    // The x264 speed preset; the benchmark runs the ffmpeg command line with the same one.
    static constexpr const char *preset = "veryfast";

    // The average bit rate for a frame size: W × H × 30 × 0.18, whole part.
    static std::int64_t bitRate(QSize size);

    // Creates the movie at path; frames are BGRA (QImage::Format_RGB32 or
    // Format_ARGB32) of exactly this size.
    Result<void> open(const QString &path, QSize size);
    // Encodes frame number n (presentation time n / 30).
    Result<void> writeFrame(const QImage &image, std::int64_t n);
    // Flushes the encoder and completes the file.
    Result<void> finish();

private:
    Result<void> drain();

    QSize m_size;
    ffmpeghandles::OutputContext m_output;
    ffmpeghandles::CodecContext m_codec;
    ffmpeghandles::ScaleContext m_scale;
    ffmpeghandles::Frame m_frame;
    ffmpeghandles::Packet m_packet;
    AVStream *m_stream = nullptr;
};
