// The slideshow video export of a 60-second show (12 photos, 1-s crossfades,
// 4-s holds) with music, and its encoder against the ffmpeg command line.
//
//   cmake --build build --target bench_slideshow_export
//   QT_QPA_PLATFORM=offscreen build/bench/make/bench_slideshow_export hd [photo folder]
//   QT_QPA_PLATFORM=offscreen build/bench/make/bench_slideshow_export uhd [photo folder]
//
// "hd" runs the whole export at 1920 × 1080 and prints its frames per second;
// then it renders the same frames once into a raw BGRA file in the temporary
// folder and encodes that file twice with the same codec, profile, bit rate,
// key interval and preset: with our writer (swscale + libx264 through
// libavcodec) and with the ffmpeg command line (which must be on the PATH).
// "uhd" runs the whole export at 3840 × 2160 and prints the peak resident
// memory of the process. Without a photo folder, 12 photo-like 24-megapixel
// JPEGs are made first (in a child process); with one, its first 12 JPEGs
// are used.

#include "make/SlideshowExporter.h"
#include "make/SlideshowFrameRenderer.h"
#include "make/SlideshowTimeline.h"
#include "make/SlideshowVideoWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kPhotos = 12;

// A camera-sized JPEG with smooth light, shapes and sensor-like grain.
QString makePhoto(const QString &folder, int index)
{
    const bool portrait = index % 4 == 3;
    QImage image(portrait ? QSize(4000, 6000) : QSize(6000, 4000), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, image.width(), image.height());
    sky.setColorAt(0, QColor::fromHsv((index * 37) % 360, 90, 230));
    sky.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 160, 60));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(quint32(index + 1));
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(
            QColor::fromHsv(random.bounded(360), random.bounded(40, 200), random.bounded(40, 250), random.bounded(60, 200)));
        painter.setPen(Qt::NoPen);
        const int r = random.bounded(100, 1200);
        painter.drawEllipse(QPoint(random.bounded(image.width()), random.bounded(image.height())), r, r);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(9)) - 4;
            const QRgb p = line[x];
            line[x] = qRgb(
                std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255), std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index + 1, 2, 10, QLatin1Char('0'));
    image.save(path, "JPG", 92);
    return path;
}

