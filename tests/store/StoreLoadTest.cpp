/*
 * Tests how ContentStore loads at start-up. It reads the studio-wide globals file and the session
 * library, falls back to defaults when they are missing, and takes studio data from an older
 * library layout. It normalises stored paths and names, holds numbers to their ranges and runs
 * one-time migrations guarded by preference flags. Unreadable files are set aside under a new name
 * before anything replaces them. A background check for display copies removes images whose copy
 * is gone. Most tests write files through StoreFixture, create a store and compare its getters or
 * the bytes on disk. Those tests that swap StoreEnvironment::isFile for a gated stub control when
 * the check answers.
 */
#include "StoreFixture.h"

#include "model/AlbumColour.h"
#include "model/FileNames.h"
#include "store/StorageNames.h"
#include "support/LogCapture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Counts exact matches of the Latin-1 text, so a duplicated category shows up as 2 rather than
// passing a plain contains check.
int countOf(const std::vector<QString> &list, const char *text)
{
    return int(std::count(list.begin(), list.end(), QString::fromLatin1(text)));
}

// n default-constructed colours that all carry the given code; the migration cases use this to
// build palettes of a chosen length with or without codes.
std::vector<AlbumColour> colours(int n, const QString &code = {})
{
    std::vector<AlbumColour> out(n);
    for (AlbumColour &c : out)
        c.code = code;
    return out;
}

// A saved session of one image.
FolioData saveOneImageSession(StoreFixture &f)
{
    // The image comes from the fixture with its display copy, so only a stubbed isFile can make it
    // look missing.
    const ImageItem image = f.makeImage(QStringLiteral("a.jpg"));
    FolioData session;
    session.items = { image };
    session.shuffledOrder = { image.id };
    f.writeLibrary(session.toJson());
    return session;
}

// The display-copy check waits at the gate, then finds no copy.
StoreEnvironment checkHeldAt(const TestGate &gate, StoreEnvironment environment)
{
    // Every display-copy check blocks until the gate opens and then reports that no copy exists,
    // so every image in the session is a candidate for removal.
    environment.isFile = [wait = gate.waiter()](const QString &) {
        wait();
        return false;
    };
    return environment;
}

} // namespace

TEST(StoreLoad, FreshStartHasBuiltInSettingsAndWritesOnlyGlobals)
{
    StoreFixture f;
    // Nothing is written before the store is made, so this is a first start with no globals, no
    // library and no migration flags.
    const auto store = f.makeStore();

    EXPECT_TRUE(store->items().empty());
    EXPECT_TRUE(store->cart().empty());
    EXPECT_TRUE(store->frames().empty());
    EXPECT_TRUE(store->customLayouts().empty());
    EXPECT_TRUE(store->folioTags().empty());
    EXPECT_EQ(countOf(store->settings().enabledProductCategories, "Digital"), 1);
    EXPECT_EQ(countOf(store->settings().enabledProductCategories, "Album"), 1);
    EXPECT_EQ(store->settings().albumColours, albumcolour::defaultAlbumColours());
    EXPECT_FALSE(store->folioDirty());
    // A fresh store has never been backed up, so its last backup lies more than a hundred years
    // before the fixture clock, while the last autosave starts at the fixture clock itself.
    EXPECT_TRUE(store->lastBackup() < f.clock.addYears(-100));
    EXPECT_EQ(store->lastAutosave(), f.clock);

    ASSERT_TRUE(store->waitForSaves()); // the load's write goes through the save writer
    ASSERT_TRUE(QFileInfo::exists(f.paths.globalsFile()));
    const Globals written = Globals::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.globalsFile())));
    EXPECT_EQ(written.settings, store->settings());
    EXPECT_FALSE(QFileInfo::exists(f.paths.libraryFile()));
    // A fresh start has nothing to migrate but still sets every migration flag, so none of the
    // migrations runs on a later start.
    for (const QString &flag : StoreFixture::migrationFlags()) {
        SCOPED_TRACE(flag.toStdString());
        EXPECT_TRUE(f.prefs.boolValue(flag));
    }
}

