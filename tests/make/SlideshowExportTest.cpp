/*
 * Tests the slideshow video exporter end to end. It renders photos and welcome slides to a file,
 * then decodes the file with the media libraries to check codec, size, frame rate, frame count,
 * colours at chosen frames, audio and MP4 box order. Helpers write test tones as WAV or MP3,
 * capture the process's standard error by redirecting its descriptor, and list the top-level MP4
 * boxes. The fixture gives each test its own folders for temporary files, music, branding, photos
 * and output, with short timings; run() starts an export and waits for finished. Further tests
 * cover the per-photo hold, log routing, cancelling, a stuck photo read, a movie without video,
 * error texts and the removal of old temporary movies.
 */
#include "make/FFmpegHandles.h"
#include "make/FFmpegLog.h"
#include "make/SlideshowExporter.h"
#include "make/SlideshowFrameRenderer.h"
#include "make/SlideshowMovieCombiner.h"
#include "support/FileTimes.h"
#include "support/Leftovers.h"
#include "support/LogCapture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Error = SlideshowExportError;

// A mono 16-bit WAV of a 440 Hz tone.
void writeTone(const QString &path, double seconds)
{
    const int rate = 44100;
    // The sample count is truncated, so 1.0 s gives 44100 samples.
    const int samples = int(seconds * rate);
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // An amplitude of 8000 stays well below the 16-bit limit of 32767.
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data.append(reinterpret_cast<const char *>(&v), 2);
    }
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&wav](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 2);
    };
    // The RIFF size is the file length minus 8. The WAVE tag (4 bytes), the fmt chunk (24) and the
    // data header (8) make 36, plus the samples; for 1 s that is 36 + 88200.
    u32(36 + quint32(data.size()));
    wav.append("WAVEfmt ");
    // A PCM fmt chunk of 16 bytes: format 1, one channel, the rate, a byte rate of rate × 2 =
    // 88200, a block align of 2 and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    wav.append(data);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
}

// A mono MP3 of a 440 Hz tone, made with the libraries' LAME encoder: its
// header carries the encoder delay, which the decoder skips.
bool writeMp3Tone(const QString &path, double seconds)
{
    // Returns false when the MP3 encoder is not built in, so the caller fails the test instead of
    // crashing.
    const AVCodec *codec = avcodec_find_encoder_by_name("libmp3lame");
    if (!codec)
        return false;
    AVFormatContext *raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&raw, nullptr, "mp3", name.constData()) < 0)
        return false;
    const ffmpeghandles::OutputContext output(raw);
    ffmpeghandles::CodecContext encoder(avcodec_alloc_context3(codec));
    const int rate = 44100;
    encoder->sample_rate = rate;
    // Planar 16-bit: with one channel, data[0] holds every sample of a frame.
    encoder->sample_fmt = AV_SAMPLE_FMT_S16P;
    encoder->bit_rate = 64000;
    av_channel_layout_default(&encoder->ch_layout, 1);
    encoder->time_base = AVRational { 1, rate };
    AVStream *stream = avformat_new_stream(output.get(), nullptr);
    if (!stream || avcodec_open2(encoder.get(), codec, nullptr) < 0
        || avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0
        || avio_open(&output->pb, name.constData(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output.get(), nullptr) < 0)
        return false;
    stream->time_base = encoder->time_base;
    ffmpeghandles::Packet packet(av_packet_alloc());
    // Writes out every packet the encoder has ready, rescaled from its 1/44100 time base to the
    // stream's.
    const auto drain = [&] {
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output.get(), packet.get());
        }
    };
    const int total = int(seconds * rate);
    // Frames take the encoder's frame_size, and the last one holds the remainder. For 2 s (88200
    // samples) at MP3's 1152 per frame, 76 full frames leave 648.
    for (int start = 0; start < total; start += encoder->frame_size) {
        ffmpeghandles::Frame frame(av_frame_alloc());
        frame->nb_samples = std::min(encoder->frame_size, total - start);
        frame->format = encoder->sample_fmt;
        frame->sample_rate = rate;
        // The pts counts samples, which matches the 1/rate time base.
        frame->pts = start;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return false;
        auto *samples = reinterpret_cast<qint16 *>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i)
            samples[i] = qint16(8000 * std::sin(2 * M_PI * 440 * (start + i) / rate));
        if (avcodec_send_frame(encoder.get(), frame.get()) < 0)
            return false;
        drain();
    }
    // A null frame flushes the encoder, and drain then writes the packets it was holding.
    avcodec_send_frame(encoder.get(), nullptr);
    drain();
    return av_write_trailer(output.get()) == 0;
}

