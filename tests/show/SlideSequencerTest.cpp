/*
 * Drives SlideSequencer with a ManualScheduler, so time moves only when a test advances the clock.
 * Recorder turns every changed signal into a line of state stamped with the clock time, and every
 * finished signal into a "finished" line. Tests then compare whole logs against the expected
 * timeline. Other cases read frameAt at chosen times for opacities, check that cancel leaves no
 * timers, and check that a second start has no effect.
 */
#include "show/SlideSequencer.h"

#include "ManualScheduler.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

IntroSlide slide(double duration, IntroSlide::Kind kind = IntroSlide::Kind::notice)
{
    IntroSlide s;
    s.kind = kind;
    s.duration = duration;
    return s;
}

// Every state the sequence passes through, with the time it was entered:
// "t index previous currentVisible introVisible introDone", or "finished".
struct Recorder
{
    // Declared before the sequencer, so the clock is built first and destroyed last, outliving the
    // sequencer that holds it.
    ManualScheduler clock;
    std::unique_ptr<SlideSequencer> sequencer;
    QStringList log;

    explicit Recorder(SlideSequencer::Config config)
        : sequencer(std::make_unique<SlideSequencer>(std::move(config), clock))
    {
        QObject::connect(sequencer.get(), &SlideSequencer::changed, [this] {
            const SlideSequencer &s = *sequencer;
            // Times carry two decimals, which is the precision the expected logs use, for example
            // "3.02".
            log.append(QStringLiteral("%1 i%2 p%3 c%4 v%5 d%6")
                           .arg(clock.now(), 0, 'f', 2)
                           .arg(s.index())
                           .arg(s.previousIndex())
                           .arg(int(s.currentVisible()))
                           .arg(int(s.introVisible()))
                           .arg(int(s.introDone())));
        });
        QObject::connect(sequencer.get(), &SlideSequencer::finished,
            [this] { log.append(QStringLiteral("%1 finished").arg(clock.now(), 0, 'f', 2)); });
    }
};

SlideSequencer::Config config(
    qsizetype photos, double seconds, double dissolve, bool singlePass, std::vector<IntroSlide> intro = {})
{
    SlideSequencer::Config c;
    c.photoCount = photos;
    c.slideDuration = seconds;
    c.dissolveDuration = dissolve;
    c.singlePass = singlePass;
    c.intro = std::move(intro);
    return c;
}

} // namespace