TEST(StoreLoad, GlobalsAndSessionAreReadAndLibraryIsNotRewritten)
{
    StoreFixture f;
    // All flags set so that no migration alters the settings compared below.
    f.setAllMigrationFlags();
    AppSettings settings;
    settings.companyName = QStringLiteral("North Light");
    // Without the frames and customLayouts keys: both read as empty.
    f.writeBytes(f.paths.globalsFile(), jsonkit::dumpJson(Json { { "settings", settings.toJson() } }));

    FolioData session;
    const ImageItem kept = f.makeImage(QStringLiteral("a.jpg"));
    ImageItem undecided = f.makeImage(QStringLiteral("b.jpg"));
    undecided.decision = Decision::undecided;
    // This image's display copy is deleted before the load, so the background check should remove
    // it.
    ImageItem gone = f.makeImage(QStringLiteral("c.jpg"));
    QFile::remove(gone.displayPath);
    session.items = { kept, undecided, gone };
    session.shuffledOrder = { gone.id, kept.id, undecided.id };
    session.customerName = QStringLiteral("Ada");
    session.priceAdjustment = -20;
    session.cart = { CartItem {} };
    session.folioTags = { TagDef {} };
    f.writeLibrary(session.toJson());
    const QByteArray libraryBytes = StoreFixture::readBytes(f.paths.libraryFile());

    const auto store = f.makeStore();
    // The image without its display copy goes once the background check has
    // answered.
    QSignalSpy checked(store.get(), &ContentStore::displayCopiesChecked);
    // The removal only happens after displayCopiesChecked, so the checks below wait for that
    // signal first.
    ASSERT_TRUE(checked.wait());
    EXPECT_EQ(store->settings().companyName, QStringLiteral("North Light"));
    EXPECT_TRUE(store->frames().empty());
    EXPECT_TRUE(store->customLayouts().empty());
    ASSERT_EQ(store->items().size(), 2u);
    EXPECT_EQ(store->items()[0], kept);
    EXPECT_EQ(store->items()[1].id, undecided.id);
    // Stored as undecided and read back as yes.
    EXPECT_EQ(store->items()[1].decision, Decision::yes);
    EXPECT_EQ(store->shuffledOrder(), session.shuffledOrder); // may still name the dropped image
    EXPECT_EQ(store->customerName(), QStringLiteral("Ada"));
    EXPECT_EQ(store->priceAdjustment(), -20);
    EXPECT_EQ(store->cart(), session.cart);
    EXPECT_EQ(store->folioTags(), session.folioTags);
    // Byte-for-byte comparison: neither reading the session nor dropping the image writes the
    // library again.
    EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), libraryBytes);
    EXPECT_FALSE(store->folioDirty());
}

TEST(StoreLoad, OlderLibraryLayoutSuppliesStudioDataWhenGlobalsIsMissing)
{
    // Runs the older single-file layout once alone and once beside a globals file, to show which
    // source wins for studio data.
    for (const bool withGlobals : { false, true }) {
        SCOPED_TRACE(withGlobals ? "globals.json present" : "no globals.json");
        StoreFixture f;
        f.setAllMigrationFlags();
        AppSettings older;
        older.companyName = QStringLiteral("Old Studio");
        FrameStyle frame;
        frame.name = QStringLiteral("Walnut");
        frame.swatchPath = f.makeFile(f.paths.framesFolder(), QStringLiteral("walnut.jpg"));
        const ImageItem image = f.makeImage(QStringLiteral("a.jpg"));
        Json layout = Json::object();
        // An older library holding settings and frames next to the session fields.
        layout["items"] = Json::array({ image.toJson() });
        layout["settings"] = older.toJson();
        layout["shuffledOrder"] = Json::array({ jsonkit::uuidText(image.id).toStdString() });
        layout["frames"] = Json::array({ frame.toJson() });
        layout["orderNotes"] = "framed by Friday";
        layout["priceAdjustment"] = 15;
        f.writeLibrary(layout);
        if (withGlobals) {
            AppSettings current;
            current.companyName = QStringLiteral("Current Studio");
            f.writeGlobals(current);
        }

        const auto store = f.makeStore();
        // A globals file wins outright: its settings are used and the library's frames are
        // ignored, leaving none.
        EXPECT_EQ(store->settings().companyName, withGlobals ? QStringLiteral("Current Studio") : QStringLiteral("Old Studio"));
        EXPECT_EQ(store->frames().size(), withGlobals ? 0u : 1u);
        ASSERT_EQ(store->items().size(), 1u);
        EXPECT_EQ(store->items()[0].id, image.id);
        // Session fields are taken from the library in both runs.
        EXPECT_EQ(store->orderNotes(), QStringLiteral("framed by Friday"));
        EXPECT_EQ(store->priceAdjustment(), 15);
        EXPECT_EQ(store->customerName(), QString());
        EXPECT_TRUE(store->folioTags().empty());
        // The studio data now lives in globals.json.
        ASSERT_TRUE(store->waitForSaves());
        const Globals written = Globals::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.globalsFile())));
        EXPECT_EQ(written.settings.companyName, store->settings().companyName);
    }
}

