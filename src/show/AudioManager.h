#pragma once

#include "Scheduler.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class SongPlayer;

// The show's music: plays a list of song files one after another, looping
// or not, with fade-ins and crossfades. Songs that cannot be opened are
// logged and skipped; a looping list none of whose songs opens stops after
// one failed round instead of retrying for ever. Main thread only.
class AudioManager : public QObject
{
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<SongPlayer>()>;

    // players makes one platform player per song; clock times the delayed
    // stop of a faded-out player.
    AudioManager(PlayerFactory players, Scheduler &clock, QObject *parent = nullptr);
    ~AudioManager() override;

    // The player of the current song, if any.
    SongPlayer *player() const;
    bool hasPlayer() const;

    QList<QUrl> playlist() const;
    void setPlaylist(const QList<QUrl> &playlist);
    int index() const;
    void setIndex(int index);
    // Target volume of every song, 0 to 1 (0.7 at first).
    double volume() const;
    void setVolume(double volume);
    // After the last song, start again with the first (true at first).
    bool loopPlaylist() const;
    void setLoopPlaylist(bool loop);

    // Stops the current song and empties the playlist; volume and looping stay.
    // A player still fading out from a crossfade stops at its own time.
    void stop();
    // Starts the song at index, rising from silence over fadeIn seconds
    // (0: at full volume at once). An index outside the list does nothing.
    void playCurrent(double fadeIn = 0);
    // Plays url alone, repeating until stopped.
    void play(const QUrl &url, double volume);
    // The current song fades out over duration seconds and is stopped 0.2 s
    // after that, while the first song of playlist rises over the same time.
    // An empty playlist fades to silence.
    void crossfade(const QList<QUrl> &playlist, bool looping, double volume, double duration);
    // The step after a song ended: the next song, wrapping when looping.
    void playNext();
    // Fades the current song to target over seconds; nothing without one.
    void fadeCurrentTo(double target, double seconds);

signals:
    // A song started (url) or the music fell silent for good (empty url).
    void songChanged(const QUrl &url);

private:
    void detach(SongPlayer &player);
    void songFailed(const QString &error);
    void skipFailedSong();

    PlayerFactory m_players;
    Scheduler &m_clock;
    std::unique_ptr<SongPlayer> m_player;
    // Players fading out after a crossfade, each with its pending stop.
    std::vector<std::pair<std::unique_ptr<SongPlayer>, Scheduler::Token>> m_fading;
    QList<QUrl> m_playlist;
    int m_index = 0;
    double m_volume = 0.7;
    bool m_loopPlaylist = true;
    // Songs that failed in a row since a song last played.
    int m_failuresInRow = 0;
};
