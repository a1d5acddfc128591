/*
 * Tests SlideshowHost, which opens the show window on a customer screen, builds a SlideshowView
 * whose sequencer config comes from settings and welcome slides, and chooses the music. Rig wires
 * the host to a key monitor, an image cache, a manual clock and fake song players. The fakes
 * record which files were started, whether they repeat, their starting volume and every fade
 * requested. Music cases check the song started at once and, where there is one, the timed switch
 * to the next song and its crossfade. The remaining tests cover window placement and contents,
 * Escape, starting again, stop, the fade at the end of a single pass and the frames the view
 * paints.
 */
#include "show/SlideshowHost.h"

#include "CustomerWindowChecks.h"
#include "FakeSongPlayer.h"
#include "ManualScheduler.h"

#include "platform/WindowLevel.h"
#include "show/SlideshowView.h"
#include "store/ImageCache.h"
#include "support/FocusedField.h"
#include "support/OffscreenScreens.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using ksvtest::screenNamed;

namespace {

MusicTrack track(const char *name, double duration)
{
    MusicTrack t;
    t.filename = QString::fromLatin1(name);
    t.duration = duration;
    return t;
}

// Display paths point nowhere, so these photos never load; tests that need a picture replace one
// path with a real file.
std::vector<ImageItem> photos(int count)
{
    std::vector<ImageItem> items;
    for (int i = 0; i < count; ++i) {
        ImageItem item;
        item.filename = QStringLiteral("p%1.jpg").arg(i);
        item.displayPath = QStringLiteral("/nonexistent/p%1.jpg").arg(i);
        items.push_back(item);
    }
    return items;
}

WelcomeSlide welcomeSlide(WelcomeSlide::Kind kind, double duration)
{
    WelcomeSlide s;
    s.kind = kind;
    s.duration = duration;
    return s;
}

// Delivers pending deleteLater events so objects released that way are destroyed and QPointers to
// them become null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// host is declared last, so every object it is given exists before it is built and outlives it.
struct Rig
{
    KeyMonitor keys;
    ImageCache cache;
    ManualScheduler clock;
    FakeSongPlayers players;
    SlideshowHost host { keys, cache, clock, players.factory(), { "/music", "/branding" } };

    // The cast holds because every player in the rig comes from the FakeSongPlayers factory.
    FakeSongPlayer *current() { return static_cast<FakeSongPlayer *>(host.audio().player()); }

    // An empty vector and std::nullopt differ: the window test passes nullopt and receives the two
    // slides stored in settings.
    void start(const AppSettings &settings, bool singlePass, int photoCount = 3,
        std::optional<std::vector<WelcomeSlide>> slides = std::vector<WelcomeSlide> {},
        std::optional<double> seconds = std::nullopt)
    {
        // Always shows on screen "B" with the customer name "Ann".
        host.start(photos(photoCount), settings, screenNamed("B"), seconds, singlePass, "Ann", slides);
    }
};

} // namespace

