/*
 * Tests the pure helpers of playbacktiming and showsectionrules: the auto pace from a song length
 * and a photo count, the show run time with intro slides and dissolves, intro slide labels, music
 * and pace captions, the repair of a saved display choice, the import caption and the rule for
 * prompting after an import. Settings are built in memory by withSongs and slide. Only the
 * song-reading test touches the disk, through StoreFixture. Each test passes plain values in and
 * compares the kind, number or string that comes back.
 */
#include "show/PlaybackTiming.h"

#include "show/ShowSectionRules.h"
#include "show/SoundtrackPlan.h"
#include "store/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds settings whose tracks are named song1.wav, song2.wav and so on, in the order given, each
// carrying the given stored duration; no audio files are written.
AppSettings withSongs(std::initializer_list<double> durations)
{
    AppSettings settings;
    int n = 0;
    for (double d : durations) {
        MusicTrack track;
        // The prefix increment numbers songs from 1, so the first track is song1.wav, the name the
        // file-reading test writes to disk.
        track.filename = QStringLiteral("song%1.wav").arg(++n);
        track.duration = d;
        settings.musicTracks.push_back(track);
    }
    return settings;
}

// Builds an intro slide of the given kind; the name defaults to empty and the duration to 6
// seconds, the value the run-time test relies on.
WelcomeSlide slide(WelcomeSlide::Kind kind, const QString &name = {}, double duration = 6.0)
{
    WelcomeSlide s;
    s.kind = kind;
    s.name = name;
    s.duration = duration;
    return s;
}

} // namespace

TEST(AutoTiming, SharesTheSongOutWithinTheLimits)
{
    struct Case
    {
        std::optional<double> song;
        qsizetype photos;
        AutoTiming expected;
    };
    const AutoTiming::Kind seconds = AutoTiming::Kind::seconds;
    // Each case divides the song over the photos and checks the result against the 0.8 to 2.0
    // second limits passed below: 240 s over 200 photos is 1.2 s; over 400 photos it would be 0.6
    // s, under the minimum, so tooLong. 300 and 120 photos land exactly on the limits and are
    // still accepted. With no song, or with zero photos, the result is needsMusic.
    const std::vector<Case> cases = {
        { 240, 200, { seconds, 1.2 } },
        { 240, 400, { AutoTiming::Kind::tooLong, 0 } },
        // Slower than the slowest pace: one second per photo, not the maximum.
        { 240, 60, { seconds, 1.0 } },
        { 240, 300, { seconds, 0.8 } }, // exactly the minimum
        { 240, 120, { seconds, 2.0 } }, // exactly the maximum
        { std::nullopt, 10, { AutoTiming::Kind::needsMusic, 0 } },
        { 240, 0, { AutoTiming::Kind::needsMusic, 0 } },
    };
    for (const Case &c : cases) {
        // Tags each failure with its case; a missing song is printed as -1.
        SCOPED_TRACE(testing::Message() << c.song.value_or(-1) << " s, " << c.photos << " photos");
        const AutoTiming got = playbacktiming::autoTiming(c.song, c.photos, 0.8, 2.0);
        EXPECT_EQ(got.kind, c.expected.kind);
        // Compared with a tolerance because the pace comes from a floating-point division.
        EXPECT_NEAR(got.seconds, c.expected.seconds, 1e-9);
    }
    // Labels keep one decimal even for whole numbers, so 4 seconds reads as 4.0s.
    EXPECT_EQ(playbacktiming::autoTimingLabel({ seconds, 1.2 }), QStringLiteral("Auto · 1.2s per slide"));
    EXPECT_EQ(playbacktiming::autoTimingLabel({ seconds, 4.0 }), QStringLiteral("Auto · 4.0s per slide"));
    EXPECT_EQ(playbacktiming::autoTimingLabel({ AutoTiming::Kind::tooLong, 0 }), QStringLiteral("Too long"));
    EXPECT_EQ(playbacktiming::autoTimingLabel({ AutoTiming::Kind::needsMusic, 0 }), QStringLiteral("Add music for Auto"));
}