// What the process writes to its standard error while alive, where the
// libraries' own logger prints.
class StderrCapture
{
public:
    // Flushes pending output, keeps a duplicate of descriptor 2, then points descriptor 2 at the
    // file. If the file cannot be opened, stderr stays where it was.
    explicit StderrCapture(const QString &file)
        : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        // O_CLOEXEC keeps the file from being inherited by any child process.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    QString text()
    {
        // Restoring first flushes everything written so far into the file before it is read.
        restore();
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(not captured)");
    }

private:
    void restore()
    {
        // Restores only once, so a later text() call or the destructor does nothing.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_file;
    int m_saved = -1;
};

QString writePicture(const QString &path, QSize size, QColor colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// The top-level MP4 boxes in file order.
QStringList topLevelBoxes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList boxes;
    qint64 offset = 0;
    // Each box starts with a 32-bit big-endian size and a 4-character type. A size of 1 means a
    // 64-bit size follows in bytes 8 to 15.
    while (offset + 8 <= file.size()) {
        file.seek(offset);
        const QByteArray header = file.read(16);
        quint64 size = qFromBigEndian<quint32>(header.constData());
        if (size == 1)
            size = qFromBigEndian<quint64>(header.constData() + 8);
        boxes << QString::fromLatin1(header.mid(4, 4));
        // A size of 0 (box runs to the end of the file) or any value below 8 stops the walk
        // instead of looping on the same offset.
        if (size < 8)
            break;
        offset += qint64(size);
    }
    return boxes;
}

struct Probe
{
    bool hasVideo = false;
    bool hasAudio = false;
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int profile = 0;
    QSize size;
    AVRational frameRate { 0, 1 };
    double duration = 0;
    AVRational sampleAspectRatio { 0, 1 };
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    double audioDuration = 0;
    int sampleRate = 0;
    int channels = 0;
    std::vector<QImage> frames; // decoded, as RGB
};

// Reads stream facts; when decode is true it also decodes every video frame into RGB32 images. A
// file that fails to open gives a Probe with every field at its default.
Probe probe(const QString &path, bool decode)
{
    Probe p;
    const ffmpeghandles::InputContext input = ffmpeghandles::openInput(path);
    if (!input)
        return p;
    // The container duration is in AV_TIME_BASE units, microseconds, hence the division.
    p.duration = double(input->duration) / AV_TIME_BASE;
    const int v = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (a >= 0) {
        const AVCodecParameters *par = input->streams[a]->codecpar;
        p.hasAudio = true;
        p.audioCodec = par->codec_id;
        p.sampleRate = par->sample_rate;
        p.channels = par->ch_layout.nb_channels;
        // The audio stream's duration is counted in its own time base, so it is scaled to seconds
        // here.
        p.audioDuration = double(input->streams[a]->duration) * av_q2d(input->streams[a]->time_base);
    }
    if (v < 0)
        return p;
    const AVStream *stream = input->streams[v];
    p.hasVideo = true;
    p.videoCodec = stream->codecpar->codec_id;
    p.profile = stream->codecpar->profile;
    p.size = QSize(stream->codecpar->width, stream->codecpar->height);
    p.frameRate = stream->avg_frame_rate;
    p.sampleAspectRatio = av_guess_sample_aspect_ratio(input.get(), input->streams[v], nullptr);
    if (!decode)
        return p;

    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    ffmpeghandles::CodecContext decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    avcodec_open2(decoder.get(), codec, nullptr);
    ffmpeghandles::Packet packet(av_packet_alloc());
    ffmpeghandles::Frame frame(av_frame_alloc());
    ffmpeghandles::ScaleContext scale;
    auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            if (!scale)
                scale.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                    AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
            // Reads the source as BT.709 limited range and writes full range with neutral
            // brightness and contrast, so black reads 0 and white 255.
            sws_setColorspaceDetails(
                scale.get(), sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            QImage image(frame->width, frame->height, QImage::Format_RGB32);
            uint8_t *dst[1] = { image.bits() };
            const int stride[1] = { int(image.bytesPerLine()) };
            sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, dst, stride);
            p.frames.push_back(image);
        }
    };
    // Only video packets go to the decoder, but every packet is unreffed, and frames are collected
    // after each read.
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == v)
            avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        receive();
    }
    // A null packet flushes the decoder so its last buffered frames come out.
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return p;
}

class SlideshowExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The exporter's temporary movie goes here, where the test can look for it.
        qputenv("TMPDIR", m_root.filePath("tmp").toLocal8Bit());
        for (const char *folder : { "tmp", "music", "branding", "photos", "out" })
            QDir(m_root.path()).mkpath(folder);
        // Slides of 0.3 s and dissolves of 0.2 s keep each video under a few seconds.
        m_settings.slideDuration = 0.3;
        m_settings.dissolveDuration = 0.2;
        m_settings.musicTracks.clear();
        m_settings.musicPath.reset();
        m_settings.welcomeMusicPath.reset();
    }

    // If exportSlideshow refuses to start, its error comes back at once. Otherwise the spy's first
    // finished argument is returned, which is nullopt on success.
    std::optional<Error> run(SlideshowExporter &exporter, const std::vector<ImageItem> &photos,
        const std::vector<WelcomeSlide> &slides, const QString &destination, std::function<void()> whileRendering = {})
    {
        QSignalSpy finished(&exporter, &SlideshowExporter::finished);
        if (whileRendering) {
            // whileRendering runs on every progress report while rendering once progress is above
            // 0, so it can run several times.
            QObject::connect(&exporter, &SlideshowExporter::progressChanged, &exporter, [&] {
                if (exporter.statusText() == QStringLiteral("Rendering video…") && exporter.progress() > 0)
                    whileRendering();
            });
        }
        if (auto at = exporter.exportSlideshow(
                photos, m_settings, QStringLiteral("Ada"), slides, !slides.empty(), SlideshowExporter::Quality::hd, destination))
            return at;
        // A wait that runs out fails the test, with an outcome no caller
        // expects; there is nothing to read.
        if (finished.isEmpty() && !finished.wait(60000)) {
            ADD_FAILURE() << "the export did not finish within a minute";
            return Error { Error::Kind::writer, QStringLiteral("no outcome: the wait ran out") };
        }
        return finished.takeFirst().at(0).value<std::optional<Error>>();
    }

    SlideshowExporter::Folders folders() const { return { m_root.filePath("music"), m_root.filePath("branding") }; }
    // Any file left in tmp counts, as does any hidden file in out.
    QStringList leftovers() const
    {
        return QDir(m_root.filePath("tmp")).entryList(QDir::Files | QDir::Hidden)
            + QDir(m_root.filePath("out")).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
    }
    ImageItem photo(const char *name, QSize size, QColor colour)
    {
        ImageItem item;
        item.originalPath = writePicture(m_root.filePath(QStringLiteral("photos/") + name), size, colour, "JPG");
        return item;
    }

    QTemporaryDir m_root;
    AppSettings m_settings;
};