TEST(SlideshowHost, ChoosesTheMusicOfTheShow)
{
    // Three photos of 5 s with d = 1: 18 s of photos. One intro slide of 6 s:
    // 8 s of intro for the music. Songs a (10 s, the current song), b (20 s,
    // covers 18 s) and c (30 s, covers 26 s).
    struct Case
    {
        const char *what;
        bool intro;
        bool welcomeSong;
        bool songs;
        bool singlePass;
        double dissolve;
        // switchAfter is the clock time at which the opening song starts fading into the switched
        // one, and crossfade is the length of that fade.
        QStringList opening; // started at once
        bool openingRepeats;
        double switchAfter; // < 0: no switch
        QStringList switched; // started by the switch
        bool switchedRepeats;
        double crossfade;
    };
    // In the dissolve 3 case a 3 s crossfade begins at 7 s and therefore ends at 10 s.
    const Case cases[] = {
        { "welcome, single pass: the current song once", true, true, true, true, 1, { "welcome.mp3" }, true, 7, { "a.mp3" },
            false, 1 },
        { "welcome, loop, songs: the plan for the photos", true, true, true, false, 1, { "welcome.mp3" }, true, 7, { "b.mp3" },
            true, 1 },
        { "welcome, loop, no songs: the older single song", true, true, false, false, 1, { "welcome.mp3" }, true, 7,
            { "old.mp3" }, true, 1 },
        { "welcome, single pass, no song: to silence", true, true, false, true, 1, { "welcome.mp3" }, true, 7, {}, false, 1 },
        { "no welcome song, single pass: the current song", true, false, true, true, 1, { "a.mp3" }, true, -1, {}, false, 0 },
        { "no welcome song, loop: the plan for intro and photos", true, false, true, false, 1, { "c.mp3" }, true, -1, {}, false,
            0 },
        { "no intro, loop: the plan for the photos", false, true, true, false, 1, { "b.mp3" }, true, -1, {}, false, 0 },
        { "no intro, single pass: the current song", false, true, true, true, 1, { "a.mp3" }, true, -1, {}, false, 0 },
        { "no intro, loop, no songs: the older single song", false, false, false, false, 1, { "old.mp3" }, true, -1, {}, false,
            0 },
        { "dissolve 0: crossfade still 1 s", true, true, true, false, 0, { "welcome.mp3" }, true, 6, { "b.mp3" }, true, 1 },
        { "dissolve 3: crossfade 3 s, ending with the intro", true, true, true, false, 3, { "welcome.mp3" }, true, 7, { "c.mp3" },
            true, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        AppSettings settings;
        settings.slideDuration = 5;
        settings.dissolveDuration = c.dissolve;
        settings.musicVolume = 0.6;
        // The welcome song is stored with a folder, but the started list is expected to name only
        // "welcome.mp3".
        settings.welcomeMusicPath = c.welcomeSong ? std::optional<QString>("/old/place/welcome.mp3") : std::nullopt;
        if (c.songs)
            settings.musicTracks = { track("a.mp3", 10), track("b.mp3", 20), track("c.mp3", 30) };
        else
            settings.musicPath = c.singlePass && c.switchAfter >= 0 ? std::nullopt : std::optional<QString>("old.mp3");
        std::vector<WelcomeSlide> slides;
        if (c.intro)
            slides.push_back(welcomeSlide(WelcomeSlide::Kind::notice, 6));
        rig.start(settings, c.singlePass, 3, slides);
        ASSERT_TRUE(rig.host.isRunning());

        EXPECT_EQ(rig.players.started, c.opening);
        if (!c.opening.isEmpty()) {
            ASSERT_NE(rig.current(), nullptr);
            EXPECT_EQ(rig.current()->m_repeating, c.openingRepeats);
            // Every opening song starts at the configured music volume.
            EXPECT_DOUBLE_EQ(rig.current()->m_startVolume, 0.6);
        }
        EXPECT_EQ(rig.host.isMusicSwitchPending(), c.switchAfter >= 0);
        if (c.switchAfter < 0)
            continue;
        QPointer<FakeSongPlayer> welcome = rig.current();
        // One hundredth of a second early, nothing new has started, which shows the switch fires
        // at switchAfter and not before.
        rig.clock.advanceTo(c.switchAfter - 0.01);
        EXPECT_EQ(rig.players.started, c.opening);
        rig.clock.advanceTo(c.switchAfter);
        EXPECT_EQ(rig.players.started, c.opening + c.switched);
        ASSERT_TRUE(welcome);
        // The outgoing song fades exactly once over the crossfade, while the incoming one fades up
        // to the music volume over the same time.
        ASSERT_EQ(welcome->m_fades.size(), 1u);
        EXPECT_DOUBLE_EQ(welcome->m_fades[0].seconds, c.crossfade);
        if (!c.switched.isEmpty()) {
            ASSERT_NE(rig.current(), welcome.data());
            EXPECT_EQ(rig.current()->m_repeating, c.switchedRepeats);
            ASSERT_EQ(rig.current()->m_fades.size(), 1u);
            EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].target, 0.6);
            EXPECT_DOUBLE_EQ(rig.current()->m_fades[0].seconds, c.crossfade);
        } else {
            // With nothing to switch to, the host is left with no player at all.
            EXPECT_FALSE(rig.host.audio().hasPlayer());
        }
    }
}

TEST(SlideshowHost, ShortIntroSwitchesAfterATenthOfASecond)
{
    Rig rig;
    AppSettings settings;
    settings.dissolveDuration = 0;
    settings.welcomeMusicPath = "welcome.mp3";
    settings.musicTracks = { track("a.mp3", 100) };
    rig.start(settings, false, 2, std::vector { welcomeSlide(WelcomeSlide::Kind::notice, 0) });
    // A 0 s slide is held 0.1 s, and with no dissolve the switch falls at 0.1.
    EXPECT_DOUBLE_EQ(rig.host.music().switchTo->after, 0.1);
    rig.clock.advanceTo(0.1);
    EXPECT_EQ(rig.players.started, (QStringList { "welcome.mp3", "a.mp3" }));
}

