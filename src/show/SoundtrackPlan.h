#pragma once

#include "model/MusicTrack.h"

#include <QString>

#include <vector>

// Choosing and describing the show's songs: the live show, the playback
// popover of the Show section and the video export all plan with these.

namespace soundtrackplan {

// The songs to play, in order, to fill target seconds: greedily the shortest
// song that still covers what remains, else the longest left, until no more
// than half a second remains. Songs of 0.1 s or less never count; a song id
// is planned at most once; ties go to the first song in list order. A target
// of 0.5 s or less gives the longest song alone.
std::vector<MusicTrack> planSoundtrack(const std::vector<MusicTrack> &songs, double target);

// "m:ss" of seconds rounded to whole seconds, halves away from zero
// (95.4 gives "1:35", 3600 gives "60:00"). For finite lengths only.
QString formatMinutesSeconds(double seconds);

// One line on the plan for a show of showLength seconds:
// "No songs added", "1 song", "3 songs · covers the 12:05 show" or
// "2 songs · 1:40 short — songs repeat to fill".
QString soundtrackSummary(const std::vector<MusicTrack> &songs, double showLength);

} // namespace soundtrackplan
