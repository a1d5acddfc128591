/*
 * Turns the playback settings into timings and texts for the Show section. autoSecondsPerSlide
 * reads the first song's length through firstSongSeconds and passes it to autoTiming, and showPace
 * chooses between that result and the manual slideDuration; a missing pace tells callers not to
 * play. enabledIntroSlides filters the welcome slides by this viewing's unticked IDs, and
 * showRunTime adds them to the photos' time, which musicSummary hands to the soundtrack summary.
 * Nothing here keeps state, so each call reads the settings and the song file afresh.
 */
#include "PlaybackTiming.h"

#include "SoundtrackPlan.h"

#include "store/SongDuration.h"

#include <QFileInfo>

#include <algorithm>

namespace playbacktiming {

AutoTiming autoTiming(std::optional<double> songSeconds, qsizetype photoCount, double minPerSlide, double maxPerSlide)
{
    // Zero or negative photo counts are caught before the division, so it never divides by a zero
    // count.
    if (!songSeconds || photoCount <= 0)
        return { AutoTiming::Kind::needsMusic, 0 };
    // Example: a 60-second song over 40 photos gives 1.5 seconds each; with bounds of 1 and 5 that
    // falls through to Kind::seconds with 1.5.
    const double perPhoto = *songSeconds / double(photoCount);
    if (perPhoto < minPerSlide)
        return { AutoTiming::Kind::tooLong, 0 };
    // Example: 30 seconds over 2 photos with a maximum of 5 gives a share of 15, so 1 second per
    // photo is returned instead of 15.
    if (perPhoto > maxPerSlide)
        return { AutoTiming::Kind::seconds, 1.0 };
    return { AutoTiming::Kind::seconds, perPhoto };
}

std::optional<double> firstSongSeconds(const AppSettings &settings, const QString &musicFolder)
{
    const std::optional<QUrl> url = settings.currentMusicURL(musicFolder);
    if (!url)
        return std::nullopt;
    const QString path = url->toLocalFile();
    // Only an existing regular file is measured; a missing path or a directory gives no length
    // before the decoder is asked.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    // A file the decoder cannot read reports no length: no player either.
    const double seconds = songduration::songDurationSeconds(path);
    if (seconds <= 0)
        return std::nullopt;
    return seconds;
}

AutoTiming autoSecondsPerSlide(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount)
{
    return autoTiming(firstSongSeconds(settings, musicFolder), photoCount, settings.autoMinPerSlide, settings.autoMaxPerSlide);
}

std::optional<ShowPace> showPace(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount)
{
    // The manual pace passes slideDuration through as it is; only the Auto branch can yield none.
    if (!settings.autoSlideshow)
        return ShowPace { settings.slideDuration, false };
    const AutoTiming timing = autoSecondsPerSlide(settings, musicFolder, photoCount);
    // Both tooLong and needsMusic become none here.
    if (timing.kind != AutoTiming::Kind::seconds)
        return std::nullopt;
    return ShowPace { timing.seconds, true };
}

QString autoTimingLabel(const AutoTiming &timing)
{
    switch (timing.kind) {
    case AutoTiming::Kind::seconds:
        return QStringLiteral("Auto · %1s per slide").arg(timing.seconds, 0, 'f', 1);
    case AutoTiming::Kind::tooLong:
        return QStringLiteral("Too long");
    case AutoTiming::Kind::needsMusic:
        break;
    }
    // needsMusic leaves the switch to reach this return, which also serves any value outside the
    // three kinds.
    return QStringLiteral("Add music for Auto");
}

std::vector<WelcomeSlide> enabledIntroSlides(const AppSettings &settings, const QSet<QUuid> &disabledIDs)
{
    std::vector<WelcomeSlide> out;
    // The master switch wins over the ticks: while it is off the result is empty, whatever
    // disabledIDs holds.
    if (!settings.showWelcomeSlides)
        return out;
    std::copy_if(settings.welcomeSlides.begin(), settings.welcomeSlides.end(), std::back_inserter(out),
        [&](const WelcomeSlide &slide) { return !disabledIDs.contains(slide.id); });
    return out;
}

double showRunTime(const AppSettings &settings, qsizetype photoCount, const std::vector<WelcomeSlide> &introSlides)
{
    const double dissolve = settings.dissolveDuration;
    // Each photo costs its pace plus one dissolve; 20 photos at 3 seconds with a 1-second dissolve
    // give 20 × 4 = 80 seconds.
    const double photos = double(photoCount) * (std::max(settings.slideDuration, 0.1) + dissolve);
    if (introSlides.empty())
        return photos;
    double intro = 0;
    for (const WelcomeSlide &slide : introSlides)
        intro += slide.duration + dissolve;
    // Two intro slides of 5 seconds with a 1-second dissolve add 12 to the 80 above, and the extra
    // second makes 93.
    return photos + intro + 1.0;
}

QString introSlideLabel(const WelcomeSlide &slide, const std::vector<WelcomeSlide> &allSlides)
{
    if (!slide.name.isEmpty())
        return slide.name;
    switch (slide.kind) {
    case WelcomeSlide::Kind::customerName:
        return QStringLiteral("Name");
    case WelcomeSlide::Kind::notice:
        return QStringLiteral("No-photo");
    case WelcomeSlide::Kind::image:
        break;
    }
    // Counts every image slide while remembering the zero-based place of the one asked about; with
    // three image slides the second is labelled "Image 2". A slide not found in allSlides falls
    // back to place 0, so "Image 1".
    qsizetype imageCount = 0;
    std::optional<qsizetype> position;
    for (const WelcomeSlide &other : allSlides) {
        if (other.kind != WelcomeSlide::Kind::image)
            continue;
        // Checking position first keeps the earliest match should an ID repeat.
        if (!position && other.id == slide.id)
            position = imageCount;
        ++imageCount;
    }
    if (imageCount > 1)
        return QStringLiteral("Image %1").arg(position.value_or(0) + 1);
    return QStringLiteral("Image");
}

QString musicSummary(const AppSettings &settings, double runTime)
{
    const auto count = settings.musicTracks.size();
    if (count == 0)
        return QStringLiteral("No music");
    // Under Auto the songs are only counted, not planned against runTime: "1 song" or "3 songs".
    if (settings.autoSlideshow)
        return QStringLiteral("%1 song%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
    return soundtrackplan::soundtrackSummary(settings.musicTracks, runTime);
}

QString paceLabel(double seconds)
{
    return QStringLiteral("%1s per slide").arg(seconds, 0, 'f', 1);
}

QString dissolveLabel(double seconds)
{
    return QStringLiteral("%1s dissolve").arg(seconds, 0, 'f', 1);
}

} // namespace playbacktiming
