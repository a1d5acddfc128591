#pragma once

#include "model/AppSettings.h"

#include <QList>
#include <QUrl>

#include <optional>

// What the show's music does, decided once when a show starts.
struct ShowMusic
{
    // The later switch from the welcome song to the main playlist.
    struct Switch
    {
        QList<QUrl> playlist; // may be empty: the welcome song fades to silence
        bool looping = true;
        double after = 0; // seconds after the start
        double crossfade = 1; // seconds
        bool operator==(const Switch &) const = default;
    };

    // Played from the start, looping through the list; empty for silence.
    QList<QUrl> opening;
    std::optional<Switch> switchTo;
    double volume = 0.7;

    bool operator==(const ShowMusic &) const = default;

    // The music of a show of photoCount photos of secondsPerPhoto each (one
    // pass or looping) after an intro of introLength seconds (as the music
    // counts it): the welcome song over the intro with a crossfade into the
    // main music, else the planned songs or the one current song from the
    // start. Song files are looked up in musicFolder.
    static ShowMusic plan(qsizetype photoCount, const AppSettings &settings, bool singlePass, double secondsPerPhoto,
        double introLength, const QString &musicFolder);
};
