/*
 * Plays a playlist through one current SongPlayer, plus any players still fading out after a
 * crossfade. playCurrent makes a player for the song at m_index, wires its finished, failed and
 * playing signals, and installs it as current. playNext and skipFailedSong then move the index and
 * call playCurrent again. m_failuresInRow counts consecutive songs that failed and is reset
 * whenever a song plays or ends, so a list in which every song fails stops after one round. Faded
 * players sit in m_fading until the clock stops them.
 */
#include "AudioManager.h"

#include "SongPlayer.h"

#include "model/SystemLog.h"

#include <QFileInfo>
#include <QPointer>

AudioManager::AudioManager(PlayerFactory players, Scheduler &clock, QObject *parent)
    : QObject(parent)
    , m_players(std::move(players))
    , m_clock(clock)
{
}

AudioManager::~AudioManager()
{
    // Fading players' stops are cancelled because the scheduled callbacks capture this, which is
    // about to go away. Those players are stopped at once instead.
    if (m_player)
        detach(*m_player);
    for (auto &[player, token] : m_fading) {
        m_clock.cancel(token);
        player->stop();
    }
}

SongPlayer *AudioManager::player() const
{
    return m_player.get();
}

bool AudioManager::hasPlayer() const
{
    return m_player != nullptr;
}

QList<QUrl> AudioManager::playlist() const
{
    return m_playlist;
}

void AudioManager::setPlaylist(const QList<QUrl> &playlist)
{
    m_playlist = playlist;
    // A new list starts with a clean failure count, so failures from the old list cannot cut the
    // new round short.
    m_failuresInRow = 0;
}

int AudioManager::index() const
{
    return m_index;
}

void AudioManager::setIndex(int index)
{
    // Starts nothing. An index outside the list makes the next playCurrent do nothing.
    m_index = index;
}

double AudioManager::volume() const
{
    return m_volume;
}

void AudioManager::setVolume(double volume)
{
    m_volume = volume;
}

bool AudioManager::loopPlaylist() const
{
    return m_loopPlaylist;
}

void AudioManager::setLoopPlaylist(bool loop)
{
    m_loopPlaylist = loop;
}

void AudioManager::detach(SongPlayer &player)
{
    // Only the current player drives the playlist.
    player.disconnect(this);
}

void AudioManager::stop()
{
    if (m_player) {
        // The player is detached before it is stopped, so any signal it emits while stopping
        // cannot move the playlist on.
        detach(*m_player);
        m_player->stop();
        m_player.reset();
    }
    m_playlist.clear();
    m_index = 0;
    m_failuresInRow = 0;
}

void AudioManager::playCurrent(double fadeIn)
{
    if (m_index < 0 || m_index >= m_playlist.size())
        return;
    const QUrl url = m_playlist.at(m_index);
    std::unique_ptr<SongPlayer> player = m_players();
    // A player that fails to open was never connected. It is destroyed when it goes out of scope
    // at the return, and the next song is tried.
    if (const Result<void> opened = player->open(url); !opened) {
        systemlog::logSystem(
            QStringLiteral("audio playback failed for %1: %2").arg(QFileInfo(url.toLocalFile()).fileName(), opened.error()));
        skipFailedSong();
        return;
    }
    // The finished signal is handled on a queued call so that the finished player is not replaced,
    // and destroyed, while it is still emitting. The QPointer covers a manager destroyed before
    // the queued call runs.
    connect(player.get(), &SongPlayer::finished, this, [this] {
        // Off the player's own signal, like any later step of the playlist.
        QPointer<AudioManager> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self) {
                    self->m_failuresInRow = 0;
                    self->playNext();
                }
            },
            Qt::QueuedConnection);
    });
    connect(player.get(), &SongPlayer::failed, this, &AudioManager::songFailed);
    connect(player.get(), &SongPlayer::playing, this, [this] { m_failuresInRow = 0; });
    // Only a one-song looping list repeats inside the player itself. Longer lists loop by playNext
    // wrapping the index.
    player->setRepeating(m_playlist.size() == 1 && m_loopPlaylist);
    if (fadeIn > 0) {
        player->setVolume(0);
        player->play();
        player->fadeTo(m_volume, fadeIn);
    } else {
        player->setVolume(m_volume);
        player->play();
    }
    // The previous player is not stopped here: callers stopped it or fade it out.
    if (m_player)
        detach(*m_player);
    // The assignment destroys any previous player still held here.
    m_player = std::move(player);
    emit songChanged(url);
}

