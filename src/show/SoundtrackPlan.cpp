/*
 * Plans which songs fill a show and turns that plan into a one-line summary. soundtrackSummary
 * runs planSoundtrack, then compares the planned total with the show length. All durations are in
 * seconds.
 */
#include "SoundtrackPlan.h"

#include "model/TextFormat.h"

#include <QSet>

#include <algorithm>

namespace {

// The first of the longest songs.
std::vector<MusicTrack>::const_iterator longestOf(const std::vector<MusicTrack> &songs)
{
    // max_element moves on only when a later song is strictly longer, so among equals it keeps the
    // first.
    return std::max_element(
        songs.begin(), songs.end(), [](const MusicTrack &a, const MusicTrack &b) { return a.duration < b.duration; });
}

} // namespace

namespace soundtrackplan {

std::vector<MusicTrack> planSoundtrack(const std::vector<MusicTrack> &songs, double target)
{
    std::vector<MusicTrack> pool;
    std::copy_if(
        songs.begin(), songs.end(), std::back_inserter(pool), [](const MusicTrack &song) { return song.duration > 0.1; });
    if (pool.empty())
        return {};
    // With no real target there is nothing to fill.
    if (target <= 0.5)
        return { *longestOf(pool) };

    std::vector<MusicTrack> plan;
    double remaining = target;
    // For example, songs of 200, 300 and 120 s with a target of 400: no song covers 400, so the
    // longest (300) is taken, leaving 100. Then 120 is the shortest song that covers 100, leaving
    // -20, and the loop ends with 300, 120.
    do {
        if (pool.empty())
            break;
        auto chosen = pool.cend();
        for (auto it = pool.cbegin(); it != pool.cend(); ++it) {
            // Strictly shorter, so equal durations keep the first in the pool.
            if (it->duration >= remaining && (chosen == pool.cend() || it->duration < chosen->duration))
                chosen = it;
        }
        if (chosen == pool.cend())
            chosen = longestOf(pool);
        const MusicTrack song = *chosen;
        plan.push_back(song);
        // Erasing by id also removes other entries with the same id, so each id is planned at most
        // once.
        std::erase_if(pool, [&song](const MusicTrack &other) { return other.id == song.id; });
        remaining -= song.duration;
    } while (remaining > 0.5);
    // If the pool runs out first, the plan falls short of target, and soundtrackSummary reports
    // that gap.
    return plan;
}

QString formatMinutesSeconds(double seconds)
{
    // A value that cannot be rounded counts as 0 and gives "0:00".
    const qint64 total = textformat::roundToInt64(seconds).value_or(0);
    return textformat::formatMinutesSeconds(total / 60, total % 60);
}

QString soundtrackSummary(const std::vector<MusicTrack> &songs, double showLength)
{
    const std::vector<MusicTrack> plan = planSoundtrack(songs, showLength);
    if (plan.empty())
        return QStringLiteral("No songs added");
    double total = 0;
    for (const MusicTrack &song : plan)
        total += song.duration;
    const auto count = qsizetype(plan.size());

    QString text = QString::number(count) + QStringLiteral(" song");
    if (count != 1)
        text += QLatin1Char('s');
    if (showLength <= 0.5)
        return text;
    // The same half second of slack as the planner's stopping rule: 599.6 s of songs covers a 600
    // s show.
    if (total + 0.5 >= showLength)
        return text + QStringLiteral(" · covers the ") + formatMinutesSeconds(showLength) + QStringLiteral(" show");
    return text + QStringLiteral(" · ") + formatMinutesSeconds(showLength - total)
        + QStringLiteral(" short — songs repeat to fill");
}

} // namespace soundtrackplan
