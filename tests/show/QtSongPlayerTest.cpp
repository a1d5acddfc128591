/*
 * Tests QtSongPlayer against the machine's real Qt multimedia backend, using files generated in
 * temporary folders. A short WAV tone must load and play, a missing file must fail to open, a text
 * file must fail at open or while loading, and the volume must fade to a target. One test drives
 * an AudioManager over only unplayable files and expects it to stop after one round. Loading is
 * asynchronous, so the tests wait on signals or poll with timeouts.
 */
#include "show/QtSongPlayer.h"

#include "show/AudioManager.h"
#include "show/QtScheduler.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A short mono 16-bit WAV tone.
void writeWav(const QString &path, double seconds)
{
    // Writes the 44-byte RIFF/WAVE header for 16-bit mono PCM. The RIFF size is 36 plus the data
    // bytes, the byte rate is rate × 2 and the block is 2 bytes. For example, 0.2 s gives 1600
    // samples and 3200 data bytes.
    const int rate = 8000;
    const int samples = int(rate * seconds);
    QByteArray data;
    auto put32 = [&data](quint32 v) { data.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&data](quint16 v) { data.append(reinterpret_cast<const char *>(&v), 2); };
    data.append("RIFF");
    put32(36 + samples * 2);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(samples * 2);
    for (int i = 0; i < samples; ++i)
        put16(quint16(qint16((i / 10) % 2 ? 2000 : -2000)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QFile closes and flushes when it goes out of scope, before the test hands the path to the
    // player.
    file.write(data);
}

void writeGarbage(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a song at all, only some text in a file");
}

} // namespace

// These run with whatever audio output the machine has, usually none.

TEST(QtSongPlayer, LoadsASongWithoutCrashing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    writeWav(path, 0.2);
    QtSongPlayer player;
    QSignalSpy playing(&player, &SongPlayer::playing);
    QSignalSpy failed(&player, &SongPlayer::failed);
    const Result<void> opened = player.open(QUrl::fromLocalFile(path));
    ASSERT_TRUE(opened) << opened.error().toStdString();
    player.setRepeating(true);
    player.setVolume(0.5);
    player.play();
    // Waits up to 10 s for playback to begin; no failure may be reported along the way.
    EXPECT_TRUE(playing.wait(10000));
    EXPECT_EQ(failed.count(), 0);
    player.stop();
}

TEST(QtSongPlayer, AMissingFileFailsToOpen)
{
    QtSongPlayer player;
    const Result<void> opened = player.open(QUrl::fromLocalFile("/nonexistent/song.mp3"));
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.error().isEmpty());
}

TEST(QtSongPlayer, AFileThatIsNoSongFailsWhileLoading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.mp3");
    writeGarbage(path);
    QtSongPlayer player;
    QSignalSpy failed(&player, &SongPlayer::failed);
    // The backend may find out at once or while it loads.
    if (const Result<void> opened = player.open(QUrl::fromLocalFile(path)); opened) {
        player.play();
        EXPECT_TRUE(failed.wait(10000));
    } else {
        EXPECT_FALSE(opened.error().isEmpty());
        EXPECT_EQ(failed.count(), 0);
    }
}

TEST(QtSongPlayer, FadesTheVolume)
{
    QtSongPlayer player;
    player.setVolume(1.0);
    player.fadeTo(0.0, 0.05);
    // QTRY_COMPARE keeps processing events until the 0.05 s fade brings the volume to zero.
    QTRY_COMPARE(player.volume(), 0.0);
}

TEST(QtSongPlayer, AMusicPlayerOfUnplayableFilesGivesUpAfterOneRound)
{
    QTemporaryDir dir;
    writeGarbage(dir.filePath("one.mp3"));
    writeGarbage(dir.filePath("two.mp3"));
    LogCapture log;
    QtScheduler clock;
    AudioManager audio([] { return std::make_unique<QtSongPlayer>(); }, clock);
    QSignalSpy changed(&audio, &AudioManager::songChanged);
    audio.setPlaylist({ QUrl::fromLocalFile(dir.filePath("one.mp3")), QUrl::fromLocalFile(dir.filePath("two.mp3")) });
    audio.setLoopPlaylist(true);
    audio.playCurrent(0);
    // An empty URL in songChanged marks that the music stopped. The long timeout allows each bad
    // file to fail in turn, and looping must not retry them endlessly.
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty() && changed.last().at(0).toUrl().isEmpty(), 20000);
    EXPECT_FALSE(audio.hasPlayer());
    EXPECT_TRUE(log.lines().contains("Kestova: no song of the playlist can be played; the music stops"));
}
