/*
 * Tests of the content store's studio assets: room photos, the logo, welcome slides, the intro
 * song, songs and frame swatches. Each test imports local files through the store, then checks the
 * settings, the files left in the store's folders, the saves counted through the fixture's events
 * and any logged failure. Failed or repeated imports must leave what is in use alone, and removals
 * must delete only plain file names inside their own folder. The later tests cover PDF logos,
 * which are drawn once into a picture beside the PDF; a held drawing hook lets them decide when
 * each drawing ends.
 */
#include "StoreFixture.h"

#include "platform/DetachableWorkers.h"
#include "platform/PdfImage.h"
#include "store/OutsidePicture.h"
#include "support/FileTimes.h"
#include "support/HeldPdfDrawing.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a check that expects an exact list also fails on any hidden
    // file left in the folder.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The saves so far, the one the last operations left pending included.
int savedCount(StoreFixture &f, ContentStore &store)
{
    // Flushing first makes a save that the last call left queued count now. The count covers every
    // "saved" event since the fixture's events were last cleared, not only those of the last step.
    store.flushPendingSave();
    return int(f.events.count(QStringLiteral("saved")));
}

} // namespace

TEST(StudioAssets, RoomScenesShareTheirPhotoUntilTheLastIsRemoved)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    // The hyphen and the underscore in this name become spaces in the scene's name, giving "living
    // room 2", as the checks below expect.
    const QString photo = f.makeFile(f.tmp.path() + QStringLiteral("/in"), QStringLiteral("living-room_2.jpg"), "room");
    StoreFixture::landed([&](auto done) { store->importRoomScenes({ fileUrl(photo) }, done); });
    EXPECT_EQ(savedCount(f, *store), 1);
    // The same photo imported twice gives two scenes but one kept file, the one named `kept`
    // below. Each import still counts as its own save.
    StoreFixture::landed([&](auto done) { store->importRoomScenes({ fileUrl(photo) }, done); });
    EXPECT_EQ(savedCount(f, *store), 2);
    ASSERT_EQ(store->settings().roomScenes.size(), 2u);
    const RoomScene first = store->settings().roomScenes[0];
    EXPECT_EQ(first.name, QStringLiteral("living room 2"));
    EXPECT_EQ(first.filename, QStringLiteral("living-room_2.jpg"));
    EXPECT_FALSE(first.pixelsPerInch);
    const QString kept = f.paths.roomsFolder() + QStringLiteral("/living-room_2.jpg");

    // Removing one scene while another still uses the photo saves, but keeps the file.
    store->removeRoomScene(first.id);
    EXPECT_EQ(savedCount(f, *store), 3);
    EXPECT_TRUE(QFileInfo::exists(kept));
    // The last scene using the photo is gone, so its file is deleted.
    store->removeRoomScene(store->settings().roomScenes[0].id);
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(store->settings().roomScenes.empty());
    EXPECT_EQ(savedCount(f, *store), 4);
}

TEST(StudioAssets, RoomPhotoAlreadyInTheRoomsFolderIsKept)
{
    StoreFixture f;
    auto store = f.makeStore();
    // The photo is made inside the rooms folder itself, so the import must reuse it rather than
    // copy it onto itself.
    const QString photo = f.makeFile(f.paths.roomsFolder(), QStringLiteral("hall.jpg"), "hall");
    StoreFixture::landed([&](auto done) { store->importRoomScenes({ fileUrl(photo) }, done); });
    ASSERT_EQ(store->settings().roomScenes.size(), 1u);
    // Unchanged bytes and a single file in the folder show that no renamed copy was made.
    EXPECT_EQ(StoreFixture::readBytes(photo), QByteArray("hall"));
    EXPECT_EQ(filesIn(f.paths.roomsFolder()), QStringList { QStringLiteral("hall.jpg") });
}