// A 40-second stereo 44.1 kHz WAV of two tones.
void makeSong(const QString &path)
{
    const int rate = 44100;
    const int samples = rate * 40;
    QByteArray wav("RIFF");
    auto u32 = [&wav](quint32 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 4);
    };
    auto u16 = [&wav](quint16 v) {
        v = qToLittleEndian(v);
        wav.append(reinterpret_cast<const char *>(&v), 2);
    };
    u32(36 + quint32(samples) * 4);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(quint32(samples) * 4);
    for (int i = 0; i < samples; ++i) {
        const qint16 l = qToLittleEndian(qint16(6000 * std::sin(2 * M_PI * 440 * i / rate)));
        const qint16 r = qToLittleEndian(qint16(6000 * std::sin(2 * M_PI * 554 * i / rate)));
        wav.append(reinterpret_cast<const char *>(&l), 2);
        wav.append(reinterpret_cast<const char *>(&r), 2);
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(wav);
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs the whole export; returns its seconds.
double exportShow(const std::vector<ImageItem> &photos, const AppSettings &settings, const QString &musicFolder,
    SlideshowExporter::Quality quality, const QString &destination)
{
    SlideshowExporter exporter({ musicFolder, musicFolder });
    std::optional<SlideshowExportError> result;
    bool done = false;
    QObject::connect(&exporter, &SlideshowExporter::finished, [&](const auto &error) {
        result = error;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    if (auto error = exporter.exportSlideshow(photos, settings, {}, {}, false, quality, destination)) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error->description()));
        return -1;
    }
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (result) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(result->description()));
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == QStringLiteral("photos")) {
        for (int i = 0; i < kPhotos; ++i)
            makePhoto(args[2], i);
        return 0;
    }
    const bool uhd = args.size() > 1 && args[1] == QStringLiteral("uhd");
    QTemporaryDir work;
    const QString music = work.filePath("music");
    QDir().mkpath(music);

    // Photos made in a child process, so their making counts in no figure here.
    QString photoFolder = args.size() > 2 ? args[2] : QString();
    if (photoFolder.isEmpty()) {
        std::printf("making %d photos…\n", kPhotos);
        std::fflush(stdout);
        photoFolder = work.filePath("photos");
        QDir().mkpath(photoFolder);
        if (QProcess::execute(app.applicationFilePath(), { QStringLiteral("photos"), photoFolder }) != 0)
            return 1;
    }
    std::vector<ImageItem> photos;
    {
        const QDir folder(photoFolder);
        for (const QString &name : folder.entryList({ "*.jpg", "*.jpeg", "*.JPG", "*.JPEG" }, QDir::Files, QDir::Name)) {
            if (photos.size() == kPhotos)
                break;
            ImageItem item;
            item.originalPath = folder.filePath(name);
            photos.push_back(item);
        }
    }
    makeSong(music + QStringLiteral("/song.wav"));
    AppSettings settings;
    settings.slideDuration = 4;
    settings.dissolveDuration = 1;
    settings.welcomeMusicPath.reset();
    settings.musicPath.reset();
    settings.musicTracks = { MusicTrack { QUuid::createUuid(), QStringLiteral("song.wav"), 40 } };

    const auto quality = uhd ? SlideshowExporter::Quality::uhd : SlideshowExporter::Quality::hd;
    const QSize size = SlideshowExporter::frameSize(quality);
    const auto timeline = SlideshowTimeline::build({}, int(photos.size()), 1, 4);
    const std::int64_t frames = SlideshowTimeline::frameCount(timeline.totalLength);
    std::printf("%lld photos, %.1f s, %lld frames at %d x %d, preset %s\n", qint64(photos.size()), timeline.totalLength,
        qint64(frames), size.width(), size.height(), SlideshowVideoWriter::preset);

    const double whole = exportShow(photos, settings, music, quality, work.filePath("show.mp4"));
    if (whole < 0)
        return 1;
    std::printf("whole export (decode, draw, encode, music, MPEG-4): %.2f s, %.1f frames/s\n", whole, double(frames) / whole);
    if (uhd) {
        std::printf("peak resident memory: %.0f MB\n", peakMegabytes());
        return 0;
    }

    // The same frames once, as raw BGRA.
    const QString raw = work.filePath("frames.bgra");
    {
        SlideshowFrameRenderer renderer(timeline, size, {}, photos);
        QImage frame(size, QImage::Format_RGB32);
        QFile out(raw);
        out.open(QIODevice::WriteOnly);
        QElapsedTimer timer;
        timer.start();
        for (std::int64_t n = 0; n < frames; ++n) {
            renderer.render(n, frame);
            out.write(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes());
        }
        std::printf("frames drawn and dumped: %.2f s\n", double(timer.nsecsElapsed()) / 1e9);
    }

    // Our writer on the dumped frames.
    double ours = 0;
    {
        QFile in(raw);
        in.open(QIODevice::ReadOnly);
        QImage frame(size, QImage::Format_RGB32);
        SlideshowVideoWriter writer;
        QElapsedTimer timer;
        timer.start();
        if (!writer.open(work.filePath("ours.mov"), size))
            return 1;
        for (std::int64_t n = 0; n < frames; ++n) {
            in.read(reinterpret_cast<char *>(frame.bits()), frame.sizeInBytes());
            if (!writer.writeFrame(frame, n))
                return 1;
        }
        if (!writer.finish())
            return 1;
        ours = double(timer.nsecsElapsed()) / 1e9;
    }
    std::printf("our encoder on the dumped frames: %.2f s, %.1f frames/s\n", ours, double(frames) / ours);

    // The ffmpeg command line on the same file.
    const QStringList ffmpegArgs { "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
        QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "-r", "30", "-i", raw, "-c:v", "libx264", "-profile:v",
        "high", "-preset", SlideshowVideoWriter::preset, "-b:v", QString::number(SlideshowVideoWriter::bitRate(size)), "-g", "30",
        "-pix_fmt", "yuv420p", work.filePath("cli.mov") };
    QElapsedTimer timer;
    timer.start();
    const int rc = QProcess::execute(QStringLiteral("ffmpeg"), ffmpegArgs);
    const double cli = double(timer.nsecsElapsed()) / 1e9;
    if (rc != 0) {
        std::printf("ffmpeg command line failed (%d)\n", rc);
        return 1;
    }
    std::printf("ffmpeg %s: %.2f s, %.1f frames/s\n", qPrintable(ffmpegArgs.mid(4).join(' ')), cli, double(frames) / cli);
    std::printf("ratio ours / ffmpeg: %.2f\n", cli / ours);
    QFile::remove(raw);
    return 0;
}