TEST(StoreLoad, StudioDataIsNormalised)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    AppSettings s;
    // Stored paths are expected to shrink to their last component whether or not the file exists,
    // as the logo shows.
    s.logoPath = QStringLiteral("/Users/someone/Library/Kestova/branding/logo-1.png");
    s.musicTracks = { MusicTrack {} };
    s.musicTracks[0].filename = QStringLiteral("/old/place/Song.mp3");
    s.welcomeMusicPath = QStringLiteral("music/welcome-1.m4a");
    s.noPhotoSlidePath = QStringLiteral("/x/notice.png");
    // Art Panel is expected to be renamed Wall Art in place, keeping its position among the other
    // categories.
    s.enabledProductCategories = { QStringLiteral("Framed"), QStringLiteral("Art Panel"), QStringLiteral("Print") };
    RoomScene present;
    present.name = QStringLiteral("Lounge");
    present.filename = QStringLiteral("/elsewhere/lounge.jpg");
    // Only the lounge picture exists in the rooms folder; hall.jpg is never created and .. names
    // no file, so both of those scenes are expected to be dropped.
    f.makeFile(f.paths.roomsFolder(), QStringLiteral("lounge.jpg"));
    RoomScene missing;
    missing.filename = QStringLiteral("hall.jpg");
    RoomScene climbing;
    climbing.filename = QStringLiteral("..");
    s.roomScenes = { missing, present, climbing };

    FrameStyle oak;
    // A trailing size in the name is expected to be split off: Oak_20mm becomes Oak with a width
    // of 20 / 25.4 inches, about 0.787.
    oak.name = QStringLiteral("Oak_20mm");
    oak.swatchPath = QStringLiteral("/old/frames/oak.jpg");
    f.makeFile(f.paths.framesFolder(), QStringLiteral("oak.jpg"));
    FrameStyle plain;
    plain.name = QStringLiteral("Black");
    plain.widthInchesParsed = 1.25;
    plain.swatchPath = f.makeFile(f.paths.framesFolder(), QStringLiteral("black.jpg"));
    FrameStyle noSwatch;
    noSwatch.name = QStringLiteral("Gone_10mm");
    // The swatch file is never created, so this frame is expected to be dropped, leaving oak then
    // black, in their stored order.
    noSwatch.swatchPath = QStringLiteral("gone.jpg");
    CustomLayout layout;
    layout.name = QStringLiteral("Trio");
    f.writeGlobals(s, { oak, noSwatch, plain }, { layout });

    const auto store = f.makeStore();
    const AppSettings &got = store->settings();
    EXPECT_EQ(got.logoPath, QStringLiteral("logo-1.png"));
    EXPECT_EQ(got.musicTracks.at(0).filename, QStringLiteral("Song.mp3"));
    EXPECT_EQ(got.welcomeMusicPath, QStringLiteral("welcome-1.m4a"));
    EXPECT_EQ(got.noPhotoSlidePath, QStringLiteral("notice.png"));
    EXPECT_EQ(got.enabledProductCategories,
        (std::vector<QString> { QStringLiteral("Framed"), QStringLiteral("Wall Art"), QStringLiteral("Print") }));
    ASSERT_EQ(got.roomScenes.size(), 1u);
    EXPECT_EQ(got.roomScenes[0].id, present.id);
    EXPECT_EQ(got.roomScenes[0].filename, QStringLiteral("lounge.jpg"));

    ASSERT_EQ(store->frames().size(), 2u);
    EXPECT_EQ(store->frames()[0].name, QStringLiteral("Oak"));
    EXPECT_NEAR(store->frames()[0].widthInchesParsed, 20 / 25.4, 1e-9);
    EXPECT_EQ(store->frames()[0].swatchPath, QStringLiteral("oak.jpg"));
    EXPECT_EQ(store->frames()[1].name, QStringLiteral("Black"));
    EXPECT_EQ(store->frames()[1].widthInchesParsed, 1.25);
    EXPECT_EQ(store->customLayouts(), std::vector<CustomLayout> { layout });
}