TEST(StudioAssets, LogoIsReplacedOnlyAfterTheNewCopy)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    const QString in = f.tmp.path() + QStringLiteral("/in");
    // The stored name is generated rather than taken from the source: "Old.PNG" becomes "logo-"
    // followed by something and the lower-case ".png".
    StoreFixture::landedLogo(*store, fileUrl(f.makeFile(in, QStringLiteral("Old.PNG"), "old")));
    const QString oldName = store->settings().logoPath.value_or(QString());
    EXPECT_TRUE(oldName.startsWith(QStringLiteral("logo-")) && oldName.endsWith(QStringLiteral(".png"))) << oldName.toStdString();

    StoreFixture::landedLogo(*store, fileUrl(f.makeFile(in, QStringLiteral("new.jpg"), "new")));
    // Only the new copy is left, so the old logo file was deleted once the new one was in place.
    const QStringList files = filesIn(f.paths.brandingFolder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0], store->settings().logoPath.value_or(QString()));
    EXPECT_EQ(StoreFixture::readBytes(f.paths.brandingFolder() + u'/' + files[0]), QByteArray("new"));

    // A copy that fails keeps the logo in use.
    f.settle(*store);
    LogCapture log;
    // The source does not exist, so the copy fails.
    StoreFixture::landedLogo(*store, fileUrl(in + QStringLiteral("/missing.png")));
    EXPECT_EQ(filesIn(f.paths.brandingFolder()), files);
    EXPECT_EQ(store->settings().logoPath, files[0]);
    // Zero, because the settle call before this step restarted the count, and a failed copy
    // neither changes the settings nor saves.
    EXPECT_EQ(savedCount(f, *store), 0);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: failed to import logo: ")));

    // Choosing the logo in use again changes nothing.
    StoreFixture::landedLogo(*store, fileUrl(f.paths.brandingFolder() + u'/' + files[0]));
    EXPECT_EQ(filesIn(f.paths.brandingFolder()), files);
    EXPECT_EQ(savedCount(f, *store), 0);

    // Removing the logo deletes its file and clears the setting.
    store->removeLogo();
    EXPECT_TRUE(filesIn(f.paths.brandingFolder()).isEmpty());
    EXPECT_FALSE(store->settings().logoPath);
}

TEST(StudioAssets, WelcomeImagesThatCannotBeCopiedAreLeftOut)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    const QString in = f.tmp.path() + QStringLiteral("/in");
    LogCapture log;
    // The middle file is never made, so its copy fails while the other two go through. Two slides
    // and one log line result.
    const QList<QUrl> chosen { fileUrl(f.makeFile(in, QStringLiteral("a.JPG"))), fileUrl(in + QStringLiteral("/gone.jpg")),
        fileUrl(f.makeFile(in, QStringLiteral("c.png"))) };
    StoreFixture::landed([&](auto done) { store->importWelcomeSlides(chosen, done); });
    const auto &slides = store->settings().welcomeSlides;
    ASSERT_EQ(slides.size(), 2u);
    for (const WelcomeSlide &slide : slides) {
        EXPECT_EQ(slide.kind, WelcomeSlide::Kind::image);
        // 6.0 seconds is the duration an imported image slide gets.
        EXPECT_EQ(slide.duration, 6.0);
        EXPECT_TRUE(slide.name.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(f.paths.brandingFolder() + u'/' + slide.imageFilename.value_or(QString())));
    }
    // As with the logo, the stored name is generated, and "a.JPG" keeps its extension in lower
    // case.
    EXPECT_TRUE(slides[0].imageFilename->startsWith(QStringLiteral("welcome-")));
    EXPECT_TRUE(slides[0].imageFilename->endsWith(QStringLiteral(".jpg")));
    // Importing slides also turns the welcome slides on, within the same single save.
    EXPECT_TRUE(store->settings().showWelcomeSlides);
    EXPECT_EQ(savedCount(f, *store), 1);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: failed to import welcome slide: ")));

    // Removing a slide deletes its image file, leaving the other slide's file as the only one.
    store->removeWelcomeSlide(slides[0]);
    EXPECT_EQ(filesIn(f.paths.brandingFolder()).size(), 1);
    EXPECT_EQ(store->settings().welcomeSlides.size(), 1u);
}

TEST(StudioAssets, MovingWelcomeSlidesPastTheEndsChangesNothing)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    store->addWelcomeSlide(WelcomeSlide::Kind::customerName);
    store->addWelcomeSlide(WelcomeSlide::Kind::notice);
    const auto slides = store->settings().welcomeSlides;
    f.settle(*store);
    // The first slide moved up, the last moved down and an unknown id are all ignored: nothing
    // moves and nothing saves.
    store->moveWelcomeSlide(slides[0].id, -1);
    store->moveWelcomeSlide(slides[1].id, +1);
    store->moveWelcomeSlide(QUuid::createUuid(), 1);
    EXPECT_EQ(savedCount(f, *store), 0);
    EXPECT_EQ(store->settings().welcomeSlides, slides);
    // A real move swaps the two slides and saves once.
    store->moveWelcomeSlide(slides[0].id, +1);
    EXPECT_EQ(savedCount(f, *store), 1);
    EXPECT_EQ(store->settings().welcomeSlides[0].id, slides[1].id);
}

