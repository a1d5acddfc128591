/*
 * Places song pieces on the video's timeline in 1/600-second ticks. plan picks the song files from
 * the settings and hands them to append: once for the welcome song under the intro and once for
 * the rest, or once from the start. append probes each file's duration, asks layout where each
 * piece goes and names each piece by its path. endTicks tells how far the result reaches, which
 * the movie combiner uses to end the soundtrack.
 */
#include "SlideshowSoundtrack.h"

#include "SlideshowTimeline.h"

#include "model/FileNames.h"
#include "show/SoundtrackPlan.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps the songs tried, so a long run of skipped or tiny songs still ends.
constexpr int kMaxSongs = 500;
// 0.02 s is 12 ticks.
const std::int64_t kShortestPiece = slideshowsoundtrack::ticks(0.02);

// Lays the songs of `paths` and names each piece by its file.
void append(std::vector<slideshowsoundtrack::Placed> &out, const std::vector<QString> &paths, double start, double length,
    const slideshowsoundtrack::Probe &probe)
{
    // Same 0.05 s threshold as layout, so no file is probed for a stretch that layout would reject
    // anyway.
    if (paths.empty() || length <= 0.05)
        return;
    std::vector<std::optional<double>> durations;
    durations.reserve(paths.size());
    for (const QString &path : paths)
        durations.push_back(path.isEmpty() ? std::nullopt : probe(path));
    for (const auto &piece : slideshowsoundtrack::layout(durations, start, length))
        out.push_back({ paths[std::size_t(piece.song)], piece.start, piece.length });
}

} // namespace

std::int64_t slideshowsoundtrack::ticks(double seconds)
{
    // Held to a day either way before rounding, so the value always has an integer.
    const double held
        = std::isnan(seconds) ? 0.0 : std::clamp(seconds, -SlideshowTimeline::timeCeiling, SlideshowTimeline::timeCeiling);
    // For example, 2.5 s gives 1500 ticks.
    return std::int64_t(std::llround(held * double(timescale)));
}

std::int64_t slideshowsoundtrack::endTicks(const std::vector<Placed> &music)
{
    std::int64_t end = 0;
    // Pieces need not be in order, so the largest end is taken.
    for (const Placed &piece : music)
        end = std::max(end, piece.start + piece.length);
    return end;
}

std::vector<slideshowsoundtrack::Piece> slideshowsoundtrack::layout(
    const std::vector<std::optional<double>> &durations, double start, double length)
{
    std::vector<Piece> pieces;
    // The negated test also rejects a length that is not a number.
    if (durations.empty() || !(length > 0.05))
        return pieces;
    std::int64_t cursor = ticks(start);
    // Start and length are rounded separately, so the end always lands on a whole tick.
    const std::int64_t end = cursor + ticks(length);
    for (int counter = 0; cursor < end; ++counter) {
        // The list is cycled: with 3 songs, counter 4 picks song 1.
        const int song = int(std::size_t(counter) % durations.size());
        const std::optional<double> duration = durations[std::size_t(song)];
        if (duration && std::isfinite(*duration) && ticks(*duration) > 0) {
            const std::int64_t piece = std::min(ticks(*duration), end - cursor);
            pieces.push_back({ song, cursor, piece });
            // A piece of 12 ticks or less is kept but ends the layout, without moving the cursor.
            if (piece <= kShortestPiece)
                break;
            cursor += piece;
        }
        // Skipped songs still count, so a list where every duration is unknown stops after 500
        // tries instead of looping forever.
        if (cursor >= end || counter == kMaxSongs - 1)
            break;
    }
    return pieces;
}

std::vector<slideshowsoundtrack::Placed> slideshowsoundtrack::plan(const AppSettings &settings, const QString &musicFolder,
    bool includeIntro, double introLength, double photoLength, double totalLength, const Probe &probe)
{
    std::vector<QString> songs;
    if (!settings.musicTracks.empty()) {
        // Each planned track is looked up in the music folder, and a missing one leaves an empty
        // path that append skips.
        for (const MusicTrack &track : soundtrackplan::planSoundtrack(settings.musicTracks, photoLength))
            songs.push_back(filenames::filePathInFolder(musicFolder, track.filename).value_or(QString()));
    } else if (const auto url = settings.currentMusicURL(musicFolder)) {
        songs.push_back(url->toLocalFile());
    }

    std::vector<Placed> placed;
    // The intro must last more than 0.5 s to get the welcome song.
    if (includeIntro && introLength > 0.5 && settings.welcomeMusicPath) {
        const QString welcome = filenames::filePathInFolder(musicFolder, filenames::lastPathComponent(*settings.welcomeMusicPath))
                                    .value_or(QString());
        append(placed, { welcome }, 0, introLength, probe);
        // The other songs start where the intro ends, and max keeps a total shorter than the intro
        // from giving a negative length.
        append(placed, songs, introLength, std::max(totalLength - introLength, 0.0), probe);
    } else {
        append(placed, songs, 0, totalLength, probe);
    }
    return placed;
}
