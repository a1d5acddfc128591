/*
 * Checks how SlideshowTimeline::build lays welcome slides and photos out as timed segments, each
 * holding layers that take a source from one opacity to another. It also checks how the class
 * clamps times, turns seconds into frame counts, and finds the segment and progress for a given
 * time. Every expected list below is traced from the lengths passed to build.
 */
#include "make/SlideshowTimeline.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Kind = SlideshowTimeline::Source::Kind;

// Collects each segment's duration in order, so a whole layout compares as one vector.
std::vector<double> lengths(const SlideshowTimeline &timeline)
{
    std::vector<double> out;
    for (const auto &segment : timeline.segments)
        out.push_back(segment.dur);
    return out;
}

TEST(SlideshowTimeline, ThreePhotosWithoutWelcomeSlides)
{
    // The arguments are welcome slide lengths, photo count, crossfade and hold. That gives a
    // one-second fade-in, then a five-second hold and a one-second crossfade per later photo: 3 ×
    // 5 + 3 × 1 = 18.
    const auto timeline = SlideshowTimeline::build({}, 3, 1, 5);
    EXPECT_EQ(lengths(timeline), (std::vector<double> { 1, 5, 1, 5, 1, 5 }));
    EXPECT_DOUBLE_EQ(timeline.totalLength, 18);
    EXPECT_DOUBLE_EQ(timeline.introLength, 0);
    EXPECT_DOUBLE_EQ(timeline.photoLength, 18);
    // The first photo fades in from black; in a crossfade the earlier photo
    // stays whole under the next one.
    using L = SlideshowTimeline::Layer;
    // A layer reads as its source, then its opacity at the segment's start, then its opacity at
    // the segment's end.
    EXPECT_EQ(timeline.segments[0].layers, (std::vector<L> { { { Kind::photo, 0 }, 0, 1 } }));
    EXPECT_EQ(timeline.segments[2].layers, (std::vector<L> { { { Kind::photo, 0 }, 1, 1 }, { { Kind::photo, 1 }, 0, 1 } }));
    // The last photo ends on its hold, with no fade-out segment after it.
    EXPECT_EQ(timeline.segments[5].layers, (std::vector<L> { { { Kind::photo, 2 }, 1, 1 } }));
}

TEST(SlideshowTimeline, OneWelcomeSlideOpensWithABlackSecond)
{
    const auto timeline = SlideshowTimeline::build({ 6 }, 3, 1, 5);
    // The slide fades in, holds six seconds and fades out, then a one-second black gap comes
    // before the first photo's fade-in. 1 + 6 + 1 + 1 + 1 = 10 counts as intro, leaving 5 + 1 + 5
    // + 1 + 5 = 17 for photos.
    EXPECT_EQ(lengths(timeline), (std::vector<double> { 1, 6, 1, 1, 1, 5, 1, 5, 1, 5 }));
    EXPECT_DOUBLE_EQ(timeline.totalLength, 27);
    EXPECT_DOUBLE_EQ(timeline.introLength, 10);
    EXPECT_DOUBLE_EQ(timeline.photoLength, 17);
    using L = SlideshowTimeline::Layer;
    EXPECT_EQ(timeline.segments[0].layers, (std::vector<L> { { { Kind::intro, 0 }, 0, 1 } }));
    EXPECT_EQ(timeline.segments[2].layers, (std::vector<L> { { { Kind::intro, 0 }, 1, 0 } }));
    EXPECT_TRUE(timeline.segments[3].layers.empty());
    // Each start is the sum of the durations before it.
    EXPECT_EQ(timeline.starts, (std::vector<double> { 0, 1, 7, 8, 9, 10, 15, 16, 21, 22 }));
}

TEST(SlideshowTimeline, TwoSlidesFollowEachOtherSlideBySlide)
{
    const auto timeline = SlideshowTimeline::build({ 2, 3 }, 1, 0.5, 4);
    // Each slide fades in and out over the crossfade length, here 0.5, while the black gap stays
    // one second: 0.5 + 2 + 0.5 + 0.5 + 3 + 0.5 + 1 + 0.5 = 8.5 of intro.
    EXPECT_EQ(lengths(timeline), (std::vector<double> { 0.5, 2, 0.5, 0.5, 3, 0.5, 1, 0.5, 4 }));
    // Segment 3 is the second slide's fade-in, so its layer draws welcome slide 1.
    EXPECT_EQ(timeline.segments[3].layers.front().src, (SlideshowTimeline::Source { Kind::intro, 1 }));
    EXPECT_DOUBLE_EQ(timeline.introLength, 8.5);
}