void AudioManager::songFailed(const QString &error)
{
    // Reported by the current player after it was accepted: the song cannot play.
    if (m_index >= 0 && m_index < m_playlist.size())
        systemlog::logSystem(QStringLiteral("audio playback failed for %1: %2")
                                 .arg(QFileInfo(m_playlist.at(m_index).toLocalFile()).fileName(), error));
    if (m_player) {
        detach(*m_player);
        m_player->stop();
        // Released later: this runs inside the player's own signal.
        m_player.release()->deleteLater();
    }
    skipFailedSong();
}

void AudioManager::skipFailedSong()
{
    ++m_failuresInRow;
    // For example, with 3 songs the third consecutive failure makes 3 >= 3. The index is then
    // moved past the end, so playCurrent does nothing. An empty list stops on its first failure.
    if (m_failuresInRow >= m_playlist.size()) {
        // Every song of the list failed in a row: another round would fail too.
        if (m_loopPlaylist && !m_playlist.isEmpty())
            systemlog::logSystem(QStringLiteral("no song of the playlist can be played; the music stops"));
        m_index = int(m_playlist.size());
        emit songChanged({});
        return;
    }
    // When a non-looping list runs past its end, nothing plays and no songChanged is emitted.
    ++m_index;
    if (m_index < m_playlist.size()) {
        playCurrent(0);
    } else if (m_loopPlaylist && !m_playlist.isEmpty()) {
        m_index = 0;
        playCurrent(0);
    }
}

void AudioManager::play(const QUrl &url, double volume)
{
    stop();
    m_playlist = { url };
    m_volume = volume;
    // Looping a one-song list makes playCurrent set the player to repeat.
    m_loopPlaylist = true;
    m_index = 0;
    playCurrent(0);
}

void AudioManager::crossfade(const QList<QUrl> &playlist, bool looping, double volume, double duration)
{
    if (m_player) {
        detach(*m_player);
        m_player->fadeTo(0, duration);
        SongPlayer *fading = m_player.get();
        // The player is found by pointer because other entries may have been added or removed from
        // m_fading since then.
        const Scheduler::Token token = m_clock.after(duration + 0.2, [this, fading] {
            for (auto it = m_fading.begin(); it != m_fading.end(); ++it) {
                if (it->first.get() == fading) {
                    it->first->stop();
                    m_fading.erase(it);
                    return;
                }
            }
        });
        // Ownership moves into m_fading, which leaves m_player empty, so playCurrent does not
        // detach the fading player a second time.
        m_fading.emplace_back(std::move(m_player), token);
    }
    m_volume = volume;
    m_loopPlaylist = looping;
    // The volume and looping are set first, so playCurrent fades up to the new volume and picks
    // the repeat mode from the new list.
    setPlaylist(playlist);
    m_index = 0;
    if (!m_playlist.isEmpty())
        playCurrent(duration);
    else
        emit songChanged({});
}

void AudioManager::playNext()
{
    ++m_index;
    // For example, with 3 songs at index 2 the index becomes 3. A looping list wraps to 0;
    // otherwise playNext returns and the current player is kept.
    if (m_index >= m_playlist.size()) {
        if (m_playlist.isEmpty() || !m_loopPlaylist)
            return;
        m_index = 0;
    }
    playCurrent(0);
}

void AudioManager::fadeCurrentTo(double target, double seconds)
{
    // Does not change m_volume, so the next song starts at the stored volume again.
    if (m_player)
        m_player->fadeTo(target, seconds);
}