TEST(AutoTiming, ReadsOnlyTheFirstSongFromItsFile)
{
    StoreFixture f;
    const QString music = f.paths.musicFolder();
    // 10 seconds at 1 kHz; the stored durations are ignored.
    f.makeFile(music, QStringLiteral("song1.wav"), StoreFixture::wavFile(1000, 10000));
    // The stored durations 999 and 3 are both wrong on purpose. The expected 1.25 s is the
    // 10-second file split over 8 photos, so only the first file's real length counts.
    AppSettings settings = withSongs({ 999, 3 });
    const AutoTiming timing = playbacktiming::autoSecondsPerSlide(settings, music, 8);
    EXPECT_EQ(timing.kind, AutoTiming::Kind::seconds);
    EXPECT_NEAR(timing.seconds, 1.25, 1e-6);

    // A track entry whose file is gone gives needsMusic, as does a file that is not audio and
    // settings with no tracks at all.
    settings.musicTracks[0].filename = QStringLiteral("missing.wav");
    EXPECT_EQ(playbacktiming::autoSecondsPerSlide(settings, music, 8).kind, AutoTiming::Kind::needsMusic);
    f.makeFile(music, QStringLiteral("noise.wav"), "not audio");
    settings.musicTracks[0].filename = QStringLiteral("noise.wav");
    EXPECT_EQ(playbacktiming::autoSecondsPerSlide(settings, music, 8).kind, AutoTiming::Kind::needsMusic);
    EXPECT_EQ(playbacktiming::autoSecondsPerSlide(AppSettings {}, music, 8).kind, AutoTiming::Kind::needsMusic);
}

TEST(ShowRunTime, PhotosAndIntroSlidesWithTheirDissolves)
{
    AppSettings settings; // 5.0 s per photo, 2.0 s dissolve
    settings.showWelcomeSlides = true;
    const WelcomeSlide a = slide(WelcomeSlide::Kind::image);
    const WelcomeSlide b = slide(WelcomeSlide::Kind::customerName);
    settings.welcomeSlides = { a, b };

    // Ten photos alone take 70 s. Enabling both intro slides raises this to 87 s, and enabling
    // only the first raises it to 79 s.
    EXPECT_DOUBLE_EQ(playbacktiming::showRunTime(settings, 10, {}), 70.0);
    // The second argument lists the slides to leave out: empty keeps every slide, and both IDs
    // give the same 70 s as no intro.
    EXPECT_DOUBLE_EQ(playbacktiming::showRunTime(settings, 10, playbacktiming::enabledIntroSlides(settings, {})), 87.0);
    EXPECT_DOUBLE_EQ(
        playbacktiming::showRunTime(settings, 10, playbacktiming::enabledIntroSlides(settings, { a.id, b.id })), 70.0);
    EXPECT_DOUBLE_EQ(playbacktiming::showRunTime(settings, 10, playbacktiming::enabledIntroSlides(settings, { a.id })), 79.0);

    settings.showWelcomeSlides = false;
    // With intro slides switched off, none are enabled whatever the disabled list holds.
    EXPECT_TRUE(playbacktiming::enabledIntroSlides(settings, {}).empty());

    settings.slideDuration = 0.0;
    // A zero pace still leaves 21 s for ten photos, so dissolves are counted apart from the
    // seconds per photo.
    EXPECT_DOUBLE_EQ(playbacktiming::showRunTime(settings, 10, {}), 21.0);
}

TEST(IntroSlideLabel, NamesKindsAndImageNumbers)
{
    const WelcomeSlide image1 = slide(WelcomeSlide::Kind::image);
    const WelcomeSlide name = slide(WelcomeSlide::Kind::customerName);
    const WelcomeSlide image2 = slide(WelcomeSlide::Kind::image);
    const WelcomeSlide notice = slide(WelcomeSlide::Kind::notice);
    const WelcomeSlide named = slide(WelcomeSlide::Kind::image, QStringLiteral("  "));
    const std::vector<WelcomeSlide> all = { image1, name, image2, notice };

    // Image slides are numbered by their place among image slides only, so the third slide overall
    // is Image 2. A lone image among the slides gets a plain "Image".
    EXPECT_EQ(playbacktiming::introSlideLabel(image1, all), QStringLiteral("Image 1"));
    EXPECT_EQ(playbacktiming::introSlideLabel(image2, all), QStringLiteral("Image 2"));
    EXPECT_EQ(playbacktiming::introSlideLabel(name, all), QStringLiteral("Name"));
    EXPECT_EQ(playbacktiming::introSlideLabel(notice, all), QStringLiteral("No-photo"));
    EXPECT_EQ(playbacktiming::introSlideLabel(image1, { image1, name }), QStringLiteral("Image"));
    // A name of blanks counts as a name.
    EXPECT_EQ(playbacktiming::introSlideLabel(named, all), QStringLiteral("  "));
}

