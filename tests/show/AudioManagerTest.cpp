/*
 * Unit tests of AudioManager, each built on a Rig that wires the manager to fake song players and
 * a clock that moves only by hand. Playback ends, failures and fade timers therefore happen only
 * when a test calls finish(), fail() or clock.advance(). The fakes record which songs were started
 * and each player's start volume, fades, repeat flag and stopped state, which the tests read
 * through current(). The cases cover a single repeating song, playlists with and without looping,
 * fade-in, crossfades to a new list or to nothing, skipping songs that cannot be opened or that
 * fail while loading, stopping after a full round of failures, and stop() emptying the list.
 */
#include "show/AudioManager.h"

#include "FakeSongPlayer.h"
#include "ManualScheduler.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a local file URL under /music/; the tests compare only the file name, through
// players.started and m_url.
QUrl song(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral("/music/") + QString::fromLatin1(name));
}

// Runs the queued end-of-song steps.
void settle()
{
    // Called twice, so work queued while the first pass runs is also handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

struct Rig
{
    FakeSongPlayers players;
    ManualScheduler clock;
    // Declared after players and clock, so it is built after them and destroyed before them.
    AudioManager audio { players.factory(), clock };

    FakeSongPlayer *current() const { return static_cast<FakeSongPlayer *>(audio.player()); }
};

} // namespace

TEST(AudioManager, PlaysOneSongOnRepeatAtItsVolume)
{
    Rig rig;
    rig.audio.play(song("one.mp3"), 0.4);
    ASSERT_NE(rig.current(), nullptr);
    EXPECT_TRUE(rig.current()->m_repeating);
    EXPECT_TRUE(rig.current()->m_playing);
    EXPECT_DOUBLE_EQ(rig.current()->m_startVolume, 0.4);
    EXPECT_TRUE(rig.audio.loopPlaylist());
    EXPECT_EQ(rig.players.started, QStringList { "one.mp3" });
}

TEST(AudioManager, PlaysTheListInOrderAndWrapsWhenLooping)
{
    for (const bool looping : { true, false }) {
        SCOPED_TRACE(looping);
        Rig rig;
        rig.audio.setPlaylist({ song("a.mp3"), song("b.mp3") });
        rig.audio.setLoopPlaylist(looping);
        rig.audio.playCurrent(0);
        EXPECT_FALSE(rig.current()->m_repeating);
        // Each finish() ends the current fake song, and settle() then lets the manager move to the
        // next one.
        rig.current()->finish();
        settle();
        rig.current()->finish();
        settle();
        if (looping) {
            EXPECT_EQ(rig.players.started, (QStringList { "a.mp3", "b.mp3", "a.mp3" }));
            EXPECT_EQ(rig.audio.index(), 0);
        } else {
            // The last song ended: silence, the index past the end.
            EXPECT_EQ(rig.players.started, (QStringList { "a.mp3", "b.mp3" }));
            // Without looping the index stops at 2, one past the last of the two songs.
            EXPECT_EQ(rig.audio.index(), 2);
        }
    }
}

TEST(AudioManager, FadesInFromSilence)
{
    Rig rig;
    rig.audio.setPlaylist({ song("a.mp3") });
    rig.audio.setVolume(0.6);
    // A 3 s fade-in starts the player at 0 and asks for a single fade up to the set volume of 0.6.
    rig.audio.playCurrent(3.0);
    ASSERT_NE(rig.current(), nullptr);
    EXPECT_DOUBLE_EQ(rig.current()->m_startVolume, 0.0);
    ASSERT_EQ(rig.current()->m_fades.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].target, 0.6);
    EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].seconds, 3.0);
}

TEST(AudioManager, CrossfadeFadesTheOldSongOutAndStopsItAfterTheFade)
{
    Rig rig;
    rig.audio.play(song("welcome.mp3"), 0.7);
    QPointer<FakeSongPlayer> old = rig.current();
    // The arguments are the new list, the loop flag, a target volume of 0.5 and a fade of 2 s, as
    // the checks below bear out.
    rig.audio.crossfade({ song("main.mp3") }, false, 0.5, 2.0);

    ASSERT_NE(rig.current(), old.data());
    EXPECT_EQ(rig.current()->m_url.fileName(), "main.mp3");
    EXPECT_DOUBLE_EQ(rig.current()->m_startVolume, 0.0);
    ASSERT_EQ(rig.current()->m_fades.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].target, 0.5);
    EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].seconds, 2.0);
    // One song, not looping: played once.
    EXPECT_FALSE(rig.current()->m_repeating);

    ASSERT_TRUE(old);
    ASSERT_EQ(old->m_fades.size(), 1u);
    EXPECT_DOUBLE_EQ(old->m_fades[0].target, 0.0);
    EXPECT_DOUBLE_EQ(old->m_fades[0].seconds, 2.0);
    // Detached: its end no longer moves the playlist.
    old->finish();
    settle();
    EXPECT_EQ(rig.players.started, (QStringList { "welcome.mp3", "main.mp3" }));

    // At 2.19 s the old player is still alive, a little past its 2 s fade; it is gone by 2.21 s,
    // so the stop comes shortly after the fade ends.
    rig.clock.advance(2.19);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->m_stopped);
    // Stopping the manager leaves the fading player to its own time.
    rig.audio.stop();
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->m_stopped);
    rig.clock.advance(0.02);
    EXPECT_FALSE(old); // stopped and released
}

