#pragma once

#include "model/AppSettings.h"
#include "model/WelcomeSlide.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

// How the Show section times a show and describes it in its playback
// settings: song-matched Auto timing, the run time at the manual pace, the
// intro slides ticked for this viewing and the popover's texts.

// The result of Auto timing.
struct AutoTiming
{
    enum class Kind { seconds, tooLong, needsMusic };

    Kind kind = Kind::needsMusic;
    double seconds = 0; // per photo, for Kind::seconds

    bool operator==(const AutoTiming &) const = default;
};

namespace playbacktiming {

// Auto timing for a song of songSeconds (none: no readable song) over
// photoCount photos: too long below minPerSlide; 1 second per photo above
// maxPerSlide (the single pass then ends before the song does); else the
// song's length shared out, a bound itself included.
AutoTiming autoTiming(std::optional<double> songSeconds, qsizetype photoCount, double minPerSlide, double maxPerSlide);

// The length of the show's first song, read from its file in musicFolder at
// every call; none when there is no song or its file cannot be read as audio.
std::optional<double> firstSongSeconds(const AppSettings &settings, const QString &musicFolder);

// Auto timing of the settings' first song over photoCount photos.
AutoTiming autoSecondsPerSlide(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount);

} // namespace playbacktiming

// The pace the Show plays at. With Auto timing on: Auto's seconds per photo
// for the first song and a single pass; with it off: slideDuration, looping.
// None while Auto is on but gives no time (too long, or no song): the Show
// does not play then. The video export takes its photo time from here too.
struct ShowPace
{
    double secondsPerPhoto = 0;
    bool autoTimed = false; // Auto's time, played once through

    bool operator==(const ShowPace &) const = default;
};
namespace playbacktiming {

std::optional<ShowPace> showPace(const AppSettings &settings, const QString &musicFolder, qsizetype photoCount);

// "Auto · 1.2s per slide", "Too long" or "Add music for Auto".
QString autoTimingLabel(const AutoTiming &timing);

// The welcome slides to play in this viewing: none while they are switched
// off, else those not unticked, in stored order.
std::vector<WelcomeSlide> enabledIntroSlides(const AppSettings &settings, const QSet<QUuid> &disabledIDs);

// Seconds of a show of photoCount photos at the manual pace (a pace below
// 0.1 counts as 0.1), with each intro slide and its dissolve and one second
// before the photos when there are intro slides.
double showRunTime(const AppSettings &settings, qsizetype photoCount, const std::vector<WelcomeSlide> &introSlides);

// The short label of a slide's tick box: its name when set, else "Name",
// "No-photo", or "Image"/"Image 2" counting the image slides of allSlides.
QString introSlideLabel(const WelcomeSlide &slide, const std::vector<WelcomeSlide> &allSlides);

// The caption of the Music heading: "No music", "3 songs" under Auto, else
// the soundtrack summary for runTime seconds.
QString musicSummary(const AppSettings &settings, double runTime);

// "%.1fs per slide" and "%.1fs dissolve".
QString paceLabel(double seconds);
QString dissolveLabel(double seconds);

} // namespace playbacktiming