TEST(MusicSummary, NoMusicSongCountOrSoundtrack)
{
    EXPECT_EQ(playbacktiming::musicSummary(AppSettings {}, 70), QStringLiteral("No music"));
    AppSettings settings = withSongs({ 200, 100, 50 });
    // With auto timing on, the summary only counts songs, using the singular for one. With it off,
    // it hands the tracks and the 70 s run time to soundtrackSummary.
    settings.autoSlideshow = true;
    EXPECT_EQ(playbacktiming::musicSummary(settings, 70), QStringLiteral("3 songs"));
    settings.musicTracks.resize(1);
    EXPECT_EQ(playbacktiming::musicSummary(settings, 70), QStringLiteral("1 song"));
    settings.autoSlideshow = false;
    EXPECT_EQ(playbacktiming::musicSummary(settings, 70), soundtrackplan::soundtrackSummary(settings.musicTracks, 70));
    EXPECT_EQ(playbacktiming::paceLabel(5.5), QStringLiteral("5.5s per slide"));
    EXPECT_EQ(playbacktiming::dissolveLabel(0.3), QStringLiteral("0.3s dissolve"));
}

TEST(ShowSectionRules, DisplaysCaptionsAndPrompt)
{
    // Displays are numbered from 1 in captions, and the main one is marked "(main)".
    EXPECT_EQ(showsectionrules::screenLabel(1, QSize(1920, 1080), false), QStringLiteral("Display 2 — 1920×1080"));
    EXPECT_EQ(showsectionrules::screenLabel(0, QSize(1440, 900), true), QStringLiteral("Display 1 — 1440×900 (main)"));

    // With no saved choice, the second ID is picked. A saved ID that is still present is kept. A
    // saved ID that is gone is replaced, by 3 from {1, 3, 4} and by 1 from {1}. An empty list
    // gives no display.
    EXPECT_EQ(showsectionrules::repairedDisplay({ 1, 2 }, std::nullopt), 2u);
    EXPECT_EQ(showsectionrules::repairedDisplay({ 1, 2 }, 1u), 1u);
    EXPECT_EQ(showsectionrules::repairedDisplay({ 1, 3, 4 }, 2u), 3u);
    EXPECT_EQ(showsectionrules::repairedDisplay({ 1 }, 2u), 1u);
    EXPECT_EQ(showsectionrules::repairedDisplay({}, 2u), std::nullopt);

    // The count is progress times total, rounded down: 0.99 × 12 = 11.88 shows 11.
    EXPECT_EQ(showsectionrules::importingCaption(0.5, 12), QStringLiteral("Importing… 6/12"));
    EXPECT_EQ(showsectionrules::importingCaption(0.99, 12), QStringLiteral("Importing… 11/12"));

    // Only this combination prompts. A name of only blanks and tabs counts as no name, while a
    // real name or a change to any other flag suppresses the prompt.
    EXPECT_TRUE(showsectionrules::shouldPromptAfterImport(true, false, true, QStringLiteral(" \t "), false));
    EXPECT_FALSE(showsectionrules::shouldPromptAfterImport(true, false, true, QStringLiteral("A"), false));
    EXPECT_FALSE(showsectionrules::shouldPromptAfterImport(true, false, true, {}, true));
    EXPECT_FALSE(showsectionrules::shouldPromptAfterImport(true, false, false, {}, false));
    EXPECT_FALSE(showsectionrules::shouldPromptAfterImport(false, true, true, {}, false));
    EXPECT_FALSE(showsectionrules::shouldPromptAfterImport(false, false, true, {}, false));

    EXPECT_EQ(showsectionrules::photosImportedText(1), QStringLiteral("1 photo imported"));
    EXPECT_EQ(showsectionrules::photosImportedText(12), QStringLiteral("12 photos imported"));
}
