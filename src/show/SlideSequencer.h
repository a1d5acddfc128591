#pragma once

#include "IntroSlide.h"
#include "OpacityFade.h"
#include "Scheduler.h"

#include <QObject>

#include <optional>
#include <vector>

// The timed course of a show: the intro slides, each fading in, held and
// fading out over a black cover, the cover fading away, then the photos one
// after another, each new photo dissolving in over the last. It keeps the
// state of the show view (two photo layers and the intro layer) and how each
// opacity moves over time; views and exporters paint from frameAt().
class SlideSequencer : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        qsizetype photoCount = 0;
        double slideDuration = 5.0; // seconds per photo; held at least 0.1
        double dissolveDuration = 2.0; // every fade and dissolve; 0 changes at once
        bool singlePass = false; // play the photos once, then finished()
        std::vector<IntroSlide> intro;
    };

    // What is on screen at one moment.
    struct Frame
    {
        int lowerIndex = 0; // photo of the lower layer, fully opaque
        int upperIndex = 0; // photo of the upper layer
        double upperOpacity = 0;
        double coverOpacity = 0; // black intro cover over the photos; 0 once gone
        std::optional<IntroSlide> intro;
        double introOpacity = 0; // of the intro slide, within the cover's layer
    };

    SlideSequencer(Config config, Scheduler &clock, QObject *parent = nullptr);
    ~SlideSequencer() override;

    const Config &config() const;

    // Starts the sequence once; later calls do nothing.
    void start();
    // Ends the sequence: no further change and never finished().
    void cancel();

    // The view state.
    int index() const;
    int previousIndex() const;
    bool currentVisible() const;
    bool introVisible() const;
    bool introDone() const;

    Frame frameAt(double time) const;
    // True while an opacity is still moving at time.
    bool isAnimatingAt(double time) const;

signals:
    // The view state changed (a change marked animated moves over the
    // dissolve time from now).
    void changed();
    // The single pass has ended.
    void finished();

private:
    void wait(double seconds, void (SlideSequencer::*next)());
    void animate(OpacityFade &fade, bool visible);
    void set(OpacityFade &fade, bool visible);

    void showIntroSlide();
    void hideIntroSlide();
    void nextIntroSlide();
    void revealPhotos();
    void startPhotos();
    void photoWait();
    void advancePhoto();
    void dissolveIn();
    void finish();

    Config m_config;
    Scheduler &m_clock;
    std::optional<Scheduler::Token> m_pending;
    bool m_started = false;
    bool m_cancelled = false;

    int m_index = 0;
    int m_previousIndex = 0;
    bool m_currentVisible = false;
    bool m_introVisible = false;
    bool m_introDone = false;
    std::optional<IntroSlide> m_currentIntro;
    OpacityFade m_upper = OpacityFade::at(0);
    OpacityFade m_introFade = OpacityFade::at(0);
    OpacityFade m_cover = OpacityFade::at(1);

    size_t m_introPosition = 0;
    qsizetype m_shown = 0;
};
