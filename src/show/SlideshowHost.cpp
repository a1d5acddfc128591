/*
 * Runs a slideshow on the customer display and keeps everything that belongs to it for as long as
 * it runs. start() builds the SlideSequencer configuration from the photos and settings, puts a
 * SlideshowView in a CustomerWindow covering the chosen screen, plans and starts the music, and
 * makes Escape stop the show through the key monitor and a global grab. The view's finished()
 * leads to finishShow, which fades the music and stops after the fade; stop() undoes all of start
 * and may be called at any time, more than once. Scheduled music switches and the end-of-show stop
 * run on the same clock as the sequencer and are cancelled by stop.
 */
#include "SlideshowHost.h"

#include "IntroSlide.h"
#include "QtScheduler.h"
#include "QtSongPlayer.h"
#include "SlideshowView.h"

#include "platform/CustomerWindow.h"
#include "platform/GlobalKeyGrab.h"
#include "platform/WindowLevel.h"
#include "store/StoragePaths.h"

#include <QScreen>
#include <QVBoxLayout>

namespace {
// How long the music fades out after the last photo of a single pass.
constexpr double kFinishFade = 2.0;
} // namespace

// Builds its own Qt scheduler and real song players, with the music and branding folders from the
// storage paths.
SlideshowHost::SlideshowHost(KeyMonitor &keys, ImageCache &cache, const StoragePaths &paths, QObject *parent)
    : QObject(parent)
    , m_ownedClock(std::make_unique<QtScheduler>())
    , m_keys(&keys)
    , m_clock(*m_ownedClock)
    , m_cache(cache)
    , m_folders { paths.musicFolder(), paths.brandingFolder() }
    , m_audio(new AudioManager([] { return std::make_unique<QtSongPlayer>(); }, m_clock, this))
{
}

// The same host on a given clock, player factory and folders; the clock is not owned.
SlideshowHost::SlideshowHost(
    KeyMonitor &keys, ImageCache &cache, Scheduler &clock, AudioManager::PlayerFactory players, Folders folders, QObject *parent)
    : QObject(parent)
    , m_keys(&keys)
    , m_clock(clock)
    , m_cache(cache)
    , m_folders(std::move(folders))
    , m_audio(new AudioManager(std::move(players), m_clock, this))
{
}

SlideshowHost::~SlideshowHost()
{
    // Tears down any running show before the player goes.
    stop();
    // The player goes before the clock it schedules on.
    delete m_audio;
    m_audio = nullptr;
}

bool SlideshowHost::isRunning() const
{
    return m_isRunning;
}

QWidget *SlideshowHost::window() const
{
    return m_window;
}

SlideshowView *SlideshowHost::view() const
{
    return m_view;
}

AudioManager &SlideshowHost::audio()
{
    return *m_audio;
}

bool SlideshowHost::isMusicSwitchPending() const
{
    return m_musicSwitch.has_value();
}

const ShowMusic &SlideshowHost::music() const
{
    return m_music;
}

void SlideshowHost::cancelPending(std::optional<Scheduler::Token> &token)
{
    // Cancelling an empty token does nothing; the token is always left empty.
    if (token)
        m_clock.cancel(*token);
    token.reset();
}