TEST(StoreLoad, OneTimeMigrationsRunOnceEachAndSetTheirFlag)
{
    // Kept as an int so the V2 and V3 palette cases can build a palette exactly as long as the
    // built-in one.
    const int builtIn = int(albumcolour::defaultAlbumColours().size());
    struct Case
    {
        const char *name;
        const char *flag;
        std::function<void(AppSettings &)> arrange;
        std::function<void(const AppSettings &before, const AppSettings &after)> check;
    };
    // Builds an arrange step that removes one category by exact name, so the Digital and Album
    // migrations have something to add back.
    auto withoutCategory = [](const char *category) {
        return [category](AppSettings &s) { std::erase(s.enabledProductCategories, QString::fromLatin1(category)); };
    };
    // Used where a migration's condition does not hold: the settings must come back exactly as
    // written.
    auto unchanged = [](const AppSettings &before, const AppSettings &after) { EXPECT_EQ(after, before); };
    auto albumsBuiltIn = [](const AppSettings &, const AppSettings &after) {
        EXPECT_EQ(after.albumColours, albumcolour::defaultAlbumColours());
    };
    const std::vector<Case> cases {
        { "Digital missing", "ksv.didAddDigitalCategory", withoutCategory("Digital"),
            [](const AppSettings &b, const AppSettings &a) {
                auto expected = b.enabledProductCategories;
                expected.push_back(QStringLiteral("Digital"));
                EXPECT_EQ(a.enabledProductCategories, expected);
            } },
        { "Digital present", "ksv.didAddDigitalCategory", [](AppSettings &) {}, unchanged },
        { "Album missing", "ksv.didAddAlbumCategory", withoutCategory("Album"),
            [](const AppSettings &b, const AppSettings &a) {
                auto expected = b.enabledProductCategories;
                expected.push_back(QStringLiteral("Album"));
                EXPECT_EQ(a.enabledProductCategories, expected);
            } },
        { "Album present", "ksv.didAddAlbumCategory", [](AppSettings &) {}, unchanged },
        { "palette: 8 colours", "ksv.didSetGraphiAlbumPalette", [](AppSettings &s) { s.albumColours = colours(8); },
            albumsBuiltIn },
        { "palette: 9 colours", "ksv.didSetGraphiAlbumPalette", [](AppSettings &s) { s.albumColours = colours(9); }, unchanged },
        { "palette V2: built-in count", "ksv.didSetGraphiAlbumPaletteV2",
            [=](AppSettings &s) { s.albumColours = colours(builtIn); }, albumsBuiltIn },
        { "palette V2: 8 colours", "ksv.didSetGraphiAlbumPaletteV2", [](AppSettings &s) { s.albumColours = colours(8); },
            albumsBuiltIn },
        { "palette V2: 20 colours", "ksv.didSetGraphiAlbumPaletteV2", [](AppSettings &s) { s.albumColours = colours(20); },
            unchanged },
        { "palette V3: built-in count", "ksv.didSetGraphiAlbumPaletteV3",
            [=](AppSettings &s) { s.albumColours = colours(builtIn); }, albumsBuiltIn },
        { "palette V3: 8 colours", "ksv.didSetGraphiAlbumPaletteV3", [](AppSettings &s) { s.albumColours = colours(8); },
            unchanged },
        { "ribbons without codes", "ksv.didSetCottonRibbonPalette", [](AppSettings &s) { s.ribbonColours = colours(3); },
            [](const AppSettings &, const AppSettings &a) { EXPECT_EQ(a.ribbonColours, albumcolour::defaultRibbonColours()); } },
        { "no ribbons", "ksv.didSetCottonRibbonPalette", [](AppSettings &s) { s.ribbonColours.clear(); },
            [](const AppSettings &, const AppSettings &a) { EXPECT_EQ(a.ribbonColours, albumcolour::defaultRibbonColours()); } },
        { "a ribbon with a code", "ksv.didSetCottonRibbonPalette",
            [](AppSettings &s) {
                s.ribbonColours = colours(3);
                s.ribbonColours[2].code = QStringLiteral("TC9");
            },
            unchanged },
        { "low-res files per order", "ksv.didFixLowResPerImage",
            [](AppSettings &s) {
                s.digitalOptions = { DigitalOption {}, DigitalOption {}, DigitalOption {} };
                s.digitalOptions[0].name = QStringLiteral("Low-res files");
                // The trailing space makes this name differ, so only options 0 and 2 are expected
                // to become per-image.
                s.digitalOptions[1].name = QStringLiteral("Low-res files ");
                s.digitalOptions[2].name = QStringLiteral("Low-res files");
            },
            [](const AppSettings &b, const AppSettings &a) {
                auto expected = b.digitalOptions;
                expected[0].perImage = true;
                expected[2].perImage = true;
                EXPECT_EQ(a.digitalOptions, expected);
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.setAllMigrationFlags();
        // Exactly one flag is cleared, so only the migration under test can run.
        f.prefs.remove(QString::fromLatin1(c.flag));
        AppSettings before;
        c.arrange(before);
        f.writeGlobals(before);
        {
            const auto store = f.makeStore();
            c.check(before, store->settings());
        }
        EXPECT_TRUE(f.prefs.boolValue(QString::fromLatin1(c.flag)));

        // With its flag set the migration does not run again.
        f.writeGlobals(before);
        const auto again = f.makeStore();
        EXPECT_EQ(again->settings(), before);
    }
}

TEST(StoreLoad, FirstStartReplacesEightAlbumColoursWithTheBuiltInList)
{
    // No migration flags are set, as on a first start, so the eight-colour palette migration runs.
    StoreFixture f;
    AppSettings s;
    s.albumColours = colours(8);
    f.writeGlobals(s);
    const auto store = f.makeStore();
    EXPECT_EQ(store->settings().albumColours, albumcolour::defaultAlbumColours());
}

TEST(StoreLoad, LegacySongMovesIntoTheSongListAtEveryStart)
{
    struct Case
    {
        const char *name;
        std::optional<QString> musicPath;
        bool hasTracks;
        bool fileExists;
        int expectedTracks;
        bool pathCleared;
    };
    // Fields in order: older song path, whether a song list already exists, whether the song file
    // is in the music folder, the expected track count, and whether the older path is expected to
    // be cleared.
    const std::vector<Case> cases {
        { "song present", QStringLiteral("/Users/x/Music/Opening Theme.wav"), false, true, 1, true },
        { "song missing", QStringLiteral("Opening Theme.wav"), false, false, 0, true },
        { "songs already listed", QStringLiteral("Opening Theme.wav"), true, true, 1, false },
        { "no older setting", std::nullopt, false, true, 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        // All flags are set, yet the move still happens, so it runs at every start rather than
        // once.
        f.setAllMigrationFlags(); // this move has no flag
        AppSettings s;
        s.musicPath = c.musicPath;
        MusicTrack listed;
        listed.filename = QStringLiteral("Listed.mp3");
        if (c.hasTracks)
            s.musicTracks = { listed };
        if (c.fileExists)
            f.makeFile(f.paths.musicFolder(), QStringLiteral("Opening Theme.wav"), StoreFixture::wavFile(8000, 24000));
        f.writeGlobals(s);

        const auto store = f.makeStore();
        const AppSettings &got = store->settings();
        ASSERT_EQ(int(got.musicTracks.size()), c.expectedTracks);
        if (c.hasTracks) {
            EXPECT_EQ(got.musicTracks[0], listed);
        } else if (c.expectedTracks == 1) {
            EXPECT_EQ(got.musicTracks[0].filename, QStringLiteral("Opening Theme.wav"));
            // The song's duration is expected to come back at about three seconds.
            EXPECT_NEAR(got.musicTracks[0].duration, 3.0, 0.01);
        }
        // An existing song list is left alone and so is the older path; every other case clears
        // the path.
        EXPECT_EQ(!got.musicPath.has_value(), c.pathCleared);
    }
}

TEST(StoreLoad, WelcomeSlideMigration)
{
    struct Case
    {
        const char *name;
        std::optional<QString> noPhotoSlidePath;
        bool showNoPhotoSlide;
        bool existingSlide;
        bool flagSet;
        std::optional<WelcomeSlide::Kind> expectedKind; // of the one migrated slide
        bool expectedShowWelcome;
    };
    // Fields in order: older slide path, whether the older slide was shown, whether welcome slides
    // already exist, whether the flag was already set, the expected kind of the one migrated slide
    // and whether welcome slides are expected to be switched on.
    const std::vector<Case> cases {
        { "image slide", QStringLiteral("/Users/x/notice.png"), false, false, false, WelcomeSlide::Kind::image, false },
        { "notice slide", std::nullopt, true, false, false, WelcomeSlide::Kind::notice, true },
        { "nothing to move", std::nullopt, false, false, false, std::nullopt, false },
        { "slides already there", QStringLiteral("notice.png"), true, true, false, std::nullopt, false },
        { "already migrated", std::nullopt, true, false, true, std::nullopt, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        f.setAllMigrationFlags();
        if (!c.flagSet)
            f.prefs.remove(QStringLiteral("ksv.didMigrateWelcomeSlides"));
        AppSettings s;
        s.noPhotoSlidePath = c.noPhotoSlidePath;
        s.showNoPhotoSlide = c.showNoPhotoSlide;
        // Every migrated slide is expected to carry this duration.
        s.noPhotoSlideDuration = 8;
        WelcomeSlide existing;
        existing.kind = WelcomeSlide::Kind::customerName;
        if (c.existingSlide)
            s.welcomeSlides = { existing };
        f.writeGlobals(s);

        const auto store = f.makeStore();
        const AppSettings &got = store->settings();
        if (c.expectedKind) {
            ASSERT_EQ(got.welcomeSlides.size(), 1u);
            const WelcomeSlide &slide = got.welcomeSlides[0];
            EXPECT_EQ(slide.kind, *c.expectedKind);
            EXPECT_EQ(slide.duration, 8);
            EXPECT_EQ(slide.name, QString());
            if (slide.kind == WelcomeSlide::Kind::image) {
                EXPECT_EQ(slide.imageFilename, QStringLiteral("notice.png"));
            } else {
                EXPECT_EQ(slide.imageFilename, std::nullopt);
            }
        } else {
            // Where nothing is migrated, the existing slides are kept as they were and an empty
            // list stays empty.
            EXPECT_EQ(got.welcomeSlides, c.existingSlide ? std::vector<WelcomeSlide> { existing } : std::vector<WelcomeSlide> {});
        }
        EXPECT_EQ(got.showWelcomeSlides, c.expectedShowWelcome);
        // The older path shrinks to its last component in every case, whether or not a slide was
        // made from it.
        EXPECT_EQ(got.noPhotoSlidePath,
            c.noPhotoSlidePath ? std::optional(filenames::lastPathComponent(*c.noPhotoSlidePath)) : std::nullopt);
        // The flag ends up set in every case, including cases where nothing moved.
        EXPECT_TRUE(f.prefs.boolValue(QStringLiteral("ksv.didMigrateWelcomeSlides")));
    }
}

TEST(StoreLoad, UnreadableFilesAreMovedAsideBeforeAnythingReplacesThem)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    // Valid JSON that the program cannot read: the units value is not one it accepts.
    const QByteArray badGlobals = "{\"settings\":{\"units\":\"ft\"}}";
    f.writeBytes(f.paths.globalsFile(), badGlobals);
    // One item with a decision the program does not know.
    const QByteArray badLibrary = "{\"items\":[{\"decision\":\"perhaps\"}],\"shuffledOrder\":[]}";
    f.writeBytes(f.paths.libraryFile(), badLibrary);

    LogCapture log;
    std::unique_ptr<ContentStore> store = f.makeObservedStore();
    ASSERT_TRUE(store->waitForSaves());

    const QDir folder(f.paths.libraryFolder());
    // Each unreadable file is kept, byte for byte, under a name with -unreadable- and a stamp
    // taken from the fixture clock, before defaults replace it.
    EXPECT_EQ(StoreFixture::readBytes(folder.filePath(QStringLiteral("globals-unreadable-20260102-030405.json"))), badGlobals);
    EXPECT_EQ(StoreFixture::readBytes(folder.filePath(QStringLiteral("library-unreadable-20260102-030405.json"))), badLibrary);
    // The unreadable library is moved aside, not rewritten, so no library file exists afterwards.
    EXPECT_FALSE(QFileInfo::exists(f.paths.libraryFile()));
    EXPECT_TRUE(
        Globals::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.globalsFile()))).settings == store->settings());
    EXPECT_TRUE(store->items().empty());
    // One log line for each file set aside.
    EXPECT_EQ(log.lines().filter(QStringLiteral("unreadable")).size(), 2);
    EXPECT_TRUE(f.events.isEmpty());
}

