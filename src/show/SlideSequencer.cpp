/*
 * Runs the show as a chain of timed steps on a Scheduler: the intro slides one by one, a second of
 * black, the cover fading off, then the photos advancing with a dissolve each time. Only one step
 * is pending at a time; each step changes the view state, points the opacity fades at their new
 * targets, emits changed() and waits for the next step. frameAt() reads the fades at any time, so
 * a view or exporter samples a frame whenever it paints. start() begins the chain once; cancel()
 * stops it for good, and a single pass ends with finished().
 */
#include "SlideSequencer.h"

#include <algorithm>

namespace {
// The pause between putting the next photo on the hidden upper layer and
// starting its dissolve.
constexpr double kDissolvePause = 0.02;
// Black between the last intro slide and the cover fading away.
constexpr double kIntroBlack = 1.0;
// The shortest hold of a slide or photo, whatever its configured duration.
constexpr double kMinimumHold = 0.1;
} // namespace

SlideSequencer::SlideSequencer(Config config, Scheduler &clock, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_clock(clock)
{
}

SlideSequencer::~SlideSequencer()
{
    // Cancelling the pending step keeps the scheduler from calling into a destroyed sequencer.
    cancel();
}

const SlideSequencer::Config &SlideSequencer::config() const
{
    return m_config;
}

int SlideSequencer::index() const
{
    return m_index;
}

int SlideSequencer::previousIndex() const
{
    return m_previousIndex;
}

bool SlideSequencer::currentVisible() const
{
    return m_currentVisible;
}

bool SlideSequencer::introVisible() const
{
    return m_introVisible;
}

bool SlideSequencer::introDone() const
{
    return m_introDone;
}

SlideSequencer::Frame SlideSequencer::frameAt(double time) const
{
    Frame frame;
    frame.lowerIndex = m_previousIndex;
    frame.upperIndex = m_index;
    frame.upperOpacity = m_upper.valueAt(time);
    frame.coverOpacity = m_cover.valueAt(time);
    // The intro slide comes with the frame only while the cover still shows.
    if (frame.coverOpacity > 0 && m_currentIntro) {
        frame.intro = m_currentIntro;
        frame.introOpacity = m_introFade.valueAt(time);
    }
    return frame;
}

bool SlideSequencer::isAnimatingAt(double time) const
{
    return m_upper.isMovingAt(time) || m_introFade.isMovingAt(time) || m_cover.isMovingAt(time);
}

void SlideSequencer::animate(OpacityFade &fade, bool visible)
{
    const double now = m_clock.now();
    // A fade starts from wherever it is now, so a fade turned round mid-way goes on from its
    // current opacity; a negative dissolve time counts as 0, a change at once.
    fade = { fade.valueAt(now), visible ? 1.0 : 0.0, now, std::max(m_config.dissolveDuration, 0.0) };
}

void SlideSequencer::set(OpacityFade &fade, bool visible)
{
    fade = OpacityFade::at(visible ? 1.0 : 0.0);
}

void SlideSequencer::wait(double seconds, void (SlideSequencer::*next)())
{
    m_pending = m_clock.after(seconds, [this, next] {
        // The token is cleared before the next step runs, so that step's own wait can store its
        // token.
        m_pending.reset();
        if (!m_cancelled)
            (this->*next)();
    });
}

void SlideSequencer::start()
{
    // Once cancelled, start does nothing either.
    if (m_started || m_cancelled)
        return;
    m_started = true;
    // With intro slides the cover keeps its starting opacity of 1 and the first photo is already
    // fully shown beneath it.
    if (!m_config.intro.empty()) {
        // The first photo waits under the intro cover.
        m_currentVisible = true;
        set(m_upper, true);
        m_introPosition = 0;
        emit changed();
        showIntroSlide();
        return;
    }
    m_introDone = true;
    set(m_cover, false);
    m_currentVisible = true;
    animate(m_upper, true);
    emit changed();
    startPhotos();
}

void SlideSequencer::showIntroSlide()
{
    // After the last slide: one second of black, then the cover fades.
    if (m_introPosition >= m_config.intro.size()) {
        wait(kIntroBlack, &SlideSequencer::revealPhotos);
        return;
    }
    const IntroSlide &slide = m_config.intro[m_introPosition];
    m_currentIntro = slide;
    m_introVisible = true;
    set(m_introFade, false);
    animate(m_introFade, true);
    emit changed();
    // The hold includes the fade-in: a 3-second slide with a 2-second dissolve starts fading out
    // after 5 seconds.
    wait(std::max(slide.duration, kMinimumHold) + m_config.dissolveDuration, &SlideSequencer::hideIntroSlide);
}

void SlideSequencer::hideIntroSlide()
{
    m_introVisible = false;
    animate(m_introFade, false);
    emit changed();
    wait(m_config.dissolveDuration, &SlideSequencer::nextIntroSlide);
}

void SlideSequencer::nextIntroSlide()
{
    ++m_introPosition;
    showIntroSlide();
}

void SlideSequencer::revealPhotos()
{
    m_introDone = true;
    animate(m_cover, false);
    emit changed();
    wait(m_config.dissolveDuration, &SlideSequencer::startPhotos);
}

void SlideSequencer::startPhotos()
{
    // With one photo, or none, the show never advances.
    if (m_config.photoCount < 2) {
        // One photo stays; a single pass still gives it its time.
        if (m_config.singlePass)
            wait(std::max(m_config.slideDuration, kMinimumHold), &SlideSequencer::finish);
        return;
    }
    // The first photo counts as shown.
    m_shown = 1;
    photoWait();
}

void SlideSequencer::photoWait()
{
    wait(std::max(m_config.slideDuration, kMinimumHold) + m_config.dissolveDuration, &SlideSequencer::advancePhoto);
}

void SlideSequencer::advancePhoto()
{
    // Example with 3 photos: shown goes 1, 2, 3, and the advance after the third finishes instead
    // of wrapping.
    if (m_config.singlePass && m_shown >= m_config.photoCount) {
        finish();
        return;
    }
    m_previousIndex = m_index;
    // Wraps to the first photo in a looping show.
    m_index = int((m_index + 1) % m_config.photoCount);
    m_currentVisible = false;
    set(m_upper, false);
    emit changed();
    wait(kDissolvePause, &SlideSequencer::dissolveIn);
}

void SlideSequencer::dissolveIn()
{
    m_currentVisible = true;
    animate(m_upper, true);
    emit changed();
    ++m_shown;
    photoWait();
}

void SlideSequencer::finish()
{
    emit finished();
}

void SlideSequencer::cancel()
{
    m_cancelled = true;
    // Every pending step is dropped, so no further change is emitted and finished() never comes.
    if (m_pending) {
        m_clock.cancel(*m_pending);
        m_pending.reset();
    }
}
