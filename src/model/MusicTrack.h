#pragma once

#include "JsonKit.h"

#include <QString>
#include <QUuid>

// One song of the slideshow; the file lives in the music folder.
struct MusicTrack
{
    QUuid id = QUuid::createUuid();
    QString filename;
    double duration = 0; // seconds

    bool operator==(const MusicTrack &) const = default;

    // "m:ss"; a duration that is not finite or too large for a whole number
    // of seconds shows "0:00".
    QString durationText() const;

    // Lenient.
    static MusicTrack fromJson(const Json &j, const std::string &path = {});
    Json toJson() const;
};