TEST_F(SlideshowExport, ShortExportDecodesBack)
{
    // The image welcome slide finds this file by name in the branding folder.
    writePicture(m_root.filePath("branding/white.png"), QSize(640, 360), Qt::white, "PNG");
    writeTone(m_root.filePath("music/tone.wav"), 1.0);
    m_settings.musicTracks = { MusicTrack { QUuid::createUuid(), QStringLiteral("tone.wav"), 1.0 } };
    WelcomeSlide slide;
    slide.kind = WelcomeSlide::Kind::image;
    slide.imageFilename = QStringLiteral("white.png");
    slide.duration = 0.3;
    // A landscape red photo and a portrait blue one; the portrait is pillarboxed at 1920×1080.
    const std::vector<ImageItem> photos { photo("red.jpg", QSize(1600, 900), Qt::red),
        photo("blue.jpg", QSize(600, 900), Qt::blue) };
    const QString out = m_root.filePath("out/show.mp4");

    SlideshowExporter exporter(folders());
    std::vector<double> progress;
    QObject::connect(&exporter, &SlideshowExporter::progressChanged, &exporter, [&] { progress.push_back(exporter.progress()); });
    EXPECT_EQ(run(exporter, photos, { slide }, out), std::nullopt);
    EXPECT_FALSE(exporter.isExporting());
    EXPECT_EQ(exporter.statusText(), QStringLiteral("Done"));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // Every report except the last two stays at or below 0.88, and the final report is exactly
    // 1.0.
    for (std::size_t i = 0; i + 2 < progress.size(); ++i)
        EXPECT_LE(progress[i], 0.88);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();

    const Probe p = probe(out, true);
    ASSERT_TRUE(p.hasVideo);
    EXPECT_EQ(p.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(p.profile, FF_PROFILE_H264_HIGH);
    EXPECT_EQ(p.size, QSize(1920, 1080));
    EXPECT_EQ(av_cmp_q(p.frameRate, AVRational { 30, 1 }), 0);
    // 0.2 + 0.3 + 0.2 + 1 + 0.2 + 0.3 + 0.2 + 0.3 s: 81 frames.
    EXPECT_NEAR(p.duration, 2.7, 0.05);
    // 2.7 s at 30 frames per second gives 81 frames.
    ASSERT_EQ(p.frames.size(), 81u);
    ASSERT_TRUE(p.hasAudio);
    EXPECT_EQ(p.audioCodec, AV_CODEC_ID_AAC);
    // The tone is 44.1 kHz mono, while the video's audio is 48 kHz stereo AAC.
    EXPECT_EQ(p.sampleRate, 48000);
    EXPECT_EQ(p.channels, 2);
    const QStringList boxes = topLevelBoxes(out);
    ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat")) << boxes.join(' ').toStdString();
    // moov before mdat lets a player start before the whole file has arrived.
    EXPECT_LT(boxes.indexOf("moov"), boxes.indexOf("mdat")) << "the index comes first (fast start)";

    const QPoint middle(960, 540);
    // Frame 3 is 0.1 s into the 0.2 s fade from black, so the white is at half brightness.
    EXPECT_NEAR(qGray(p.frames[3].pixel(middle)), 128, 8) << "half way into the welcome slide's fade in";
    // Frame 36 is at 1.2 s, inside the black second that runs from 0.7 s to 1.7 s.
    EXPECT_LE(qGray(p.frames[36].pixel(middle)), 4) << "the black second";
    // Frame 60 is at 2.0 s: the red photo faded in by 1.9 s and holds until 2.2 s.
    EXPECT_GE(qRed(p.frames[60].pixel(middle)), 230);
    EXPECT_LE(qBlue(p.frames[60].pixel(middle)), 25);
    // Frame 75 is at 2.5 s, in the blue hold after the crossfade from 2.2 s to 2.4 s. The 600×900
    // portrait scales to 720×1080 centred from x = 600, so x = 100 is black bar.
    EXPECT_GE(qBlue(p.frames[75].pixel(middle)), 230);
    EXPECT_LE(qGray(p.frames[75].pixel(QPoint(100, 540))), 4) << "the portrait's black bar";
    // For looking at: KESTOVA_KEEP_FRAMES=<folder> keeps a few frames as PNG.
    if (qEnvironmentVariableIsSet("KESTOVA_KEEP_FRAMES")) {
        for (int n : { 0, 3, 15, 36, 55, 60, 69, 75 })
            p.frames[std::size_t(n)].save(qEnvironmentVariable("KESTOVA_KEEP_FRAMES") + QStringLiteral("/frame%1.png").arg(n));
    }
}

TEST_F(SlideshowExport, WithoutMusicTheVideoStandsAlone)
{
    const QString out = m_root.filePath("out/silent.mp4");
    SlideshowExporter exporter(folders());
    EXPECT_EQ(run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red) }, {}, out), std::nullopt);
    const Probe p = probe(out, false);
    EXPECT_TRUE(p.hasVideo);
    EXPECT_FALSE(p.hasAudio);
    EXPECT_NEAR(p.duration, 0.5, 0.05); // fade in 0.2 + hold 0.3
}