TEST(SlideSequencer, RunsItsTimeline)
{
    struct Case
    {
        const char *what;
        SlideSequencer::Config config;
        double runFor;
        QStringList log;
    };
    // In "two photos" the change to index 1 comes at 3.00 (2 s of slide plus 1 s of dissolve),
    // currentVisible turns on 0.02 s later, and finished follows 3 s after that at 6.02. With an
    // intro of 6 s, the slide is visible from 0 to 7 and introDone is set at 9. The first photo
    // change then comes at 16.
    const Case cases[] = {
        { "one photo, single pass: finished after its time", config(1, 3, 1, true), 10,
            { "0.00 i0 p0 c1 v0 d1", "3.00 finished" } },
        { "one photo, loop: stays", config(1, 3, 1, false), 100, { "0.00 i0 p0 c1 v0 d1" } },
        { "too short a time is held 0.1 s", config(1, -2, 1, true), 10, { "0.00 i0 p0 c1 v0 d1", "0.10 finished" } },
        { "two photos, single pass", config(2, 2, 1, true), 20,
            { "0.00 i0 p0 c1 v0 d1", "3.00 i1 p0 c0 v0 d1", "3.02 i1 p0 c1 v0 d1", "6.02 finished" } },
        { "three photos, loop: 1, 2, 3, 1, 2", config(3, 1, 0.5, false), 6.1,
            { "0.00 i0 p0 c1 v0 d1", "1.50 i1 p0 c0 v0 d1", "1.52 i1 p0 c1 v0 d1", "3.02 i2 p1 c0 v0 d1", "3.04 i2 p1 c1 v0 d1",
                "4.54 i0 p2 c0 v0 d1", "4.56 i0 p2 c1 v0 d1", "6.06 i1 p0 c0 v0 d1", "6.08 i1 p0 c1 v0 d1" } },
        { "intro slide of 6 s with d = 1, then the photos", config(2, 5, 1, false, { slide(6) }), 16.03,
            { "0.00 i0 p0 c1 v0 d0", "0.00 i0 p0 c1 v1 d0", "7.00 i0 p0 c1 v0 d0", "9.00 i0 p0 c1 v0 d1", "16.00 i1 p0 c0 v0 d1",
                "16.02 i1 p0 c1 v0 d1" } },
        { "intro slide of 0 s is held 0.1 s", config(1, 5, 0.5, true, { slide(0), slide(2) }), 20,
            { "0.00 i0 p0 c1 v0 d0", "0.00 i0 p0 c1 v1 d0", "0.60 i0 p0 c1 v0 d0", "1.10 i0 p0 c1 v1 d0", "3.60 i0 p0 c1 v0 d0",
                "5.10 i0 p0 c1 v0 d1", "10.60 finished" } },
        { "dissolve 0 changes at once", config(2, 1, 0, true), 5,
            { "0.00 i0 p0 c1 v0 d1", "1.00 i1 p0 c0 v0 d1", "1.02 i1 p0 c1 v0 d1", "2.02 finished" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Recorder r(c.config);
        r.sequencer->start();
        // Advancing fires each timer that falls due, in time order, so the log records every step
        // up to runFor.
        r.clock.advance(c.runFor);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST(SlideSequencer, IntroFadesAndCoverFollowTheClock)
{
    Recorder r(config(2, 5, 1, false, { slide(6, IntroSlide::Kind::name) }));
    r.sequencer->start();
    // Advancing first lets every timer up to t fire, so the frame is read from the state the
    // sequence has actually reached.
    auto frameAt = [&r](double t) {
        r.clock.advanceTo(t);
        return r.sequencer->frameAt(t);
    };

    SlideSequencer::Frame f = frameAt(0);
    EXPECT_DOUBLE_EQ(f.coverOpacity, 1.0);
    ASSERT_TRUE(f.intro);
    EXPECT_EQ(f.intro->kind, IntroSlide::Kind::name);
    EXPECT_DOUBLE_EQ(f.introOpacity, 0.0);
    f = frameAt(0.5);
    // Halfway through the 1 s fade-in the opacity is exactly 0.5.
    EXPECT_NEAR(f.introOpacity, 0.5, 1e-6); // ease-in-ease-out is symmetric
    f = frameAt(0.25);
    EXPECT_GT(f.introOpacity, 0.0);
    EXPECT_LT(f.introOpacity, 0.25); // eases in
    EXPECT_DOUBLE_EQ(frameAt(1.0).introOpacity, 1.0);
    EXPECT_DOUBLE_EQ(frameAt(7.0).introOpacity, 1.0);
    EXPECT_NEAR(frameAt(7.5).introOpacity, 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(frameAt(8.0).introOpacity, 0.0);
    // Black until 9 s, the cover gone at 10 s revealing the first photo.
    f = frameAt(8.9);
    EXPECT_DOUBLE_EQ(f.coverOpacity, 1.0);
    EXPECT_DOUBLE_EQ(f.upperOpacity, 1.0);
    EXPECT_NEAR(frameAt(9.5).coverOpacity, 0.5, 1e-6);
    f = frameAt(10.0);
    EXPECT_DOUBLE_EQ(f.coverOpacity, 0.0);
    EXPECT_FALSE(f.intro);
    // Between the cover fade and the first dissolve nothing moves.
    EXPECT_FALSE(r.sequencer->isAnimatingAt(10.0));
    // The first dissolve: the new photo on the upper layer over the old below.
    f = frameAt(16.02);
    // During a dissolve the old photo is on the lower layer and the new one fades in on the upper
    // layer, from 0 to 1 over the 1 s dissolve.
    EXPECT_EQ(f.lowerIndex, 0);
    EXPECT_EQ(f.upperIndex, 1);
    EXPECT_DOUBLE_EQ(f.upperOpacity, 0.0);
    EXPECT_TRUE(r.sequencer->isAnimatingAt(16.02));
    EXPECT_NEAR(frameAt(16.52).upperOpacity, 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(frameAt(17.02).upperOpacity, 1.0);
}

TEST(SlideSequencer, ACancelledSequenceChangesNothingMoreAndNeverFinishes)
{
    // Times that fall in the intro fade-in, the intro fade-out, the cover fade and the photo
    // phase.
    const double cancelAt[] = { 0.5, 7.5, 9.5, 11.0, 13.01 };
    for (const double t : cancelAt) {
        SCOPED_TRACE(t);
        Recorder r(config(2, 1, 1, true, { slide(6) }));
        r.sequencer->start();
        r.clock.advanceTo(t);
        const QStringList before = r.log;
        r.sequencer->cancel();
        r.clock.advance(100);
        EXPECT_EQ(r.log, before);
        // Cancelling must also drop every pending timer, not merely ignore them when they fire.
        EXPECT_EQ(r.clock.pendingCount(), 0u);
    }
}

TEST(SlideSequencer, StartsOnce)
{
    Recorder r(config(1, 1, 1, true));
    r.sequencer->start();
    // The second start is ignored, so the log is the same as for one start.
    r.sequencer->start();
    r.clock.advance(10);
    EXPECT_EQ(r.log, (QStringList { "0.00 i0 p0 c1 v0 d1", "1.00 finished" }));
}
