#pragma once

#include <cstdint>
#include <vector>

// The video's timeline: welcome slides faded in and out over black, a black
// second, then the photos with crossfades. Pure values, built once per export.
struct SlideshowTimeline
{
    // What a layer shows: a rendered welcome slide or a photo, by index.
    struct Source
    {
        enum class Kind { intro, photo };
        Kind kind = Kind::photo;
        int index = 0;
        bool operator==(const Source &) const = default;
    };

    // One layer of a segment, its opacity going from `from` to `to`.
    struct Layer
    {
        Source src;
        double from = 1;
        double to = 1;
        bool operator==(const Layer &) const = default;
    };

    // One stretch of the video; drawn bottom layer first, black when empty.
    struct Segment
    {
        double dur = 0; // seconds
        std::vector<Layer> layers;
        bool operator==(const Segment &) const = default;
    };

    static constexpr int fps = 30;
    static constexpr double introHoldFloor = 0.3;
    static constexpr double photoHoldFloor = 0.3;
    static constexpr double crossfadeFloor = 0.1;
    // No time setting is longer than this, and no video has more frames than
    // a day of them: every time stays far inside what an integer holds.
    static constexpr double timeCeiling = 24 * 3600.0;
    static constexpr std::int64_t maxFrameCount = std::int64_t(fps) * 24 * 3600;

    std::vector<Segment> segments;
    std::vector<double> starts; // start time of each segment
    double introLength = 0; // up to and including the first photo's fade in; 0 without slides
    double photoLength = 0; // total less intro
    double totalLength = 0;

    // The segments for the welcome slides' hold times (one per rendered
    // slide), photoCount photos (at least 1), the crossfade and the photo hold.
    static SlideshowTimeline build(const std::vector<double> &introHolds, int photoCount, double crossfade, double photoHold);

    // A time setting raised to its floor and cut to timeCeiling; a value that
    // is not a number takes the floor.
    static double floored(double seconds, double floor);

    // Frames of a video of `seconds`: seconds × 30 rounded, halves away from
    // zero, at least 1 and at most maxFrameCount.
    static std::int64_t frameCount(double seconds);

    // The segment showing time t: the last whose start is at or before t,
    // searching forward from `from`; times past the end stay in the last.
    std::size_t segmentAt(double t, std::size_t from = 0) const;
    // How far t lies into segment i, 0 to 1 (1 for a segment of no length).
    double fraction(std::size_t i, double t) const;
    // A layer's opacity at fraction f of its segment.
    static double opacity(const Layer &layer, double f) { return layer.from + (layer.to - layer.from) * f; }
};
