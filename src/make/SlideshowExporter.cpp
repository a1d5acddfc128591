#include "SlideshowExporter.h"

#include "FFmpegHandles.h"
#include "FFmpegLog.h"
#include "RemoveOnExit.h"
#include "SlideshowAudioSource.h"
#include "SlideshowFrameRenderer.h"
#include "SlideshowMovieCombiner.h"
#include "SlideshowSoundtrack.h"
#include "SlideshowTimeline.h"
#include "SlideshowVideoWriter.h"

#include "show/IntroSlide.h"
#include "show/PlaybackTiming.h"
#include "store/TemporaryLeftovers.h"

#include <QDir>
#include <QRegularExpression>
#include <QUuid>

#include <chrono>
#include <functional>

namespace {

using Error = SlideshowExportError;

// The silent movie is made in the temporary folder under this name with a
// new UUID between the two parts.
const QString kMoviePrefix = QStringLiteral("kestova-show-");
const QString kMovieSuffix = QStringLiteral(".mov");

// A run still under way when the exporter goes (the Make section left, the
// program quitting) gets this long to stop before it is left behind.
constexpr std::chrono::milliseconds runEndsWithin { 2000 };

// Everything the worker needs, copied from the main thread.
struct Job
{
    SlideshowTimeline timeline;
    SlideshowFrameRenderer::PhotoReader readPhoto;
    QSize size;
    std::vector<QImage> intro;
    std::vector<ImageItem> photos;
    AppSettings settings;
    QString musicFolder;
    bool includeIntro = false;
    QString destination;
};

using Report = std::function<void(double progress, const QString &status)>;

// The frames into the silent movie. Cancellation is looked at before the
// first frame and after every frame; a cancelled movie is left unfinished.
std::optional<Error> renderVideo(const Job &job, const QString &movie, const std::atomic<bool> &cancel,
    const std::atomic<bool> &abort, const Report &report, bool *cancelled)
{
    const auto stopped = [&] { return cancel.load() || abort.load(); };
    SlideshowVideoWriter writer;
    if (const Result<void> opened = writer.open(movie, job.size); !opened)
        return Error { Error::Kind::writer, opened.error() };
    const std::int64_t frames = SlideshowTimeline::frameCount(job.timeline.totalLength);
    report(0, QStringLiteral("Rendering video…"));
    *cancelled = stopped();
    if (*cancelled)
        return std::nullopt;

    SlideshowFrameRenderer renderer(job.timeline, job.size, job.intro, job.photos, job.readPhoto);
    QImage frame(job.size, QImage::Format_RGB32);
    if (frame.isNull())
        return Error { Error::Kind::writer, QStringLiteral("no pixel buffer") };
    for (std::int64_t n = 0; n < frames; ++n) {
        renderer.render(n, frame);
        if (const Result<void> written = writer.writeFrame(frame, n); !written)
            return Error { Error::Kind::writer, written.error() };
        if (n % 4 == 0)
            report(double(n) * 0.88 / double(frames), QStringLiteral("Rendering video…"));
        if (n + 1 < frames && stopped()) {
            *cancelled = true;
            return std::nullopt;
        }
    }
    if (const Result<void> finished = writer.finish(); !finished)
        return Error { Error::Kind::writer, finished.error() };
    return std::nullopt;
}

std::optional<Error> runExport(
    const Job &job, const std::atomic<bool> &cancel, const std::atomic<bool> &abort, const Report &report)
{
    const QString movie = QDir::tempPath() + QLatin1Char('/') + kMoviePrefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + kMovieSuffix;
    QFile::remove(movie);
    const RemoveOnExit removeMovie(movie);

    bool cancelled = false;
    if (auto failure = renderVideo(job, movie, cancel, abort, report, &cancelled))
        return failure;
    if (cancelled || cancel.load() || abort.load())
        return Error { Error::Kind::cancelled, {} };

    report(0.9, QStringLiteral("Adding music…"));
    const SlideshowTimeline &timeline = job.timeline;
    const auto music = slideshowsoundtrack::plan(job.settings, job.musicFolder, job.includeIntro, timeline.introLength,
        timeline.photoLength, timeline.totalLength, &SlideshowAudioSource::probe);
    if (const Result<void> combined = slideshowmoviecombiner::combine(movie, music, timeline.totalLength, job.destination, abort);
        !combined)
        return abort.load() ? Error { Error::Kind::cancelled, {} } : Error { Error::Kind::export_, combined.error() };
    return std::nullopt;
}

} // namespace

