/*
 * Table tests for soundtrackplan. planSoundtrack picks songs to fill a show of a target length,
 * formatMinutesSeconds renders seconds as m:ss, and soundtrackSummary turns songs and a show
 * length into one line of text. Each test walks an array of cases under SCOPED_TRACE, so a failing
 * row names itself.
 */
#include "show/SoundtrackPlan.h"

#include "support/QtPrinters.h"

#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// Builds a track with a fresh random id unless one is passed in. Two tracks share an id only when
// the caller hands both the same QUuid, as the "same id planned once" case does.
MusicTrack song(const char *name, double duration, QUuid id = QUuid::createUuid())
{
    MusicTrack t;
    t.id = id;
    t.filename = QString::fromLatin1(name);
    t.duration = duration;
    return t;
}

// Reduces a plan to its filenames in order, so a whole plan compares with one QStringList.
QStringList names(const std::vector<MusicTrack> &plan)
{
    QStringList out;
    for (const MusicTrack &t : plan)
        out.append(t.filename);
    return out;
}

} // namespace

TEST(SoundtrackPlan, ChoosesSongsGreedily)
{
    const QUuid twice = QUuid::createUuid();
    struct Case
    {
        const char *what;
        std::vector<MusicTrack> songs;
        double target;
        QStringList plan;
    };
    // Worked case for a 500 s target. Nothing covers 500, so c240 goes first and leaves 260.
    // Nothing covers 260 either, so a200 follows and leaves 60, and b180 is then the shortest song
    // that covers. A 190 s target picks a200 over the longer c240. Targets of 0.3 and 0.5 take
    // c240 alone, even though b180 would cover them.
    const std::vector<MusicTrack> three = { song("a200", 200), song("b180", 180), song("c240", 240) };
    const Case cases[] = {
        { "shortest that covers", three, 190, { "a200" } },
        { "longest, then longest left, then shortest cover", three, 500, { "c240", "a200", "b180" } },
        { "tiny target: the longest alone", three, 0.3, { "c240" } },
        { "target of exactly 0.5: the longest alone", three, 0.5, { "c240" } },
        { "all, in list order, when none covers", { song("x", 100), song("y", 100), song("z", 100) }, 1000, { "x", "y", "z" } },
        { "equal covers: the first in the list", { song("first", 300), song("second", 300) }, 120, { "first" } },
        { "equal longest: the first in the list", { song("p", 50), song("q", 50) }, 70, { "p", "q" } },
        { "same id planned once", { song("one", 100, twice), song("again", 100, twice) }, 300, { "one" } },
        { "exactly 0.5 s left ends the plan", { song("s", 99.5), song("t", 30) }, 100, { "s" } },
        { "0.6 s left takes another", { song("s", 99.4), song("t", 30) }, 100, { "s", "t" } },
        { "songs of 0.1 s or less never count", { song("zero", 0), song("blip", 0.1), song("real", 10) }, 60, { "real" } },
        { "no usable songs", { song("zero", 0) }, 60, {} },
        { "no songs", {}, 60, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(soundtrackplan::planSoundtrack(c.songs, c.target)), c.plan);
    }
}

TEST(SoundtrackPlan, FormatsMinutesAndSeconds)
{
    // Seconds round to the nearest whole second before splitting, with halves going up. So 59.5
    // becomes 60 and prints 1:00, while 0.49 prints 0:00. Minutes never roll over into hours: 3600
    // gives 60:00.
    const std::pair<double, const char *> cases[] = {
        { 95.4, "1:35" },
        { 59.5, "1:00" },
        { 3600, "60:00" },
        { 0.5, "0:01" },
        { 0.49, "0:00" },
        { 0, "0:00" },
        { 725, "12:05" },
    };
    for (const auto &[seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(soundtrackplan::formatMinutesSeconds(seconds), QString::fromUtf8(text));
    }
}

TEST(SoundtrackPlan, SummarisesThePlan)
{
    struct Case
    {
        const char *what;
        std::vector<MusicTrack> songs;
        double length;
        const char *text;
    };
    const Case cases[] = {
        { "three short songs", { song("x", 100), song("y", 100), song("z", 100) }, 1000,
            "3 songs · 11:40 short — songs repeat to fill" },
        { "covered", { song("a", 400), song("b", 400) }, 725, "2 songs · covers the 12:05 show" },
        { "covered within half a second", { song("a", 99.6) }, 100, "1 song · covers the 1:40 show" },
        { "short by more than half a second", { song("a", 99.4) }, 100, "1 song · 0:01 short — songs repeat to fill" },
        { "no length", { song("a", 180) }, 0, "1 song" },
        { "no usable songs", { song("a", 0.1) }, 100, "No songs added" },
        { "no songs", {}, 100, "No songs added" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(soundtrackplan::soundtrackSummary(c.songs, c.length), QString::fromUtf8(c.text));
    }
}