TEST(StoreLoad, AGlobalsFileNestedTooDeepIsSetAsideAndTheStudioRunsOnDefaults)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    // Two hundred thousand nested brackets make the file too deep to read, even though its JSON is
    // well formed.
    const QByteArray deep = "{\"settings\":{\"companyName\":\"Deep\",\"x\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']')
        + "},\"frames\":[]}";
    f.writeBytes(f.paths.globalsFile(), deep);

    std::unique_ptr<ContentStore> store = f.makeStore();

    EXPECT_EQ(StoreFixture::readBytes(
                  QDir(f.paths.libraryFolder()).filePath(QStringLiteral("globals-unreadable-20260102-030405.json"))),
        deep);
    // Not even the company name from before the deep value is kept: the whole file is dropped in
    // favour of defaults.
    EXPECT_EQ(store->settings().companyName, AppSettings().companyName);
    EXPECT_TRUE(store->globalsSetAsideAtLoad());
}

TEST(StoreLoad, NumbersFromTheFileAndTheSyncAreHeldToTheirRanges)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    AppSettings wild;
    // Out-of-range values are held at their bounds on load: 1e300 comes back as 20 and -4 as 0.
    wild.slideDuration = 1e300;
    wild.musicVolume = -4;
    f.writeGlobals(wild);
    std::unique_ptr<ContentStore> store = f.makeStore();
    EXPECT_DOUBLE_EQ(store->settings().slideDuration, 20);
    EXPECT_DOUBLE_EQ(store->settings().musicVolume, 0);

    ContentStore::SyncPayload synced = store->syncPayload();
    synced.settings.dissolveDuration = 1e300;
    // The same holding applies to values that arrive through applySyncPayload.
    synced.settings.displayMaxDimension = std::numeric_limits<qint64>::max();
    store->applySyncPayload(synced);
    EXPECT_DOUBLE_EQ(store->settings().dissolveDuration, 6);
    EXPECT_EQ(store->settings().displayMaxDimension, 3840);
}

