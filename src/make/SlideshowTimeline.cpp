/*
 * Builds the segment list that the frame renderer walks. Each welcome slide gets a fade in, a hold
 * and a fade out, and a black second follows when there are slides. Then come the first photo's
 * fade in and hold, and a crossfade and hold for each further photo. The start times and the
 * intro, photo and total lengths are summed from the segment durations in one pass after the list
 * is built. segmentAt and fraction then turn a time into a segment and a position within it.
 */
#include "SlideshowTimeline.h"

#include <algorithm>
#include <cmath>

SlideshowTimeline SlideshowTimeline::build(
    const std::vector<double> &introHolds, int photoCount, double crossfade, double photoHold)
{
    using Kind = Source::Kind;
    SlideshowTimeline timeline;
    auto &segs = timeline.segments;
    for (std::size_t i = 0; i < introHolds.size(); ++i) {
        const Source src { Kind::intro, int(i) };
        segs.push_back({ crossfade, { { src, 0, 1 } } });
        segs.push_back({ introHolds[i], { { src, 1, 1 } } });
        segs.push_back({ crossfade, { { src, 1, 0 } } });
    }
    if (!introHolds.empty())
        segs.push_back({ 1.0, {} });
    // Photo 0 is always added, so a photoCount below 1 still gives one photo.
    segs.push_back({ crossfade, { { { Kind::photo, 0 }, 0, 1 } } });
    const std::size_t firstPhotoFadeIn = segs.size() - 1;
    segs.push_back({ photoHold, { { { Kind::photo, 0 }, 1, 1 } } });
    for (int i = 1; i < photoCount; ++i) {
        // The previous photo stays fully opaque underneath while the next one fades in over it.
        segs.push_back({ crossfade, { { { Kind::photo, i - 1 }, 1, 1 }, { { Kind::photo, i }, 0, 1 } } });
        segs.push_back({ photoHold, { { { Kind::photo, i }, 1, 1 } } });
    }

    double t = 0;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        timeline.starts.push_back(t);
        t += segs[i].dur;
        // The intro ends after the first photo's fade in. With one slide held 3 s and a 1 s
        // crossfade, it is 1 + 3 + 1 + 1 + 1 = 7 s.
        if (i == firstPhotoFadeIn && !introHolds.empty())
            timeline.introLength = t;
    }
    timeline.totalLength = t;
    timeline.photoLength = t - timeline.introLength;
    return timeline;
}

double SlideshowTimeline::floored(double seconds, double floor)
{
    // max keeps clamp's bounds in order when floor is above timeCeiling.
    return std::isnan(seconds) ? floor : std::clamp(seconds, floor, std::max(floor, timeCeiling));
}

std::int64_t SlideshowTimeline::frameCount(double seconds)
{
    // For example, 10.25 s gives 307.5 frames, rounded to 308.
    const double frames = std::round(seconds * fps); // halves away from zero
    if (std::isnan(frames) || frames < 1)
        return 1;
    // Compared as a double before any conversion: a larger one has no integer.
    if (frames >= double(maxFrameCount))
        return maxFrameCount;
    return std::int64_t(frames);
}

std::size_t SlideshowTimeline::segmentAt(double t, std::size_t from) const
{
    // from is held inside the list, and the result is 0 when there are no segments.
    std::size_t i = std::min(from, segments.empty() ? 0 : segments.size() - 1);
    while (i + 1 < starts.size() && starts[i + 1] <= t)
        ++i;
    return i;
}

double SlideshowTimeline::fraction(std::size_t i, double t) const
{
    const double length = segments[i].dur;
    // Also true for a length that is not a number.
    if (!(length > 0))
        return 1;
    return std::clamp((t - starts[i]) / length, 0.0, 1.0);
}
