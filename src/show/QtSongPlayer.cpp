/*
 * Wraps QMediaPlayer as a SongPlayer: open checks the local file and sets the source, play and
 * stop drive the player, and volume goes to an audio output when one exists. Errors arrive through
 * the player's signals and set m_failed, which mutes further reports until the next open; while
 * open is setting the source, an error is returned from open rather than emitted. fadeTo runs a
 * timer that moves the volume linearly by elapsed time, and a direct setVolume or stop cancels any
 * fade.
 */
#include "QtSongPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>

#include <algorithm>

namespace {
// Interval of the fade timer; a one-second fade takes about 50 steps.
constexpr int kFadeStepMs = 20;
}

void QtSongPlayer::selectMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QtSongPlayer::QtSongPlayer(QObject *parent)
    : SongPlayer(parent)
{
    selectMediaBackend();
    m_player = new QMediaPlayer(this);
    // The FFmpeg backend cannot play into a missing device (it crashes), so
    // without one the song is loaded silently instead.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
    }
    m_fadeTimer = new QTimer(this);
    m_fadeTimer->setInterval(kFadeStepMs);
    connect(m_fadeTimer, &QTimer::timeout, this, &QtSongPlayer::stepFade);

    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
        // Only the first error per opened source is reported; later ones find m_failed set.
        if (error == QMediaPlayer::NoError || m_failed)
            return;
        m_failed = true;
        m_failure = text.isEmpty() ? QStringLiteral("the file cannot be played") : text;
        m_player->stop();
        // While opening, open() reports it.
        if (!m_opening)
            emit failed(m_failure);
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (m_failed)
            return;
        // Loaded and buffered media both count as playing, so playing can be emitted more than
        // once for one song.
        if (status == QMediaPlayer::EndOfMedia)
            emit finished();
        else if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            emit playing();
        else if (status == QMediaPlayer::InvalidMedia) {
            // Sets m_failed so neither handler reports this source again.
            m_failed = true;
            emit failed(
                m_player->errorString().isEmpty() ? QStringLiteral("the file cannot be played") : m_player->errorString());
        }
    });
    // Pushes the starting volume of 1.0 to the output, if there is one.
    applyVolume();
}

QtSongPlayer::~QtSongPlayer()
{
    // Disconnected before stopping, so the stop's status changes emit nothing during destruction.
    m_player->disconnect(this);
    m_player->stop();
}

Result<void> QtSongPlayer::open(const QUrl &url)
{
    const QFileInfo file(url.toLocalFile());
    // Only an existing, readable local file reaches the player; any other URL is refused here.
    if (!url.isLocalFile() || !file.isFile() || !file.isReadable())
        return Failure { QStringLiteral("The file “%1” couldn’t be opened because there is no such file.").arg(file.fileName()) };
    // m_failed is reset so an earlier song's failure does not stick, and m_opening marks the span
    // in which the error handler leaves reporting to open.
    m_failed = false;
    m_opening = true;
    m_player->setSource(url);
    m_opening = false;
    // Catches an error the player signalled synchronously during setSource.
    if (m_failed)
        return Failure { m_failure };
    return {};
}

void QtSongPlayer::setRepeating(bool repeating)
{
    m_player->setLoops(repeating ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

double QtSongPlayer::volume() const
{
    return m_volume;
}

void QtSongPlayer::setVolume(double volume)
{
    m_fadeTimer->stop();
    m_volume = std::clamp(volume, 0.0, 1.0);
    applyVolume();
}

void QtSongPlayer::fadeTo(double target, double seconds)
{
    // A zero or negative duration jumps straight to the target, clamped by setVolume.
    if (seconds <= 0) {
        setVolume(target);
        return;
    }
    // The fade starts from the current volume, even mid-fade, so a restarted fade carries on
    // without a jump.
    m_fadeFrom = m_volume;
    m_fadeTo = std::clamp(target, 0.0, 1.0);
    m_fadeSeconds = seconds;
    m_fadeClock.start();
    m_fadeTimer->start();
}

void QtSongPlayer::stepFade()
{
    // Progress is elapsed time over the fade length, capped at 1: 0.5 seconds into a 2-second fade
    // from 1.0 to 0.2 gives t = 0.25 and volume 0.8.
    const double t = std::min(double(m_fadeClock.elapsed()) / 1000.0 / m_fadeSeconds, 1.0);
    m_volume = m_fadeFrom + (m_fadeTo - m_fadeFrom) * t;
    applyVolume();
    if (t >= 1.0)
        m_fadeTimer->stop();
}

void QtSongPlayer::applyVolume()
{
    // Without an output device the volume is still tracked, just not heard.
    if (m_output)
        m_output->setVolume(float(m_volume));
}

void QtSongPlayer::play()
{
    m_player->play();
}

void QtSongPlayer::stop()
{
    m_fadeTimer->stop();
    m_player->stop();
}
