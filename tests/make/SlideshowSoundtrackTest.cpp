/*
 * Checks slideshowsoundtrack::layout, which lays song durations end to end over a stretch of
 * video, and slideshowsoundtrack::plan, which picks songs from AppSettings and places a welcome
 * song under the intro before the show songs. Expected pieces hold a song index or path, a start
 * and a length counted in 1/600 s, so 40 s is 24000 and 17 s is 10200. Fixture replaces file
 * probing with a map of durations, so any path outside the map reads as having no known duration.
 */
#include "make/SlideshowSoundtrack.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using Piece = slideshowsoundtrack::Piece;
using Placed = slideshowsoundtrack::Placed;

TEST(SlideshowSoundtrack, LayoutTable)
{
    // Each case gives durations per song index, a start and a length in seconds, and the pieces
    // expected in order.
    struct Case
    {
        const char *name;
        std::vector<std::optional<double>> durations;
        double start, length;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        { "a 40 s song repeats for 100 s, cut the third time", { 40 }, 0, 100,
            { { 0, 0, 24000 }, { 0, 24000, 24000 }, { 0, 48000, 12000 } } },
        { "two short songs alternate", { 30, 20 }, 0, 100,
            { { 0, 0, 18000 }, { 1, 18000, 12000 }, { 0, 30000, 18000 }, { 1, 48000, 12000 } } },
        { "starts at the start time", { 60 }, 10, 17, { { 0, 6000, 10200 } } },
        { "unknown and empty songs are skipped", { std::nullopt, 0, 10 }, 0, 25,
            { { 2, 0, 6000 }, { 2, 6000, 6000 }, { 2, 12000, 3000 } } },
        { "nothing for 0.05 s", { 10 }, 0, 0.05, {} },
        { "something for 0.06 s", { 10 }, 0, 0.06, { { 0, 0, 36 } } },
        { "nothing without songs", {}, 0, 100, {} },
        { "nothing when no song is usable", { std::nullopt, 0 }, 0, 100, {} },
        { "a piece of 0.02 s or less ends the layout", { 0.01 }, 0, 1, { { 0, 0, 6 } } },
    };
    // SCOPED_TRACE tags any failure with the case name, since all cases share one assertion.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(slideshowsoundtrack::layout(c.durations, c.start, c.length), c.expected);
    }
}

TEST(SlideshowSoundtrack, AtMostFiveHundredSongsAreTried)
{
    // 0.03 s pieces would need 3,334 songs to fill 100 s.
    const auto pieces = slideshowsoundtrack::layout({ 0.03 }, 0, 100);
    // 0.03 s is 18 units, so the 500th piece starts at 499 times 18.
    ASSERT_EQ(pieces.size(), 500u);
    EXPECT_EQ(pieces.back().start, 499 * 18);
    // Skipped songs count towards the bound too.
    EXPECT_EQ(slideshowsoundtrack::layout({ std::nullopt, 0.03 }, 0, 100).size(), 250u);
}

struct Fixture
{
    AppSettings settings;
    std::map<QString, double> durations { { "/m/welcome.mp3", 4 }, { "/m/show.mp3", 60 }, { "/m/a.mp3", 20 },
        { "/m/legacy.mp3", 100 } };
    // Returns the mapped duration, or nullopt for a path the map does not hold.
    slideshowsoundtrack::Probe probe = [this](const QString &path) -> std::optional<double> {
        const auto found = durations.find(path);
        return found == durations.end() ? std::nullopt : std::optional<double>(found->second);
    };

    Fixture()
    {
        // Songs are listed by bare file name; plan finds them inside the music folder passed to
        // it.
        settings.musicTracks = { MusicTrack { QUuid::createUuid(), "show.mp3", 60 } };
        // Only the file name counts: the expected pieces play it as /m/welcome.mp3.
        settings.welcomeMusicPath = QStringLiteral("/elsewhere/welcome.mp3");
    }
};

TEST(SlideshowSoundtrack, WelcomeSongUnderTheIntroThenTheShowSongs)
{
    Fixture f;
    // One welcome slide of 6 s, three photos of 5 s with 1-s crossfades.
    const auto placed = slideshowsoundtrack::plan(f.settings, "/m", true, 10, 17, 27, f.probe);
    EXPECT_EQ(placed,
        (std::vector<Placed> { { "/m/welcome.mp3", 0, 2400 }, { "/m/welcome.mp3", 2400, 2400 }, { "/m/welcome.mp3", 4800, 1200 },
            { "/m/show.mp3", 6000, 10200 } }));
}

TEST(SlideshowSoundtrack, PlanBranches)
{
    struct Case
    {
        const char *name;
        // Edits a fresh Fixture before plan runs, so cases never affect one another.
        std::function<void(Fixture &)> change;
        bool includeIntro;
        double intro;
        std::vector<Placed> expected;
    };
    const Case cases[] = {
        { "no intro: no welcome song", [](Fixture &) {}, false, 0, { { "/m/show.mp3", 0, 16200 } } },
        { "intro of half a second or less: no welcome song", [](Fixture &) {}, true, 0.5, { { "/m/show.mp3", 0, 16200 } } },
        { "no welcome song set: the songs fill the whole video", [](Fixture &f) { f.settings.welcomeMusicPath.reset(); }, true,
            10, { { "/m/show.mp3", 0, 16200 } } },
        { "welcome song file gone: silent intro, songs at the intro length",
            [](Fixture &f) { f.durations.erase("/m/welcome.mp3"); }, true, 10, { { "/m/show.mp3", 6000, 10200 } } },
        { "no song list: the older show song",
            [](Fixture &f) {
                f.settings.musicTracks.clear();
                f.settings.musicPath = QStringLiteral("/old/legacy.mp3");
            },
            false, 0, { { "/m/legacy.mp3", 0, 16200 } } },
        { "no songs at all: no music",
            [](Fixture &f) {
                f.settings.musicTracks.clear();
                f.settings.musicPath.reset();
            },
            false, 0, {} },
        { "a song name that is not a plain file name is skipped",
            [](Fixture &f) {
                f.settings.musicTracks
                    = { MusicTrack { QUuid::createUuid(), "../a.mp3", 10 }, MusicTrack { QUuid::createUuid(), "a.mp3", 20 } };
            },
            false, 0, { { "/m/a.mp3", 0, 12000 }, { "/m/a.mp3", 12000, 4200 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.change(f);
        // The show length is always 27 minus the intro; the whole video of 27 s is 16200 units, as
        // in the cases where the songs start at 0.
        EXPECT_EQ(slideshowsoundtrack::plan(f.settings, "/m", c.includeIntro, c.intro, 27 - c.intro, 27, f.probe), c.expected);
    }
}

} // namespace