// The video holds each photo as long as the Show would: Auto timing when it
// is on and gives a time, else the manual pace.
TEST_F(SlideshowExport, PhotoHoldIsTheShowsPace)
{
    writeTone(m_root.filePath("music/three.wav"), 3.0);
    const struct
    {
        const char *what;
        bool autoOn;
        const char *song; // in the music folder, or none
        qsizetype photos;
        double slideDuration;
        // With a 3 s song, Auto shares it out. Two photos get 1.5 s each, which lies within the
        // 0.8 to 2.0 s limits. One photo would get 3 s, above the most, and the expected hold is
        // 1.0. Ten photos would get 0.3 s, below the least, so the manual pace is used. A manual
        // pace below 0.3 s is raised to 0.3.
        double hold;
    } cases[] = {
        { "manual", false, "three.wav", 2, 4.0, 4.0 },
        { "manual, below the floor", false, nullptr, 2, 0.1, 0.3 },
        { "Auto: the song shared out", true, "three.wav", 2, 4.0, 1.5 },
        { "Auto: above the most per slide, one second", true, "three.wav", 1, 4.0, 1.0 },
        { "Auto, too many photos: the manual pace", true, "three.wav", 10, 4.0, 4.0 },
        { "Auto without a song: the manual pace", true, nullptr, 2, 4.0, 4.0 },
        { "Auto, the song's file is gone: the manual pace", true, "gone.wav", 2, 4.0, 4.0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings settings = m_settings;
        settings.autoSlideshow = c.autoOn;
        settings.autoMinPerSlide = 0.8;
        settings.autoMaxPerSlide = 2.0;
        settings.slideDuration = c.slideDuration;
        if (c.song)
            settings.musicTracks = { MusicTrack { QUuid::createUuid(), QString::fromLatin1(c.song), 3.0 } };
        // photoHold takes the music folder, so a track whose file is missing there falls back to
        // the manual pace.
        EXPECT_DOUBLE_EQ(SlideshowExporter::photoHold(settings, m_root.filePath("music"), c.photos), c.hold);
    }
}

TEST_F(SlideshowExport, AutoTimedShowGivesAVideoOfItsLength)
{
    writeTone(m_root.filePath("music/three.wav"), 3.0);
    m_settings.musicTracks = { MusicTrack { QUuid::createUuid(), QStringLiteral("three.wav"), 3.0 } };
    m_settings.autoSlideshow = true;
    m_settings.autoMinPerSlide = 0.8;
    m_settings.autoMaxPerSlide = 2.0;
    m_settings.slideDuration = 4.0;
    const QString out = m_root.filePath("out/auto.mp4");
    SlideshowExporter exporter(folders());
    EXPECT_EQ(run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red), photo("blue.jpg", QSize(160, 90), Qt::blue) }, {}, out),
        std::nullopt);
    // Fade in 0.2, 1.5 held, crossfade 0.2, 1.5 held: not 8.4 s at the manual 4 s.
    EXPECT_NEAR(probe(out, false).duration, 3.4, 0.05);
}

TEST_F(SlideshowExport, WelcomeMusicAloneEndsWithTheWelcome)
{
    writePicture(m_root.filePath("branding/white.png"), QSize(640, 360), Qt::white, "PNG");
    writeTone(m_root.filePath("music/welcome.wav"), 5.0);
    // Only the file name can matter: the test never creates this path's folder, and a tone of that
    // name sits in the music folder.
    m_settings.welcomeMusicPath = QStringLiteral("/Users/someone/Music/welcome.wav");
    WelcomeSlide slide;
    slide.kind = WelcomeSlide::Kind::image;
    slide.imageFilename = QStringLiteral("white.png");
    slide.duration = 0.3;
    const QString out = m_root.filePath("out/welcome.mp4");
    SlideshowExporter exporter(folders());
    EXPECT_EQ(
        run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red), photo("blue.jpg", QSize(160, 90), Qt::blue) }, { slide }, out),
        std::nullopt);
    const Probe p = probe(out, false);
    // Intro 0.2 + 0.3 + 0.2 + 1 + 0.2 = 1.9 s of a 2.7 s video.
    EXPECT_NEAR(p.duration, 2.7, 0.05);
    ASSERT_TRUE(p.hasAudio);
    // The 5 s tone ends with the 1.9 s intro, and no main-show music follows it.
    EXPECT_NEAR(p.audioDuration, 1.9, 0.05);
}