// A layout from the file or another computer keeps every box inside its
// canvas and every size, proportion and mount in the designer's ranges.
TEST(StoreLoad, CustomLayoutsFromTheFileAndTheSyncAreHeldToTheDesignersRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CustomLayout wild;
    wild.aspectW = 1e300;
    wild.aspectH = -3;
    wild.lockedWidthInches = -10;
    wild.lockedHeightInches = 1e300;
    wild.defaultMountInches = -1;
    LayoutCell huge;
    huge.x = -1e300;
    huge.y = 1e300;
    huge.w = 1e300;
    huge.h = -0.5;
    huge.aspectW = 0;
    huge.aspectH = 1e300;
    huge.mountInches = 1e300;
    wild.cells = { huge };

    StoreFixture f;
    f.setAllMigrationFlags();
    // The wild layout is written to the globals file so it goes through the load path; the sync
    // path is tested with NaN below.
    f.writeGlobals(AppSettings(), {}, { wild });
    std::unique_ptr<ContentStore> store = f.makeStore();
    ASSERT_EQ(store->customLayouts().size(), 1u);
    const CustomLayout &loaded = store->customLayouts()[0];
    EXPECT_DOUBLE_EQ(loaded.aspectW, 1000);
    // Aspect values are held between 0.01 and 1000.
    EXPECT_DOUBLE_EQ(loaded.aspectH, 0.01);
    EXPECT_DOUBLE_EQ(loaded.lockedWidthInches, 0.5);
    EXPECT_DOUBLE_EQ(loaded.lockedHeightInches, 1000);
    EXPECT_DOUBLE_EQ(loaded.defaultMountInches, 0);
    ASSERT_EQ(loaded.cells.size(), 1u);
    const LayoutCell &cell = loaded.cells[0];
    EXPECT_DOUBLE_EQ(cell.x, 0);
    // The cell height is first raised from -0.5 to its minimum of 0.02, then y is capped at 1 -
    // 0.02 = 0.98 so the box stays inside the canvas.
    EXPECT_DOUBLE_EQ(cell.y, 0.98);
    // With x held at 0, the full width of 1 still fits.
    EXPECT_DOUBLE_EQ(cell.w, 1);
    EXPECT_DOUBLE_EQ(cell.h, 0.02);
    EXPECT_DOUBLE_EQ(cell.aspectW, 0.01);
    EXPECT_DOUBLE_EQ(cell.aspectH, 1000);
    EXPECT_EQ(cell.mountInches, 1000.0);

    LayoutCell notANumber;
    // Values that are not numbers take a fixed value instead of a bound: NaN x becomes 0, infinite
    // y becomes 0, NaN width becomes 0.3 and infinite height becomes 1.
    notANumber.x = nan;
    notANumber.y = inf;
    notANumber.w = nan;
    notANumber.h = inf;
    notANumber.aspectW = nan;
    notANumber.mountInches = nan;
    CustomLayout synced = wild;
    synced.aspectW = nan;
    synced.lockedWidthInches = nan;
    synced.cells = { notANumber };
    ContentStore::SyncPayload payload = store->syncPayload();
    payload.customLayouts = { synced };
    store->applySyncPayload(payload);
    ASSERT_EQ(store->customLayouts().size(), 1u);
    const CustomLayout &applied = store->customLayouts()[0];
    // A NaN layout aspect becomes 1 and a NaN locked width becomes 30, while the other wild fields
    // keep the holding seen on load.
    EXPECT_DOUBLE_EQ(applied.aspectW, 1);
    EXPECT_DOUBLE_EQ(applied.lockedWidthInches, 30);
    const LayoutCell &held = applied.cells[0];
    EXPECT_DOUBLE_EQ(held.x, 0);
    EXPECT_DOUBLE_EQ(held.y, 0);
    EXPECT_DOUBLE_EQ(held.w, 0.3);
    EXPECT_DOUBLE_EQ(held.h, 1);
    EXPECT_DOUBLE_EQ(held.aspectW, 1);
    EXPECT_EQ(held.mountInches, 0.0);
}

