#pragma once

#include "model/Result.h"

#include <QObject>
#include <QString>
#include <QUrl>

// One song file being played: what the music player needs of a platform
// player. Opening can fail at once (open fails) or later, while the
// file is read (failed is emitted); either way the song cannot be played.
class SongPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads url; fails with a description when it cannot be opened.
    virtual Result<void> open(const QUrl &url) = 0;
    // Play once (false) or repeat without end (true). Set before play().
    virtual void setRepeating(bool repeating) = 0;
    virtual double volume() const = 0;
    // 0 to 1, linear.
    virtual void setVolume(double volume) = 0;
    // Moves the volume to target over seconds (at once for 0 or less).
    virtual void fadeTo(double target, double seconds) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;

signals:
    // The song played to its end (never while repeating).
    void finished();
    // The song could not be read after open() accepted it.
    void failed(const QString &error);
    // The song was read and plays.
    void playing();
};
