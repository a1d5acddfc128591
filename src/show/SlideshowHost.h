#pragma once

#include "AudioManager.h"
#include "Scheduler.h"
#include "ShowMusic.h"

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/WelcomeSlide.h"
#include "platform/KeyMonitor.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CustomerWindow;
class ImageCache;
class GlobalKeyGrab;
class QScreen;
class QWidget;
class SlideshowView;
class StoragePaths;

// Runs one show at a time on the customer display: the full-screen show
// window with its intro slides and photos, the music with the switch from
// the welcome song to the main playlist, and Escape to stop: pressed in any
// window of the program, and on X11 also while another program has the
// keyboard. The Show section owns one, calls start() from Play and
// stop() from Stop, and follows isRunningChanged().
class SlideshowHost : public QObject
{
    Q_OBJECT
public:
    struct Folders
    {
        QString music; // songs and the welcome song
        QString branding; // welcome-slide images
    };

    // The program's host: the real clock and Qt Multimedia.
    SlideshowHost(KeyMonitor &keys, ImageCache &cache, const StoragePaths &paths, QObject *parent = nullptr);
    // With a clock and players of the caller's choice.
    SlideshowHost(KeyMonitor &keys, ImageCache &cache, Scheduler &clock, AudioManager::PlayerFactory players, Folders folders,
        QObject *parent = nullptr);
    ~SlideshowHost() override;

    // True from the end of start() until stop() (also while a finished
    // single pass fades out).
    bool isRunning() const;
    // The show window and its view while they exist.
    QWidget *window() const;
    SlideshowView *view() const;
    AudioManager &audio();
    // The switch from the welcome song to the main music is still to come.
    bool isMusicSwitchPending() const;
    // The music chosen by the last start().
    const ShowMusic &music() const;

    // Plays photos (in show order) on screen: first stops a running show,
    // then opens the show window. secondsPerPhoto none: the settings'
    // slideDuration; singlePass: play the photos once and end, else loop;
    // customerName: shown on customer-name slides; welcomeSlides none: the
    // settings' welcome slides when they are switched on, else none. With no
    // photos or no screen nothing happens and a running show goes on.
    void start(const std::vector<ImageItem> &photos, const AppSettings &settings, QScreen *screen,
        std::optional<double> secondsPerPhoto, bool singlePass, const QString &customerName,
        const std::optional<std::vector<WelcomeSlide>> &welcomeSlides = std::nullopt);
    // Ends the show at once: window, Escape, music, pending switch and any
    // pending end of a finished pass. Safe at any time.
    void stop();
    // The end of a single pass: the music fades out over 2 seconds, then the
    // show stops. A stop() or start() in between cancels that delayed stop.
    void finishShow();

signals:
    void isRunningChanged(bool running);

private:
    void startMusic(const ShowMusic &music);
    void cancelPending(std::optional<Scheduler::Token> &token);

    std::unique_ptr<Scheduler> m_ownedClock;
    QPointer<KeyMonitor> m_keys;
    Scheduler &m_clock;
    ImageCache &m_cache; // the show's photos come through it
    Folders m_folders;
    AudioManager *m_audio = nullptr;
    QPointer<CustomerWindow> m_window;
    QPointer<SlideshowView> m_view;
    std::optional<KeyMonitor::Token> m_keyMonitor;
    QPointer<GlobalKeyGrab> m_globalEscape;
    std::optional<Scheduler::Token> m_musicSwitch;
    std::optional<Scheduler::Token> m_finishStop;
    ShowMusic m_music;
    bool m_isRunning = false;
};