TEST(StoreLoad, MissingFilesAreNotReported)
{
    StoreFixture f;
    LogCapture log;
    const auto store = f.makeStore();
    ASSERT_TRUE(store->waitForSaves());
    // A first start with no files logs nothing, tells the observer nothing and leaves only
    // globals.json on disk.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_EQ(QDir(f.paths.libraryFolder()).entryList(QDir::Files), QStringList { QStringLiteral("globals.json") });
}

TEST(StoreLoad, TheLoadReturnsBeforeTheDisplayCopiesAreLookedFor)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    const ImageItem kept = f.makeImage(QStringLiteral("a.jpg"));
    const ImageItem gone = f.makeImage(QStringLiteral("b.jpg"));
    const ImageItem alsoKept = f.makeImage(QStringLiteral("c.jpg"));
    QFile::remove(gone.displayPath);
    FolioData session;
    session.items = { kept, gone, alsoKept };
    session.shuffledOrder = { alsoKept.id, gone.id, kept.id };
    f.writeLibrary(session.toJson());
    const QByteArray libraryBytes = StoreFixture::readBytes(f.paths.libraryFile());

    // The disk does not answer until the test lets it.
    TestGate gate;
    std::atomic<QThread *> askedOn = nullptr;
    StoreEnvironment environment = f.environment();
    // Blocks each check until the gate opens and records the thread that asked, then answers from
    // the real disk.
    environment.isFile = [wait = gate.waiter(), &askedOn](const QString &path) {
        wait();
        askedOn = QThread::currentThread();
        return QFileInfo(path).isFile();
    };
    ContentStore store(environment);
    QSignalSpy removed(&store, &ContentStore::itemsRemoved);
    QSignalSpy checked(&store, &ContentStore::displayCopiesChecked);

    // The constructor has returned while a check still waits at the gate, with all three items
    // loaded.
    ASSERT_TRUE(gate.reached(1));
    EXPECT_EQ(store.items(), session.items);
    gate.open();
    ASSERT_TRUE(checked.wait());

    EXPECT_FALSE(gate.watchdogOpened());
    EXPECT_NE(askedOn.load(), QThread::currentThread());
    ASSERT_EQ(removed.size(), 1);
    // The removal names only row 1, the image whose display copy was deleted.
    EXPECT_EQ(removed.first().first().value<QList<int>>(), QList<int> { 1 });
    EXPECT_EQ(store.items(), (std::vector<ImageItem> { kept, alsoKept }));
    // The show order still holds the removed image's ID.
    EXPECT_EQ(store.shuffledOrder(), session.shuffledOrder);
    // Taking them out is part of the load: nothing to save, nothing changed.
    EXPECT_FALSE(store.folioDirty());
    // Forcing any queued save still leaves the library's bytes unchanged.
    store.flushPendingSave();
    EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), libraryBytes);
}