TEST(SlideshowHost, OpensTheShowWindowOnTheCustomerDisplay)
{
    Rig rig;
    QSignalSpy running(&rig.host, &SlideshowHost::isRunningChanged);
    AppSettings settings;
    settings.showWelcomeSlides = true;
    WelcomeSlide name = welcomeSlide(WelcomeSlide::Kind::customerName, 4);
    name.name = "Stored name";
    WelcomeSlide image = welcomeSlide(WelcomeSlide::Kind::image, 3);
    image.imageFilename = "logo.png";
    settings.welcomeSlides = { name, image };
    // The explicit 2.5 s overrides the slide duration from settings, and nullopt for slides takes
    // them from settings.
    rig.start(settings, false, 3, std::nullopt, 2.5);

    ASSERT_EQ(running.count(), 1);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    expectCustomerWindow(rig.host.window(), screenNamed("B"), windowlevel::Presentation);
    SlideshowView *view = rig.host.view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(rig.host.window()->isAncestorOf(view));
    EXPECT_EQ(view->photos().size(), 3u);
    const SlideSequencer::Config &config = view->sequencer().config();
    EXPECT_DOUBLE_EQ(config.slideDuration, 2.5);
    EXPECT_FALSE(config.singlePass);
    ASSERT_EQ(config.intro.size(), 2u);
    EXPECT_EQ(config.intro[0].kind, IntroSlide::Kind::name);
    EXPECT_EQ(config.intro[0].name, "Ann"); // the customer's, not the stored one
    EXPECT_DOUBLE_EQ(config.intro[0].duration, 4);
    // The image filename is resolved against the "/branding" folder the rig gives the host.
    EXPECT_EQ(config.intro[1].imageUrl, QUrl::fromLocalFile("/branding/logo.png"));
    // A running show holds one entry in the key monitor, and after Escape the count falls back to
    // 0.
    EXPECT_EQ(rig.keys.count(), 1);
}

TEST(SlideshowHost, EscapeStopsTheShowAndGoesNoFurther)
{
    Rig rig;
    // Keys are pressed into a focused field elsewhere, so the host must react to them without
    // having focus: K does nothing and Escape stops the show.
    ksvtest::FocusedField main;
    ASSERT_TRUE(main.ready());
    rig.start(AppSettings {}, false);
    QPointer<QWidget> window = rig.host.window();
    QSignalSpy running(&rig.host, &SlideshowHost::isRunningChanged);
    main.press(Qt::Key_K);
    EXPECT_TRUE(rig.host.isRunning());
    main.press(Qt::Key_Escape);
    EXPECT_FALSE(rig.host.isRunning());
    ASSERT_EQ(running.count(), 1);
    EXPECT_EQ(rig.keys.count(), 0);
    EXPECT_EQ(rig.host.window(), nullptr);
    flushDeletes();
    // The window is released by deleteLater, so it is gone only once deferred deletes are
    // delivered.
    EXPECT_FALSE(window);
}

TEST(SlideshowHost, NoPhotosLeaveARunningShowAlone)
{
    Rig rig;
    AppSettings settings;
    settings.musicTracks = { track("a.mp3", 100) };
    rig.start(settings, false);
    QWidget *window = rig.host.window();
    // An empty photo list is ignored: the same window stays open and no song is started again.
    rig.host.start({}, settings, screenNamed("B"), std::nullopt, false, "Ann", std::nullopt);
    EXPECT_TRUE(rig.host.isRunning());
    EXPECT_EQ(rig.host.window(), window);
    EXPECT_EQ(rig.players.started, QStringList { "a.mp3" });
}

TEST(SlideshowHost, StartingAgainReplacesTheRunningShow)
{
    Rig rig;
    AppSettings settings;
    settings.musicTracks = { track("a.mp3", 100) };
    rig.start(settings, false);
    QPointer<QWidget> first = rig.host.window();
    QPointer<FakeSongPlayer> firstSong = rig.current();
    rig.start(settings, false, 2);
    flushDeletes();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstSong); // stopped and released
    EXPECT_NE(rig.host.window(), nullptr);
    EXPECT_EQ(rig.keys.count(), 1);
    // Restarting plays the track from the beginning a second time, while the first player is
    // released.
    EXPECT_EQ(rig.players.started, (QStringList { "a.mp3", "a.mp3" }));
}

TEST(SlideshowHost, StopBeforeTheSwitchCancelsIt)
{
    Rig rig;
    AppSettings settings;
    settings.welcomeMusicPath = "welcome.mp3";
    settings.musicTracks = { track("a.mp3", 100) };
    rig.start(settings, false, 3, std::vector { welcomeSlide(WelcomeSlide::Kind::notice, 6) });
    rig.host.stop();
    EXPECT_FALSE(rig.host.isMusicSwitchPending());
    rig.clock.advance(60);
    // After 60 s only the welcome song has ever started, so the switch timer was cancelled by
    // stop.
    EXPECT_EQ(rig.players.started, QStringList { "welcome.mp3" });
    EXPECT_FALSE(rig.host.audio().hasPlayer());
}