// The stream says its pixels are square, and the libraries' info lines
// (encoder settings, statistics, the fast-start pass) stay out of the log.
TEST_F(SlideshowExport, StreamFieldsAndQuietLog)
{
    // The level is raised to INFO first, so the check after the run shows the export lowered it.
    av_log_set_level(AV_LOG_INFO);
    const QString out = m_root.filePath("out/fields.mp4");
    SlideshowExporter exporter(folders());
    EXPECT_EQ(run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red) }, {}, out), std::nullopt);
    const Probe p = probe(out, false);
    ASSERT_TRUE(p.hasVideo);
    EXPECT_EQ(av_cmp_q(p.sampleAspectRatio, AVRational { 1, 1 }), 0) << p.sampleAspectRatio.num << ":" << p.sampleAspectRatio.den;
    EXPECT_LE(av_log_get_level(), AV_LOG_WARNING);
}

// An export with an MP3 song that goes well leaves nothing in the log, nor
// on the standard error where the libraries print by themselves; the MP3
// decoder's warnings about the encoder delay it skips are known and harmless.
TEST_F(SlideshowExport, AnExportWithAnMp3SongLeavesTheLogEmpty)
{
    ASSERT_TRUE(writeMp3Tone(m_root.filePath("music/song.mp3"), 2.0));
    m_settings.musicTracks = { MusicTrack { QUuid::createUuid(), QStringLiteral("song.mp3"), 2.0 } };
    const QString out = m_root.filePath("out/song.mp4");
    SlideshowExporter exporter(folders());
    LogCapture log;
    // Capturing starts after the MP3 is written, so the encoder's own output while writing it does
    // not count.
    StderrCapture stderrText(m_root.filePath("stderr.txt"));
    EXPECT_EQ(run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red), photo("blue.jpg", QSize(160, 90), Qt::blue) }, {}, out),
        std::nullopt);
    // text() restores stderr before the file is read.
    EXPECT_EQ(stderrText.text().toStdString(), "");
    EXPECT_EQ(log.lines().join(u'\n').toStdString(), "");
    EXPECT_TRUE(probe(out, false).hasAudio);
}

// Which of the libraries' messages reach the log, and how.
TEST(FFmpegLog, OnlyWarningsAndErrorsThatMatter)
{
    // Levels below warning and QUIET are dropped. At warning level, the listed timestamp notes
    // about skipped or discarded samples and a bare newline are dropped, while other warnings
    // become Qt warnings. Error and worse always become critical, even with the same timestamp
    // wording.
    const struct
    {
        int level;
        const char *message;
        std::optional<QtMsgType> logged;
    } cases[] = {
        { AV_LOG_TRACE, "Probing mp3 score:51", std::nullopt },
        { AV_LOG_DEBUG, "stream 0: start_time: 0.000", std::nullopt },
        { AV_LOG_VERBOSE, "Opening 'song.mp3' for reading", std::nullopt },
        { AV_LOG_INFO, "using cpu capabilities: MMX2 SSE2Fast", std::nullopt },
        { AV_LOG_INFO, "Qavg: 2.000", std::nullopt },
        { AV_LOG_WARNING, "Could not update timestamps for skipped samples.\n", std::nullopt },
        { AV_LOG_WARNING, "Could not update timestamps for discarded samples.\n", std::nullopt },
        { AV_LOG_WARNING, "Could not update timestamps for skipped/discarded samples\n", std::nullopt },
        { AV_LOG_WARNING, "\n", std::nullopt },
        { AV_LOG_WARNING, "Estimating duration from bitrate, this may be inaccurate\n", QtWarningMsg },
        { AV_LOG_WARNING, "Header missing\n", QtWarningMsg },
        { AV_LOG_ERROR, "Could not update timestamps for everything\n", QtCriticalMsg },
        { AV_LOG_ERROR, "Error while decoding stream #0:0: Invalid data found when processing input\n", QtCriticalMsg },
        { AV_LOG_FATAL, "Out of memory\n", QtCriticalMsg },
        { AV_LOG_PANIC, "Assertion failed\n", QtCriticalMsg },
        { AV_LOG_QUIET, "never printed", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ffmpeglog::ffmpegLogType(c.level, QString::fromUtf8(c.message)), c.logged);
    }
}

