#pragma once

#include "SongPlayer.h"

#include <QElapsedTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

// A song played by Qt Multimedia on the default audio output. Without any
// audio output device the song is loaded but stays silent and never ends.
class QtSongPlayer : public SongPlayer
{
    Q_OBJECT
public:
    explicit QtSongPlayer(QObject *parent = nullptr);
    ~QtSongPlayer() override;

    // Chooses Qt Multimedia's FFmpeg backend unless the environment names
    // another; must run before the first media object is made.
    static void selectMediaBackend();

    Result<void> open(const QUrl &url) override;
    void setRepeating(bool repeating) override;
    double volume() const override;
    void setVolume(double volume) override;
    void fadeTo(double target, double seconds) override;
    void play() override;
    void stop() override;

private:
    void applyVolume();
    void stepFade();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QTimer *m_fadeTimer = nullptr;
    QElapsedTimer m_fadeClock;
    double m_volume = 1.0;
    double m_fadeFrom = 1.0;
    double m_fadeTo = 1.0;
    double m_fadeSeconds = 0;
    bool m_failed = false;
    bool m_opening = false;
    QString m_failure;
};