TEST(SlideshowHost, TheEndOfASinglePassFadesOutAndStops)
{
    Rig rig;
    AppSettings settings;
    settings.musicTracks = { track("a.mp3", 100) };
    settings.dissolveDuration = 1;
    // A single pass of one 3 s photo with a 1 s dissolve.
    rig.start(settings, true, 1, std::vector<WelcomeSlide> {}, 3.0);
    rig.host.window()->show(); // the sequence starts when the view is shown
    QPointer<FakeSongPlayer> song = rig.current();
    // At 3.0 the music begins a 2 s fade to silence, and the host stays running until that fade
    // ends at 5.0.
    rig.clock.advanceTo(3.0); // the pass ends
    EXPECT_TRUE(rig.host.isRunning());
    ASSERT_TRUE(song);
    ASSERT_EQ(song->m_fades.size(), 1u);
    EXPECT_DOUBLE_EQ(song->m_fades[0].target, 0.0);
    EXPECT_DOUBLE_EQ(song->m_fades[0].seconds, 2.0);
    rig.clock.advanceTo(4.99);
    EXPECT_TRUE(rig.host.isRunning());
    rig.clock.advanceTo(5.0);
    EXPECT_FALSE(rig.host.isRunning());
    EXPECT_EQ(rig.host.window(), nullptr);
}

TEST(SlideshowHost, AShowStartedDuringTheFinalFadeKeepsPlaying)
{
    Rig rig;
    AppSettings settings;
    settings.musicTracks = { track("a.mp3", 100) };
    // The window is never shown here, so the end of the pass is raised by calling finishShow
    // directly.
    rig.start(settings, true, 1, std::vector<WelcomeSlide> {}, 1.0);
    rig.clock.advanceTo(1.0);
    rig.host.finishShow();
    rig.clock.advanceTo(1.5);
    rig.start(settings, false, 2); // Play again within the two seconds
    // At 10 s the old show's fade, which began at 1.0, is long over, yet the new show must still
    // be running with music.
    rig.clock.advanceTo(10);
    EXPECT_TRUE(rig.host.isRunning());
    EXPECT_NE(rig.host.window(), nullptr);
    ASSERT_NE(rig.current(), nullptr);
    EXPECT_TRUE(rig.current()->m_playing);
}

TEST(SlideshowHost, FinishShowDoesNothingWhenIdle)
{
    Rig rig;
    rig.host.finishShow();
    // When idle, finishShow schedules nothing, and stop is harmless.
    EXPECT_EQ(rig.clock.pendingCount(), 0u);
    rig.host.stop();
    EXPECT_FALSE(rig.host.isRunning());
}

TEST(SlideshowHost, TheShowWindowPaintsTheIntroAndThenThePhotos)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.png");
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(copy));
    std::vector<ImageItem> items = photos(2);
    // Only the first photo can be read; the second keeps a path that does not exist.
    items[0].displayPath = copy;

    Rig rig;
    AppSettings settings;
    settings.dissolveDuration = 0; // every change at once
    rig.host.start(
        items, settings, screenNamed("B"), 5.0, false, "Ann", std::vector { welcomeSlide(WelcomeSlide::Kind::customerName, 1) });
    SlideshowView *view = rig.host.view();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    // Samples every second pixel in both directions to keep the count cheap.
    auto countWhere = [](const QImage &image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        }
        return n;
    };
    auto isWhite = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };

    // The 1 s name slide shows white text on black.
    rig.clock.advanceTo(0.5); // the name slide
    QImage frame = view->grab().toImage();
    const QPoint centre(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(countWhere(frame, isWhite), 200);
    EXPECT_EQ(frame.pixelColor(5, 5), QColor(Qt::black));

    rig.clock.advanceTo(1.5); // black between the intro and the photos
    frame = view->grab().toImage();
    EXPECT_EQ(countWhere(frame, isWhite), 0);
    EXPECT_EQ(frame.pixelColor(centre), QColor(Qt::black));

    // With no dissolve and 5 s slides, the first photo is up by 2.5 s. The red 400x300 picture
    // fills the centre, and x = 2 lies in the black margin beside it.
    rig.clock.advanceTo(2.5); // the first photo, fitted and centred on black
    frame = view->grab().toImage();
    EXPECT_EQ(frame.pixelColor(centre), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(2, centre.y()), QColor(Qt::black));

    // By 7.6 the show has moved to the second photo, whose file cannot be read, so only the black
    // ground is painted.
    rig.clock.advanceTo(7.6); // the second photo's copy cannot be read: black
    frame = view->grab().toImage();
    EXPECT_EQ(frame.pixelColor(centre), QColor(Qt::black));
}