// Once routed, the libraries' messages that matter reach the program's log
// and nothing reaches the standard error.
TEST(FFmpegLog, MessagesThatMatterReachTheProgramsLog)
{
    QTemporaryDir dir;
    ffmpeglog::routeFFmpegLogs();
    LogCapture log;
    StderrCapture stderrText(dir.filePath(QStringLiteral("stderr.txt")));
    av_log(nullptr, AV_LOG_INFO, "Stream #0:0: Audio: mp3\n");
    av_log(nullptr, AV_LOG_WARNING, "Could not update timestamps for skipped samples.\n");
    av_log(nullptr, AV_LOG_WARNING, "Header missing\n");
    // The printf arguments are filled in; the logged lines carry the logging prefix and lose their
    // trailing newline.
    av_log(nullptr, AV_LOG_ERROR, "Error while decoding stream #%d:%d\n", 0, 1);
    EXPECT_EQ(stderrText.text().toStdString(), "");
    EXPECT_EQ(log.lines(),
        QStringList({ QStringLiteral("Kestova: FFmpeg: Header missing"),
            QStringLiteral("Kestova: FFmpeg: Error while decoding stream #0:1") }));
}

TEST_F(SlideshowExport, NoPhotosChangesNothing)
{
    SlideshowExporter exporter(folders());
    QSignalSpy changed(&exporter, &SlideshowExporter::isExportingChanged);
    // With no photos the error comes back at once, and the state, progress, status and signal all
    // stay untouched.
    const auto error
        = exporter.exportSlideshow({}, m_settings, {}, {}, false, SlideshowExporter::Quality::hd, m_root.filePath("out/x.mp4"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::noPhotos);
    EXPECT_EQ(error->description(), QStringLiteral("There are no photos to export."));
    EXPECT_FALSE(exporter.isExporting());
    EXPECT_EQ(exporter.progress(), 0);
    EXPECT_EQ(exporter.statusText(), QString());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SlideshowExport, CancelWhileRenderingLeavesNothing)
{
    m_settings.slideDuration = 30; // far longer than the test lets it run
    const QString out = m_root.filePath("out/show.mp4");
    // The existing file at the destination must come through a cancelled export byte for byte.
    writePicture(out, QSize(8, 8), Qt::green, "PNG"); // an older file of that name
    const QByteArray before = [&] {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    SlideshowExporter exporter(folders());
    const auto error
        = run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red) }, {}, out, [&] { exporter.setCancelFlag(true); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::cancelled);
    EXPECT_FALSE(exporter.isExporting());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// An exporter going while its run is stuck reading a photo (a share that
// stopped answering) goes at once. The run left behind stops once the read
// returns, its progress report for that frame going nowhere, removes its
// temporary movie and writes nothing at the destination.
TEST_F(SlideshowExport, GoingWhileAPhotoReadIsStuckLeavesTheRunBehind)
{
    const QString out = m_root.filePath("out/show.mp4");
    const ImageItem red = photo("red.jpg", QSize(160, 90), Qt::red);
    TestGate gate;
    ReadsLeftBehind ends(gate);
    auto exporter = std::make_unique<SlideshowExporter>(folders());
    // The photo fades in from frame 1. Its reads fail on frames 1 to 3 (tried
    // again on the next frame) and hold on frame 4, whose progress is
    // reported once it is drawn.
    exporter->setPhotoReader([wait = gate.waiter(), reads = std::make_shared<std::atomic<int>>(0), original = red.originalPath](
                                 const QString &path, int largestSide) {
        // Other paths, and the photo's first three reads, return an empty image. The fourth read
        // waits at the gate and then loads normally. The shared atomic counter keeps the count
        // across copies of the reader and across threads.
        if (path != original || ++*reads < 4)
            return QImage();
        wait();
        return SlideshowFrameRenderer::loadPhoto(path, largestSide);
    });
    ASSERT_EQ(
        exporter->exportSlideshow({ red }, m_settings, QStringLiteral("Ada"), {}, false, SlideshowExporter::Quality::hd, out),
        std::nullopt);
    // The rendering is now held inside the fourth read, with its temporary movie already open.
    ASSERT_TRUE(gate.reached(1));
    ASSERT_EQ(QDir(m_root.filePath("tmp")).entryList(QDir::Files).size(), 1) << "the movie being written";
    // Destroying the exporter must return without waiting for the held read.
    exporter.reset();
    EXPECT_FALSE(gate.watchdogOpened()) << "the exporter waited for the stuck read";
    // The thread doing the held read is still running after the exporter is gone.
    EXPECT_EQ(DetachableWorkers::runningThreads(), 1);

    ASSERT_TRUE(ends.end());
    // Delivers the events the detached run posted when it ended, before the folders are checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(SlideshowExport, CancelWhileAddingMusicHasNoEffect)
{
    const QString out = m_root.filePath("out/show.mp4");
    SlideshowExporter exporter(folders());
    // A cancel set when the status reads "Adding music…" is ignored: the export still succeeds and
    // the flag stays set.
    QObject::connect(&exporter, &SlideshowExporter::statusTextChanged, &exporter, [&] {
        if (exporter.statusText() == QStringLiteral("Adding music…"))
            exporter.setCancelFlag(true);
    });
    EXPECT_EQ(run(exporter, { photo("red.jpg", QSize(160, 90), Qt::red) }, {}, out), std::nullopt);
    EXPECT_TRUE(exporter.cancelFlag());
    EXPECT_TRUE(probe(out, false).hasVideo);
}

TEST_F(SlideshowExport, MovieWithoutVideoFailsAndKeepsTheDestination)
{
    const QString movie = m_root.filePath("tmp/kestova-show-X.mov");
    writeTone(movie, 0.5); // sound only
    const QString out = m_root.filePath("out/show.mp4");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the client's earlier video");
    }
    writeTone(m_root.filePath("music/tone.wav"), 1.0);
    const std::atomic<bool> abort(false);
    // combine receives a movie with sound only, one music entry, a length, the destination and an
    // abort flag. It fails with "no video track", the old destination keeps its bytes, and no
    // hidden file is left in out.
    const Result<void> combined
        = slideshowmoviecombiner::combine(movie, { { m_root.filePath("music/tone.wav"), 0, 300 } }, 0.5, out, abort);
    ASSERT_FALSE(combined);
    EXPECT_EQ(combined.error(), QStringLiteral("no video track"));
    EXPECT_EQ(
        (Error { Error::Kind::export_, combined.error() }.description()), QStringLiteral("The export failed: no video track"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the client's earlier video"));
    EXPECT_TRUE(QDir(m_root.filePath("out")).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SlideshowExportError, Descriptions)
{
    EXPECT_EQ((Error { Error::Kind::writer, "input rejected" }.description()),
        QStringLiteral("Couldn't start the video writer: input rejected"));
    EXPECT_EQ((Error { Error::Kind::cancelled, {} }.description()), QStringLiteral("Export cancelled."));
    // The UHD quality renders at 3840×2160.
    EXPECT_EQ(SlideshowExporter::frameSize(SlideshowExporter::Quality::uhd), QSize(3840, 2160));
}

} // namespace

// Of the planted entries only the first is removed. It is a file named with the exact uppercase
// UUID pattern, 90 minutes old. The entry only 5 minutes old, the lowercase UUID, the plain name,
// the extra suffix, the folder and the link all stay.
TEST(SlideshowExporterLeftovers, OnlyOurOwnQuietTemporaryMoviesGo)
{
    QTemporaryDir tmp;
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    const QString ours = QStringLiteral("kestova-show-0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9.mov");
    const std::vector<Leftover> entries {
        { ours, Leftover::file, 90, true },
        { QStringLiteral("kestova-show-1A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9.mov"), Leftover::file, 5, false }, // in use
        { QStringLiteral("kestova-show-0a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9.mov"), Leftover::file, 90, false },
        { QStringLiteral("kestova-show-holiday.mov"), Leftover::file, 90, false },
        { QStringLiteral("kestova-show-2A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9.mov.bak"), Leftover::file, 90, false },
        { QStringLiteral("kestova-show-3A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9.mov"), Leftover::folder, 90, false },
        { QStringLiteral("kestova-show-4A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9.mov"), Leftover::link, 90, false },
    };
    QFile target(tmp.filePath(QStringLiteral("target.mov")));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.close();
    ASSERT_TRUE(plantLeftovers(tmp.path(), entries, now, target.fileName()));
    // The link's target is also made 90 minutes old, so the link is kept for being a link and not
    // for a newer target, and the target itself survives.
    ASSERT_TRUE(setLastModified(target.fileName(), now.addSecs(-60 * 90)));

    EXPECT_EQ(SlideshowExporter::removeLeftovers(tmp.path(), now), 1);
    expectSweptAsTabled(tmp.path(), entries);
    EXPECT_TRUE(QFileInfo::exists(target.fileName()));
}