void SlideshowHost::start(const std::vector<ImageItem> &photos, const AppSettings &settings, QScreen *screen,
    std::optional<double> secondsPerPhoto, bool singlePass, const QString &customerName,
    const std::optional<std::vector<WelcomeSlide>> &welcomeSlides)
{
    // Without photos or a screen nothing happens, and a show already running keeps running.
    if (photos.empty() || !screen)
        return;
    // Any running show is stopped first, so only one window and one set of key hooks exist at a
    // time.
    stop();

    std::vector<WelcomeSlide> chosen;
    // Slides passed in win, even an empty list; otherwise the settings' slides when they are
    // turned on, else none.
    if (welcomeSlides)
        chosen = *welcomeSlides;
    else if (settings.showWelcomeSlides)
        chosen = settings.welcomeSlides;
    SlideSequencer::Config config;
    config.intro = IntroSlide::fromWelcomeSlides(chosen, customerName, m_folders.branding);
    config.slideDuration = secondsPerPhoto.value_or(settings.slideDuration);
    config.dissolveDuration = settings.dissolveDuration;
    config.singlePass = singlePass;
    // The intro's running time, which the music plan needs so the music can switch when the photos
    // begin.
    const double introLength = IntroSlide::musicLength(config.intro, settings.dissolveDuration);
    // Kept before the configuration is moved into the view.
    const double seconds = config.slideDuration;

    auto *window = new CustomerWindow(windowlevel::Presentation);
    auto *view = new SlideshowView(photos, std::move(config), m_clock, m_cache, window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // The callbacks check this guard, so a finished() or key press after the host is gone does
    // nothing.
    QPointer<SlideshowHost> self(this);
    connect(view, &SlideshowView::finished, this, [self] {
        if (self)
            self->finishShow();
    });
    // Closing the window from outside ends the show like Escape.
    connect(window, &CustomerWindow::closedExternally, this, &SlideshowHost::stop);
    m_window = window;
    m_view = view;
    // The window is sized and placed over the chosen screen, then raised and focused so the view
    // gets the keys.
    CustomerWindow::cover(*window, *screen);
    windowlevel::orderFront(*window);
    window->activateWindow();
    view->setFocus();

    startMusic(ShowMusic::plan(qsizetype(photos.size()), settings, singlePass, seconds, introLength, m_folders.music));

    if (m_keys) {
        m_keyMonitor = m_keys->addKey(Qt::Key_Escape, [self] {
            if (self)
                self->stop();
        });
    }
    // A second route for Escape, beside the key monitor, through a global key grab.
    m_globalEscape = new GlobalKeyGrab(this);
    connect(m_globalEscape, &GlobalKeyGrab::escapePressed, this, &SlideshowHost::stop);
    m_isRunning = true;
    emit isRunningChanged(true);
}

void SlideshowHost::startMusic(const ShowMusic &music)
{
    m_music = music;
    // The previous music is stopped before the opening playlist starts, looping, from its first
    // song.
    m_audio->stop();
    m_audio->setPlaylist(music.opening);
    m_audio->setVolume(music.volume);
    m_audio->setLoopPlaylist(true);
    m_audio->setIndex(0);
    m_audio->playCurrent(0);

    cancelPending(m_musicSwitch);
    if (!music.switchTo)
        return;
    const ShowMusic::Switch next = *music.switchTo;
    const double volume = music.volume;
    // The switch checks the show is still running when it fires, since stop cancels it but a show
    // may also have ended.
    m_musicSwitch = m_clock.after(next.after, [this, next, volume] {
        m_musicSwitch.reset();
        if (m_isRunning)
            m_audio->crossfade(next.playlist, next.looping, volume, next.crossfade);
    });
}

void SlideshowHost::finishShow()
{
    // A finish after stop, or from a show already stopped, is ignored.
    if (!m_isRunning)
        return;
    m_audio->fadeCurrentTo(0, kFinishFade);
    // Belongs to this show only: stop() and start() cancel it.
    cancelPending(m_finishStop);
    // The show window stays up while the music fades, and closes when the fade ends.
    m_finishStop = m_clock.after(kFinishFade, [this] {
        m_finishStop.reset();
        stop();
    });
}

void SlideshowHost::stop()
{
    // Cancelled even when nothing runs, so a stop pending from a finished show never ends a later
    // one.
    cancelPending(m_finishStop);
    // Nothing running and no window: the call does nothing, which makes repeated stops harmless.
    if (!m_isRunning && !m_window)
        return;
    cancelPending(m_musicSwitch);
    m_audio->stop();
    if (m_keyMonitor) {
        if (m_keys)
            m_keys->remove(*m_keyMonitor);
        m_keyMonitor.reset();
    }
    if (m_globalEscape) {
        // Released now, so Escape belongs to the other programs again at once
        // (and a show started next grabs it afresh); the object itself may be
        // the sender of this very stop.
        m_globalEscape->release();
        m_globalEscape->disconnect(this);
        m_globalEscape->deleteLater();
        m_globalEscape = nullptr;
    }
    if (m_window) {
        // Disconnected before hiding, so the window's own close signal cannot call stop again.
        m_window->disconnect(this);
        if (m_view)
            m_view->stop();
        m_window->hide();
        // Deferred: stop may run from inside the window's own event handling.
        m_window->deleteLater();
    }
    m_window = nullptr;
    m_view = nullptr;
    // isRunningChanged(false) is emitted only on the change from running.
    if (m_isRunning) {
        m_isRunning = false;
        emit isRunningChanged(false);
    }
}