TEST(StudioAssets, IntroSongReplacesTheOldOneAfterItsCopy)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    const QString in = f.tmp.path() + QStringLiteral("/in");
    StoreFixture::landed(
        [&](auto done) { store->importIntroMusic(fileUrl(f.makeFile(in, QStringLiteral("one.MP3"), "1")), done); });
    // "one.MP3" is stored as "welcome-" followed by something and ".mp3".
    const QString first = store->settings().welcomeMusicPath.value_or(QString());
    EXPECT_TRUE(first.startsWith(QStringLiteral("welcome-")) && first.endsWith(QStringLiteral(".mp3")));
    StoreFixture::landed(
        [&](auto done) { store->importIntroMusic(fileUrl(f.makeFile(in, QStringLiteral("two.m4a"), "2")), done); });
    const QString second = store->settings().welcomeMusicPath.value_or(QString());
    // The second import left only its own file in the music folder, so the first song was deleted
    // after its replacement landed.
    EXPECT_EQ(filesIn(f.paths.musicFolder()), QStringList { second });

    f.settle(*store);
    // Choosing the song already in use is a no-op.
    StoreFixture::landed([&](auto done) { store->importIntroMusic(fileUrl(f.paths.musicFolder() + u'/' + second), done); });
    // A missing file fails to copy and leaves the current song in place.
    StoreFixture::landed([&](auto done) { store->importIntroMusic(fileUrl(in + QStringLiteral("/missing.mp3")), done); });
    EXPECT_EQ(store->settings().welcomeMusicPath, second);
    EXPECT_EQ(filesIn(f.paths.musicFolder()), QStringList { second });
    // Neither of the last two choices saved.
    EXPECT_EQ(savedCount(f, *store), 0);

    store->removeIntroMusic();
    EXPECT_TRUE(filesIn(f.paths.musicFolder()).isEmpty());
}

TEST(StudioAssets, SongsReplaceTheirTrackInPlace)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    AppSettings settings = store->settings();
    // An older single-song setting is set beforehand, so the test can check that importing tracks
    // clears it.
    settings.musicPath = QStringLiteral("older.mp3");
    store->setSettings(settings);
    const QString in = f.tmp.path() + QStringLiteral("/in");
    // The durations expected below, 1.0 and later 3.0 seconds, are the second argument divided by
    // the first: 8000 / 8000 and 24000 / 8000.
    const QString a = f.makeFile(in, QStringLiteral("a.wav"), StoreFixture::wavFile(8000, 8000));
    const QString b = f.makeFile(in, QStringLiteral("b.wav"), StoreFixture::wavFile(8000, 16000));
    StoreFixture::landed([&](auto done) { store->importMusic({ fileUrl(a), fileUrl(b) }, done); });
    ASSERT_EQ(store->settings().musicTracks.size(), 2u);
    const MusicTrack oldA = store->settings().musicTracks[0];
    EXPECT_NEAR(oldA.duration, 1.0, 0.01);
    // Importing tracks cleared the older `musicPath` setting.
    EXPECT_FALSE(store->settings().musicPath);

    // A new a.wav of another length takes the first place with a new id.
    StoreFixture::writeBytes(a, StoreFixture::wavFile(8000, 24000));
    LogCapture log;
    StoreFixture::landed([&](auto done) { store->importMusic({ fileUrl(a), fileUrl(in + QStringLiteral("/gone.mp3")) }, done); });
    const auto &tracks = store->settings().musicTracks;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].filename, QStringLiteral("a.wav"));
    // A file of the same name but new content replaces the track at its position. The track gets a
    // new id and its duration is measured again (3.0 seconds).
    EXPECT_NE(tracks[0].id, oldA.id);
    EXPECT_NEAR(tracks[0].duration, 3.0, 0.01);
    ASSERT_EQ(log.lines().size(), 1);
    // The failure is logged with the file name ("gone.mp3") in the message.
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: failed to import music gone.mp3: ")));

    // A song already in the music folder is listed without a copy.
    const QString inFolder = f.makeFile(f.paths.musicFolder(), QStringLiteral("c.wav"), StoreFixture::wavFile(8000, 8000));
    // The file already lies in the music folder, so it is added without a copy and stays where it
    // is.
    StoreFixture::landed([&](auto done) { store->importMusic({ fileUrl(inFolder) }, done); });
    EXPECT_EQ(store->settings().musicTracks.size(), 3u);
    EXPECT_TRUE(QFileInfo::exists(inFolder));

    // A track whose file is gone is still removed, and saved.
    QFile::remove(f.paths.musicFolder() + QStringLiteral("/b.wav"));
    f.settle(*store);
    // Index 1 is b.wav, whose file was just deleted. The track must still leave the list and the
    // change must still save.
    store->removeMusicTrack(store->settings().musicTracks[1]);
    EXPECT_EQ(store->settings().musicTracks.size(), 2u);
    EXPECT_EQ(savedCount(f, *store), 1);
}