TEST(AudioManager, CrossfadeToNothingFadesToSilence)
{
    Rig rig;
    rig.audio.play(song("welcome.mp3"), 0.7);
    QPointer<FakeSongPlayer> old = rig.current();
    // An empty list leaves no current player; the old one fades to 0 and is released by 1.2 s,
    // after its 1 s fade.
    rig.audio.crossfade({}, true, 0.7, 1.0);
    EXPECT_FALSE(rig.audio.hasPlayer());
    ASSERT_TRUE(old);
    ASSERT_EQ(old->m_fades.size(), 1u);
    EXPECT_DOUBLE_EQ(old->m_fades[0].target, 0.0);
    rig.clock.advance(1.2);
    EXPECT_FALSE(old);
    EXPECT_EQ(rig.players.started, QStringList { "welcome.mp3" });
}

TEST(AudioManager, SkipsSongsThatCannotBeOpenedWithALogLine)
{
    LogCapture log;
    Rig rig;
    rig.players.unreadable = { "bad.mp3" };
    rig.audio.setPlaylist({ song("bad.mp3"), song("good.mp3") });
    rig.audio.playCurrent(2.0);
    // bad.mp3 never counts as started: playback goes straight on to good.mp3.
    EXPECT_EQ(rig.players.started, QStringList { "good.mp3" });
    // The next song starts at once, without fade-in.
    EXPECT_TRUE(rig.current()->m_fades.empty());
    EXPECT_TRUE(log.lines().contains("Kestova: audio playback failed for bad.mp3: cannot open"));
}

TEST(AudioManager, SkipsASongThatFailsWhileLoading)
{
    LogCapture log;
    Rig rig;
    rig.audio.setPlaylist({ song("a.mp3"), song("b.mp3") });
    rig.audio.playCurrent(0);
    // fail() reports an error after the player was made. The manager reaches index 1 without
    // settle(), so the skip happens inside the call.
    rig.current()->fail("broken data");
    EXPECT_EQ(rig.players.started, (QStringList { "a.mp3", "b.mp3" }));
    EXPECT_EQ(rig.audio.index(), 1);
    EXPECT_TRUE(log.lines().contains("Kestova: audio playback failed for a.mp3: broken data"));
}

TEST(AudioManager, ALoopingListOfUnplayableSongsStopsAfterOneRound)
{
    struct Case
    {
        const char *what;
        QStringList unreadable; // fail to open
        bool failLater; // open, then fail while loading
    };
    const Case cases[] = {
        { "cannot be opened", { "a.mp3", "b.mp3" }, false },
        { "fail while loading", {}, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Rig rig;
        rig.players.unreadable = QSet<QString>(c.unreadable.begin(), c.unreadable.end());
        rig.audio.setPlaylist({ song("a.mp3"), song("b.mp3") });
        rig.audio.setLoopPlaylist(true);
        rig.audio.playCurrent(0);
        // The bound of ten keeps the loop finite should the manager keep starting new players.
        for (int i = 0; c.failLater && i < 10 && rig.current(); ++i)
            rig.current()->fail("broken data");
        EXPECT_FALSE(rig.audio.hasPlayer());
        QStringList failures;
        for (const QString &line : log.lines()) {
            if (line.startsWith("Kestova: audio playback failed for "))
                failures.append(line);
        }
        // One failure line per song, two in all: each song is tried once in the round before the
        // music stops, even though the list loops.
        EXPECT_EQ(failures.size(), 2);
        EXPECT_TRUE(log.lines().contains("Kestova: no song of the playlist can be played; the music stops"));
    }
}

TEST(AudioManager, AFailureAfterASongPlayedStartsANewRound)
{
    Rig rig;
    rig.audio.setPlaylist({ song("a.mp3"), song("b.mp3") });
    rig.audio.playCurrent(0);
    rig.current()->finish(); // a played to its end
    settle();
    rig.current()->fail("broken data"); // b fails: a is tried again
    EXPECT_EQ(rig.players.started, (QStringList { "a.mp3", "b.mp3", "a.mp3" }));
    EXPECT_TRUE(rig.audio.hasPlayer());
}

TEST(AudioManager, StopEmptiesTheListAndKeepsVolumeAndLooping)
{
    Rig rig;
    rig.audio.setPlaylist({ song("a.mp3"), song("b.mp3") });
    rig.audio.setVolume(0.3);
    rig.audio.setLoopPlaylist(false);
    rig.audio.playCurrent(0);
    QPointer<FakeSongPlayer> player = rig.current();
    rig.audio.stop();
    EXPECT_FALSE(player); // stopped and released
    EXPECT_TRUE(rig.audio.playlist().isEmpty());
    EXPECT_EQ(rig.audio.index(), 0);
    EXPECT_DOUBLE_EQ(rig.audio.volume(), 0.3);
    EXPECT_FALSE(rig.audio.loopPlaylist());
    // An index outside the list plays nothing.
    rig.audio.playCurrent(0);
    EXPECT_FALSE(rig.audio.hasPlayer());
}