int SlideshowExporter::removeLeftovers(const QString &tempFolder, const QDateTime &now)
{
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QRegularExpression::escape(kMoviePrefix)
        + QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")
        + QRegularExpression::escape(kMovieSuffix)));
    return temporaryleftovers::removeTemporaryLeftovers(tempFolder, name, LeftoverKind::file, now);
}

QSize SlideshowExporter::frameSize(Quality quality)
{
    return quality == Quality::uhd ? QSize(3840, 2160) : QSize(1920, 1080);
}

double SlideshowExporter::photoHold(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount)
{
    // The video is the show as it plays: Auto's time when the Show would use it.
    const std::optional<ShowPace> pace = playbacktiming::showPace(settings, musicFolder, photoCount);
    return SlideshowTimeline::floored(pace ? pace->secondsPerPhoto : settings.slideDuration, SlideshowTimeline::photoHoldFloor);
}

SlideshowExporter::SlideshowExporter(Folders folders, QObject *parent)
    : QObject(parent)
    , m_folders(std::move(folders))
    , m_worker(this, 1, runEndsWithin)
{
}

SlideshowExporter::~SlideshowExporter()
{
    // The run stops at its next frame or during the music; m_worker then
    // waits for it only so long.
    m_abort->store(true);
}

std::optional<SlideshowExportError> SlideshowExporter::exportSlideshow(const std::vector<ImageItem> &photos,
    const AppSettings &settings, const QString &customerName, const std::vector<WelcomeSlide> &welcomeSlides, bool includeIntro,
    Quality quality, const QString &destination)
{
    if (photos.empty())
        return Error { Error::Kind::noPhotos, {} };
    if (m_isExporting)
        return std::nullopt;
    ffmpeglog::routeFFmpegLogs();
    m_isExporting = true;
    m_cancel->store(false);
    emit isExportingChanged();
    publish(0, QStringLiteral("Preparing slides…"));

    Job job;
    job.size = frameSize(quality);
    // The welcome slides are drawn here: their painters use the GUI thread's fonts and icons.
    std::vector<double> holds;
    if (includeIntro) {
        for (const IntroSlide &slide : IntroSlide::fromWelcomeSlides(welcomeSlides, customerName, m_folders.branding)) {
            QImage image = SlideshowFrameRenderer::renderIntro(slide, job.size);
            if (image.isNull())
                continue; // left out with its hold time
            job.intro.push_back(std::move(image));
            holds.push_back(SlideshowTimeline::floored(slide.duration, SlideshowTimeline::introHoldFloor));
        }
    }
    job.timeline = SlideshowTimeline::build(holds, int(photos.size()),
        SlideshowTimeline::floored(settings.dissolveDuration, SlideshowTimeline::crossfadeFloor),
        photoHold(settings, m_folders.music, qsizetype(photos.size())));
    job.readPhoto = m_readPhoto;
    job.photos = photos;
    job.settings = settings;
    job.musicFolder = m_folders.music;
    job.includeIntro = includeIntro;
    job.destination = destination;

    // Reports are queued to the main thread while this object lives; one
    // queued when it goes goes with it.
    Report report = [this, post = m_worker.poster()](double progress, const QString &status) {
        post([this, progress, status] { publish(progress, status); });
    };
    m_worker.start([this, job = std::move(job), cancel = m_cancel, abort = m_abort, report] {
        const std::optional<Error> error = runExport(job, *cancel, *abort, report);
        return DetachableWorkers::Reply { [this, error] { onRunEnded(error); }, {} };
    });
    return std::nullopt;
}

void SlideshowExporter::publish(double progress, const QString &status)
{
    if (!m_isExporting)
        return; // a late report of a finished export
    if (progress != m_progress) {
        m_progress = progress;
        emit progressChanged();
    }
    if (status != m_statusText) {
        m_statusText = status;
        emit statusTextChanged();
    }
}

void SlideshowExporter::onRunEnded(const std::optional<SlideshowExportError> &error)
{
    if (!error)
        publish(1, QStringLiteral("Done"));
    m_isExporting = false;
    emit isExportingChanged();
    emit finished(error);
}