TEST(StudioAssets, StoredNamesThatAreNotPlainFileNamesDeleteNothing)
{
    StoreFixture f;
    auto store = f.makeStore();
    // Names as a damaged or hostile synced settings file could carry them.
    const QString outside = f.makeFile(f.paths.libraryFolder(), QStringLiteral("globals-copy.json"), "keep");
    const QString folderInBranding = f.paths.brandingFolder() + QStringLiteral("/sub");
    ASSERT_TRUE(QDir().mkpath(folderInBranding));
    f.makeFile(folderInBranding, QStringLiteral("inside.jpg"));
    const QString songFolder = f.paths.musicFolder() + QStringLiteral("/album");
    ASSERT_TRUE(QDir().mkpath(songFolder));

    AppSettings settings = store->settings();
    // Every name set below is "..", ".", a folder or a path leading out of its folder. Each
    // removal must drop the entry without deleting anything on disk.
    settings.logoPath = QStringLiteral("..");
    settings.welcomeMusicPath = QStringLiteral("album");
    WelcomeSlide slide;
    slide.imageFilename = QStringLiteral("sub");
    settings.welcomeSlides = { slide };
    MusicTrack track;
    track.filename = QStringLiteral("../globals-copy.json");
    settings.musicTracks = { track };
    RoomScene scene;
    scene.filename = QStringLiteral("..");
    settings.roomScenes = { scene };
    store->setSettings(settings);
    FrameStyle frame;
    frame.name = QStringLiteral("Oak");
    // The swatch name "." stands for the frames folder itself, which must survive the removal.
    frame.swatchPath = QStringLiteral(".");
    store->setFrames({ frame });

    store->removeLogo();
    store->removeIntroMusic();
    store->removeWelcomeSlide(slide);
    store->removeMusicTrack(track);
    store->removeRoomScene(scene.id);
    store->removeFrame(frame.id);
    // The swatch's removal ends on a thread of its own.
    ASSERT_TRUE(QTest::qWaitFor([] { return DetachableWorkers::runningThreads() == 0; }, 5000));

    // The file outside the store's folders, the folder inside branding, the folder inside music
    // and the frames and rooms folders all remain.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(folderInBranding + QStringLiteral("/inside.jpg")));
    EXPECT_TRUE(QFileInfo(songFolder).isDir());
    EXPECT_TRUE(QFileInfo(f.paths.framesFolder()).isDir());
    EXPECT_TRUE(QFileInfo(f.paths.roomsFolder()).isDir());
    // The entries are dropped even though their files were not deleted.
    EXPECT_TRUE(store->settings().musicTracks.empty());
    EXPECT_TRUE(store->frames().empty());
}

