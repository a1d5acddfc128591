#pragma once

#include "model/AppSettings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Where the songs of the exported video go. Times are counted in ticks of
// 1/600 second so that the cuts land exactly where the layout rule puts them.
namespace slideshowsoundtrack {

constexpr std::int64_t timescale = 600;

// One piece of a song: from the song's beginning, `length` ticks long,
// placed at `start` ticks in the video.
struct Piece
{
    int song = 0; // index into the list handed to layout()
    std::int64_t start = 0;
    std::int64_t length = 0;
    bool operator==(const Piece &) const = default;
};

// A piece of a song file.
struct Placed
{
    QString path;
    std::int64_t start = 0;
    std::int64_t length = 0;
    bool operator==(const Placed &) const = default;
};

// Seconds as ticks, rounded to the nearest tick.
std::int64_t ticks(double seconds);

// Where the music ends: the end of its latest piece, in ticks (0 for none).
std::int64_t endTicks(const std::vector<Placed> &music);

// Songs laid one after another from `start` for `length` seconds: the list
// is cycled, a song of unknown (nullopt) or zero duration is skipped, the
// last piece is cut where the length ends, a piece of 0.02 s or less ends
// the layout, and at most 500 songs are tried. Nothing for an empty list
// or a length of 0.05 s or less.
std::vector<Piece> layout(const std::vector<std::optional<double>> &durations, double start, double length);

// A song file's playing time in seconds; nullopt when it cannot be opened
// or holds no audio.
using Probe = std::function<std::optional<double>(const QString &path)>;

// The whole soundtrack of a video: the welcome song under the intro (when
// there is one, it is longer than half a second and a welcome song is set)
// and the songs planned for the photo length (or the one show song) after
// it, else those songs from the start.
std::vector<Placed> plan(const AppSettings &settings, const QString &musicFolder, bool includeIntro, double introLength,
    double photoLength, double totalLength, const Probe &probe);

} // namespace slideshowsoundtrack