// A store closed while the check is held by a disk that stopped answering
// closes all the same, leaving the check to end on a thread of its own, never
// on Qt's global pool, which the program's end would wait for without limit.
TEST(StoreLoad, AStoreClosedDuringTheCheckLeavesItBehind)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    saveOneImageSession(f);
    TestGate gate;
    // Made before the store so it can outlive it and finish the check left behind at the gate.
    ReadsLeftBehind leftBehind(gate);
    auto store = std::make_unique<ContentStore>(checkHeldAt(gate, f.environment()));
    ASSERT_TRUE(gate.reached(1));

    // Destroying the store must not wait for the blocked check.
    store.reset();
    EXPECT_TRUE(gate.reached(1));
    EXPECT_FALSE(gate.watchdogOpened());
    // No thread of Qt's global pool is busy, so the held check does not run there.
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    // Its answer, about an image of the store gone, reaches nothing.
    ASSERT_TRUE(leftBehind.end());
    // Any answer queued by the finished check is delivered now, with no store left to take it.
    QCoreApplication::processEvents();
}

TEST(StoreLoad, AnAnswerAboutAReplacedSessionTakesNothingOut)
{
    StoreFixture f;
    f.setAllMigrationFlags();
    const FolioData session = saveOneImageSession(f);
    // The same session as a Folio in the older form, opened while the check
    // runs.
    const QString folio = f.tmp.path() + QStringLiteral("/Client.json");
    StoreFixture::writeBytes(folio, jsonkit::dumpJson(session.toJson()));

    // The answer names the image as missing, as it was when the check ran.
    TestGate gate;
    ContentStore store(checkHeldAt(gate, f.environment()));
    QSignalSpy checked(&store, &ContentStore::displayCopiesChecked);
    ASSERT_TRUE(gate.reached(1));
    // The session is replaced while the check that found the image missing is still held at the
    // gate.
    ASSERT_EQ(store.readFolio(QUrl::fromLocalFile(folio)), FolioOpening::opened);
    gate.open();
    ASSERT_TRUE(checked.wait());

    // The late answer refers to the session that was replaced, so the image in the new session
    // stays.
    EXPECT_EQ(store.items(), session.items);
}