TEST(FrameSwatches, ImportSortsByFileNameAndSkipsKnownNames)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    const QString folder = f.tmp.path() + QStringLiteral("/swatches");
    // These names check the order used: "9" before "10" (numbers compare by value) and "A" before
    // "b" (letters ignore case). notes.txt is left out because it is not an image.
    for (const char *name : { "b.png", "A.jpg", "10.jpg", "9.jpg", "notes.txt" })
        f.makeFile(folder, QString::fromLatin1(name));
    FrameStyle oak;
    oak.name = QStringLiteral("oak");
    oak.swatchPath = QStringLiteral("x.jpg");
    store->setFrames({ oak });
    // Its name part "oak" matches the existing frame exactly, so this file is skipped.
    const QString oakFile = f.makeFile(f.tmp.path() + QStringLiteral("/more"), QStringLiteral("oak_20mm.JPG"));
    // "30mmx" is not read as a width. Index 4, checked below, is this frame, and the test expects
    // 1.0 for it.
    const QString gold = f.makeFile(f.tmp.path() + QStringLiteral("/more"), QStringLiteral("Gold_30mmx.jpg"));
    f.settle(*store); // the import's own saves from here on

    StoreFixture::landed([&](auto done) {
        store->importFrameSwatches({ fileUrl(folder), fileUrl(oakFile), fileUrl(gold) }, done);
    });
    QStringList names;
    for (const FrameStyle &frame : store->frames())
        names.append(frame.name);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("b"),
            QStringLiteral("Gold_30mmx"), QStringLiteral("oak") }));
    for (const FrameStyle &frame : store->frames()) {
        if (frame.name == QStringLiteral("oak"))
            continue;
        // Each copied swatch is named after its frame's id, in upper case without braces, and
        // keeps its own extension.
        EXPECT_EQ(QFileInfo(frame.swatchPath).completeBaseName(), frame.id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_TRUE(QFileInfo::exists(f.paths.framesFolder() + u'/' + frame.swatchPath));
    }
    EXPECT_EQ(store->frames()[4].widthInchesParsed, 1.0);
    // The folder and both files make one import and so one save.
    EXPECT_EQ(savedCount(f, *store), 1);

    // Oak_20mm does not match "oak": names compare exactly.
    const QString bigOak = f.makeFile(f.tmp.path() + QStringLiteral("/third"), QStringLiteral("Oak_20mm.jpg"));
    StoreFixture::landed([&](auto done) { store->importFrameSwatches({ fileUrl(bigOak) }, done); });
    // "Oak" is a new name, so the list grows from 6 to 7.
    EXPECT_EQ(store->frames().size(), 7u);
    const auto it = std::find_if(
        store->frames().begin(), store->frames().end(), [](const FrameStyle &fr) { return fr.name == QStringLiteral("Oak"); });
    ASSERT_NE(it, store->frames().end());
    // The "_20mm" part gives 20 / 25.4 ≈ 0.787 inches.
    EXPECT_NEAR(it->widthInchesParsed, 20 / 25.4, 1e-9);
    EXPECT_TRUE(it->swatchPath.endsWith(QStringLiteral(".jpg")));
}

TEST(FrameSwatches, KnownFilesStillSaveAndNoImagesSaveNothing)
{
    StoreFixture f;
    auto store = f.makeObservedStore();
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    store->setFrames({ oak });
    f.settle(*store);
    const QString folder = f.tmp.path() + QStringLiteral("/in");
    StoreFixture::landed(
        [&](auto done) { store->importFrameSwatches({ fileUrl(f.makeFile(folder, QStringLiteral("readme.txt"))) }, done); });
    EXPECT_EQ(savedCount(f, *store), 0);
    StoreFixture::landed(
        [&](auto done) { store->importFrameSwatches({ fileUrl(f.makeFile(folder, QStringLiteral("Oak_2cm.png"))) }, done); });
    EXPECT_EQ(store->frames().size(), 1u);
    EXPECT_EQ(savedCount(f, *store), 1);

    store->setFrameWidthOverride(oak.id, 1.5);
    EXPECT_EQ(store->frames()[0].widthInchesOverride, 1.5);
    // An unknown id changes nothing. The count stays at 2: one for the import and one for the
    // override on Oak.
    store->setFrameWidthOverride(QUuid::createUuid(), 2.0);
    EXPECT_EQ(savedCount(f, *store), 2);
}

TEST(FrameSwatches, RemovingAFrameDeletesItsSwatch)
{
    StoreFixture f;
    auto store = f.makeStore();
    const QString folder = f.tmp.path() + QStringLiteral("/in");
    StoreFixture::landed(
        [&](auto done) { store->importFrameSwatches({ fileUrl(f.makeFile(folder, QStringLiteral("Walnut_1in.jpg"))) }, done); });
    ASSERT_EQ(store->frames().size(), 1u);
    // "_1in" gives a width of exactly 1 inch.
    EXPECT_EQ(store->frames()[0].widthInchesParsed, 1.0);
    // The frame leaves the list at once, while its file is deleted on another thread, hence the
    // wait below.
    store->removeFrame(store->frames()[0].id);
    EXPECT_TRUE(store->frames().empty());
    // The file goes on a thread of its own, as a large one takes a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return filesIn(f.paths.framesFolder()).isEmpty(); }, 5000));
}