TEST(SlideshowTimeline, OnePhotoIsFadeInAndHold)
{
    // A single photo has nothing to crossfade into, so only its fade-in and hold remain.
    const auto timeline = SlideshowTimeline::build({}, 1, 0.1, 0.3);
    EXPECT_EQ(lengths(timeline), (std::vector<double> { 0.1, 0.3 }));
    EXPECT_DOUBLE_EQ(timeline.introLength, 0);
}

TEST(SlideshowTimeline, FloorsTable)
{
    struct Case
    {
        double value, floor, expected;
    };
    const Case cases[] = {
        { 0.1, SlideshowTimeline::photoHoldFloor, 0.3 },
        { 0, SlideshowTimeline::introHoldFloor, 0.3 },
        { 0, SlideshowTimeline::crossfadeFloor, 0.1 },
        { -2, SlideshowTimeline::crossfadeFloor, 0.1 },
        { NAN, SlideshowTimeline::photoHoldFloor, 0.3 },
        { 6.5, SlideshowTimeline::introHoldFloor, 6.5 },
        { 0.3, SlideshowTimeline::photoHoldFloor, 0.3 },
        { 1e300, SlideshowTimeline::photoHoldFloor, SlideshowTimeline::timeCeiling },
        { INFINITY, SlideshowTimeline::crossfadeFloor, SlideshowTimeline::timeCeiling },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // NaN, negatives and values under the floor rise to the floor. Huge or infinite values
        // stop at timeCeiling, and anything between floor and ceiling passes unchanged.
        EXPECT_DOUBLE_EQ(SlideshowTimeline::floored(c.value, c.floor), c.expected);
    }
}

TEST(SlideshowTimeline, FrameCountRounding)
{
    struct Case
    {
        double seconds;
        std::int64_t frames;
    };
    // From 18 s giving 540 frames, the rate is thirty a second. Counts round to the nearest frame
    // (18.02 × 30 = 540.6 gives 541; 1/60 × 30 = 0.5 gives 1) and never drop below one. 3.1e17 ×
    // 30 ≈ 9.3e18 already exceeds the largest int64, so it stops at maxFrameCount.
    const Case cases[] = {
        { 18, 540 },
        { 18.01, 540 },
        { 18.02, 541 },
        { 0.05, 2 },
        { 1.0 / 60, 1 },
        { 0, 1 },
        { 0.01, 1 },
        { 27, 810 },
        // Lengths no integer holds are never converted.
        { 1e300, SlideshowTimeline::maxFrameCount },
        { INFINITY, SlideshowTimeline::maxFrameCount },
        { 3.1e17, SlideshowTimeline::maxFrameCount },
        { NAN, 1 },
        { -1e300, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SlideshowTimeline::frameCount(c.seconds), c.frames);
    }
}

TEST(SlideshowTimeline, SegmentSearchAndFraction)
{
    const auto timeline = SlideshowTimeline::build({}, 3, 1, 5); // starts 0 1 6 7 12 13
    struct Case
    {
        double t;
        std::size_t from, segment;
        double fraction;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { 0.5, 0, 0, 0.5 },
        { 1, 0, 1, 0 },
        { 6.5, 1, 2, 0.5 },
        { 12.25, 2, 4, 0.25 },
        { 18, 0, 5, 1 },
        { 40, 3, 5, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        // The second argument is the index the search starts from. A time exactly on a boundary
        // belongs to the later segment (t = 1 gives segment 1, fraction 0), and times at or past
        // the end land in the last segment with fraction 1.
        const std::size_t i = timeline.segmentAt(c.t, c.from);
        EXPECT_EQ(i, c.segment);
        // The fraction is the elapsed part of the segment: 6.5 lies 0.5 into segment 2's
        // one-second span that starts at 6.
        EXPECT_DOUBLE_EQ(timeline.fraction(i, c.t), c.fraction);
    }
    // Opacity moves linearly from the layer's start value to its end value: 1 + (0 − 1) × 0.25 =
    // 0.75.
    EXPECT_DOUBLE_EQ(SlideshowTimeline::opacity({ {}, 1, 0 }, 0.25), 0.75);
}

} // namespace
