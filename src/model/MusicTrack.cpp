/*
 * Formats a track's length as text, and reads and writes its record leniently.
 */
#include "MusicTrack.h"

#include "TextFormat.h"

QString MusicTrack::durationText() const
{
    const auto total = textformat::roundToInt64(duration);
    // With no whole-second value, for example for NaN, the text is "0:00". Otherwise 125 seconds
    // is passed on as minutes 2 and seconds 5.
    if (!total)
        return QStringLiteral("0:00");
    return textformat::formatMinutesSeconds(*total / 60, *total % 60);
}

MusicTrack MusicTrack::fromJson(const Json &j, const std::string &path)
{
    const ObjectReader r(j, path);
    MusicTrack t;
    t.id = r.getOr<QUuid>("id", [] { return QUuid::createUuid(); });
    t.filename = r.get<QString>("filename", {});
    t.duration = r.get<double>("duration", 0.0);
    return t;
}

Json MusicTrack::toJson() const
{
    return ObjectWriter().put("id", id).put("filename", filename).put("duration", duration).done();
}