namespace {

// A one-page PDF filled with colour, 60 x 20 mm.
void writePdf(const QString &path, const QColor &colour)
{
    // With no margins, the painter's viewport covers the whole 60 x 20 mm page, so the fill
    // reaches every edge. The drawing is finished when the painter and the writer go out of scope.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(60, 20), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), colour);
}

} // namespace

TEST(StudioAssets, APdfLogoIsDrawnOnceAndItsPictureReadFromThenOn)
{
    StoreFixture f;
    auto store = f.makeStore();
    const QString in = f.tmp.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    writePdf(in + QStringLiteral("/Mark.pdf"), Qt::red);

    // The PDF becomes the logo once its picture is drawn.
    QSignalSpy drawn(store.get(), &ContentStore::logoPictureChanged);
    // The import reports success before the picture exists. The logo setting changes only when the
    // drawing lands, which the spy waits for.
    EXPECT_TRUE(StoreFixture::landedLogo(*store, fileUrl(in + QStringLiteral("/Mark.pdf"))).ok());
    ASSERT_TRUE(drawn.wait());
    const QString name = store->settings().logoPath.value_or(QString());
    ASSERT_TRUE(name.endsWith(QStringLiteral(".pdf")));
    // The picture sits beside the PDF under the PDF's name with ".png" added, and nothing else is
    // in the folder.
    EXPECT_EQ(filesIn(f.paths.brandingFolder()), QStringList({ name, name + QStringLiteral(".png") }));
    const QString pdf = f.paths.brandingFolder() + u'/' + name;
    const QImage picture(outsidepicture::pdfPicturePath(pdf));
    // The longer side of the drawn picture is scaled to kPdfPictureMaxSide.
    EXPECT_EQ(std::max(picture.width(), picture.height()), kPdfPictureMaxSide);
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));

    // Every later read is of the picture, never of the PDF.
    QImage blue(30, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Overwriting the picture with blue proves that reads return the picture rather than drawing
    // the PDF again.
    ASSERT_TRUE(blue.save(outsidepicture::pdfPicturePath(pdf), "PNG"));
    EXPECT_EQ(outsidepicture::readOutsidePicture(pdf).valueOr(QImage()).pixelColor(15, 5), QColor(Qt::blue));
    QFile::remove(outsidepicture::pdfPicturePath(pdf));
    // With the picture gone, reading fails instead of falling back to the PDF.
    EXPECT_FALSE(outsidepicture::readOutsidePicture(pdf).ok());

    // The next start draws a picture that is missing (a PDF from another computer).
    store.reset();
    store = f.makeStore();
    QSignalSpy drawnAtStart(store.get(), &ContentStore::logoPictureChanged);
    ASSERT_TRUE(drawnAtStart.wait());
    EXPECT_EQ(QImage(outsidepicture::pdfPicturePath(pdf)).pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));

    store->removeLogo();
    EXPECT_EQ(filesIn(f.paths.brandingFolder()), QStringList());
}

TEST(StudioAssets, APdfPageTooLargeOrTooSlowIsRefusedAtImport)
{
    StoreFixture f;
    auto store = f.makeStore();
    const QString in = f.tmp.filePath(QStringLiteral("in"));
    // A minimal PDF whose only page has a MediaBox of 20000 by 20000 points, too large to be
    // accepted as a logo.
    const QString huge = f.makeFile(in, QStringLiteral("huge.pdf"),
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 20000 20000] >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n");
    LogCapture log;
    QSignalSpy refused(store.get(), &ContentStore::logoRefused);
    // The import reports success before the drawing. The refusal arrives afterwards as a signal,
    // and the logo setting stays empty.
    EXPECT_TRUE(StoreFixture::landedLogo(*store, fileUrl(huge)).ok()); // drawn first
    ASSERT_TRUE(refused.wait());
    EXPECT_EQ(refused.takeFirst().at(0).toString(), QStringLiteral("The PDF's page is too large to use as a logo."));
    EXPECT_FALSE(store->settings().logoPath);
    EXPECT_EQ(filesIn(f.paths.brandingFolder()), QStringList());
    EXPECT_EQ(log.lines().filter(QStringLiteral("failed to import logo: The PDF's page is too large")).size(), 1);

    // The time limit, with none to spend: the drawing is stopped and refused.
    const QString fine = in + QStringLiteral("/fine.pdf");
    writePdf(fine, Qt::red);
    // A time limit of zero makes the drawing stop, so the limit itself can be tested apart from
    // the store.
    const Result<QImage> late = pdfimage::drawPdfFirstPage(fine, kPdfPictureMaxSide, std::chrono::milliseconds(0));
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(late.error(), QStringLiteral("The PDF's page takes too long to draw to use as a logo."));
    // The same file draws at side 100 within the real time limit, so the refusal above came from
    // the limit alone.
    EXPECT_FALSE(pdfimage::drawPdfFirstPage(fine, 100, kPdfDrawTimeLimit).valueOr(QImage()).isNull());
}

namespace {

// A store whose PDF logo, come from another computer, has no picture yet,
// and whose drawings the test holds.
struct HeldLogoStore
{
    StoreFixture f;
    // Members are built in declaration order, so `f` exists before this path reads its folders.
    QString pdf = f.paths.brandingFolder() + QStringLiteral("/logo-a.pdf");
    HeldPdfDrawing held;
    // Declared last, the store is destroyed first, while the held drawing and the fixture still
    // exist.
    std::unique_ptr<ContentStore> store;

    HeldLogoStore()
    {
        // The PDF and a settings file naming it exist before any store does, but no picture is
        // made. The store must therefore draw one when it loads.
        writePdf(pdf, Qt::red);
        AppSettings settings;
        settings.logoPath = QStringLiteral("logo-a.pdf");
        f.writeGlobals(settings);
    }
    void makeStore()
    {
        StoreEnvironment environment = f.environment();
        // Swapping in the hook lets the test decide when each drawing returns and with what
        // outcome.
        environment.drawPdfLogo = held.hook();
        store = std::make_unique<ContentStore>(environment);
    }
};

QStringList logoLines(const LogCapture &log)
{
    // Only the logo-drawing failures, so lines logged for other reasons do not change the counts.
    return log.lines().filter(QStringLiteral("failed to draw the logo"));
}

} // namespace

// A PDF logo that is slow to draw costs one drawing, on the drawing thread:
// the load, a sync and every order go on without it, and a refused file is
// not drawn again until it changes.
TEST(StudioAssets, ASlowPdfLogoIsRefusedOnceAndDrawnAgainWhenItChanges)
{
    HeldLogoStore h;
    LogCapture log;
    h.makeStore();
    QSignalSpy drawn(h.store.get(), &ContentStore::logoPictureChanged);

    // The load asked for the picture and went on while it is being drawn.
    QTRY_COMPARE(h.held.entered(), 1);
    EXPECT_TRUE(h.held.holding());
    EXPECT_NE(h.held.thread(), QThread::currentThread());
    EXPECT_EQ(logoLines(log), QStringList());
    EXPECT_FALSE(QFileInfo::exists(outsidepicture::pdfPicturePath(h.pdf)));
    // Asked again meanwhile (a sync, an order): the one drawing goes on.
    h.store->applySyncPayload(h.store->syncPayload());
    h.store->requestLogoPicture();

    // A drawing that was too slow is logged once, and the file it was drawing is marked refused as
    // it stands.
    h.held.release(HeldPdfDrawing::Outcome::tooSlow);
    QTRY_COMPARE(logoLines(log).size(), 1);
    EXPECT_EQ(logoLines(log)[0],
        QStringLiteral("Kestova: failed to draw the logo: The PDF's page takes too long to draw to use as a logo."));

    // Refused as it is: a sync and every order after go without asking again.
    h.store->applySyncPayload(h.store->syncPayload());
    // Three more requests after the refusal, none of which may start a drawing.
    for (int order = 0; order < 3; ++order)
        h.store->requestLogoPicture();

    // The file changed: drawn again, and its picture arrives. Had anything
    // above queued a drawing, the thread would hold that one now instead
    // and no picture would arrive.
    ASSERT_TRUE(setLastModified(h.pdf, QFileInfo(h.pdf).lastModified().addSecs(60)));
    // The modification time was moved forward above, so the file counts as changed and this
    // request draws it again.
    h.store->requestLogoPicture();
    h.held.release(HeldPdfDrawing::Outcome::drawn);
    ASSERT_TRUE(drawn.wait());
    // Exactly two drawings happened: the one at load and the one after the change.
    EXPECT_EQ(h.held.paths(), QStringList({ h.pdf, h.pdf }));
    EXPECT_EQ(QImage(outsidepicture::pdfPicturePath(h.pdf)).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(logoLines(log).size(), 1);
    // The hook's watchdog did not have to free a drawing.
    EXPECT_FALSE(h.held.watchdogFired());
}

// The store may go while a drawing does not return: its end waits a bounded
// time, and the drawing thread, let go, deletes itself once the drawing
// returns, writing nothing.
TEST(StudioAssets, TheStoreEndsWhileItsLogoDrawingIsStuck)
{
    HeldLogoStore h;
    h.makeStore();
    QTRY_COMPARE(h.held.entered(), 1);
    const QPointer<QThread> thread = h.held.thread();
    ASSERT_TRUE(thread);

    // Destroying the store while the drawing is still held must return, not block.
    h.store.reset();
    EXPECT_TRUE(h.held.holding()) << "the store's end did not wait for the drawing";
    EXPECT_FALSE(h.held.watchdogFired());
    // The drawing thread is still running after the store is gone, so the store let it go rather
    // than stop it.
    EXPECT_TRUE(thread && thread->isRunning());

    // The test's own end: the drawing returns, and its thread is gone.
    h.held.release(HeldPdfDrawing::Outcome::drawn);
    // The QPointer becomes null once the thread object is deleted, which happens after the drawing
    // returns.
    QTRY_VERIFY(thread.isNull());
    // The drawing came back as drawn, but no store is left, so no picture was written.
    EXPECT_FALSE(QFileInfo::exists(outsidepicture::pdfPicturePath(h.pdf)));
}

// A choice made while a chosen PDF is being drawn wins; that PDF's picture,
// once drawn, goes.
TEST(StudioAssets, ALaterChoiceWinsOverAPdfStillBeingDrawn)
{
    HeldLogoStore h;
    // Without a settings file the store has no logo on loading and so starts no drawing. The only
    // drawings held are those of the imports below.
    QFile::remove(h.f.paths.globalsFile());
    h.makeStore();
    QSignalSpy drawn(h.store.get(), &ContentStore::logoPictureChanged);
    QSignalSpy refused(h.store.get(), &ContentStore::logoRefused);
    const QString in = h.f.tmp.filePath(QStringLiteral("in"));
    QDir().mkpath(in);
    writePdf(in + QStringLiteral("/Given up.pdf"), Qt::blue);
    writePdf(in + QStringLiteral("/Kept.pdf"), Qt::green);

    EXPECT_TRUE(StoreFixture::landedLogo(*h.store, fileUrl(in + QStringLiteral("/Given up.pdf"))).ok());
    // A PDF becomes the logo only once its picture is drawn, so the setting is still empty here.
    EXPECT_FALSE(h.store->settings().logoPath);
    EXPECT_TRUE(StoreFixture::landedLogo(*h.store, fileUrl(h.f.makeFile(in, QStringLiteral("mark.png"), "png"))).ok());
    // A PNG needs no drawing and becomes the logo at once, while the first PDF's drawing is still
    // held.
    EXPECT_TRUE(h.store->settings().logoPath.value_or(QString()).endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(StoreFixture::landedLogo(*h.store, fileUrl(in + QStringLiteral("/Kept.pdf"))).ok());

    // Drawn in order: the first is given up, the second becomes the logo.
    h.held.release(HeldPdfDrawing::Outcome::drawn);
    h.held.release(HeldPdfDrawing::Outcome::drawn);
    ASSERT_TRUE(drawn.wait());
    const QString kept = h.store->settings().logoPath.value_or(QString());
    EXPECT_TRUE(kept.endsWith(QStringLiteral(".pdf")));
    QStringList files = filesIn(h.f.paths.brandingFolder());
    // logo-a.pdf was written by the test's setup and is never the logo here, so it stays. The PNG
    // logo and the given-up PDF are gone.
    QStringList expected { QStringLiteral("logo-a.pdf"), kept, kept + QStringLiteral(".png") };
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    EXPECT_EQ(
        QImage(outsidepicture::pdfPicturePath(h.f.paths.brandingFolder() + u'/' + kept)).pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(h.held.paths(), QStringList({ in + QStringLiteral("/Given up.pdf"), in + QStringLiteral("/Kept.pdf") }));
    // Only the kept PDF announced a picture, and the given-up drawing was dropped without a
    // refusal.
    EXPECT_EQ(drawn.count(), 1);
    EXPECT_EQ(refused.count(), 0);
}
