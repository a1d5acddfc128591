/*
 * Drives the settings view's asset sections (welcome slides, intro and slideshow music, mount
 * colours and frames) by really clicking named child widgets, then checks both the widgets and the
 * store's settings. Each test sets up AppSettings through edit, opens a tab, and looks up a
 * section by its title. File panels go to FakeDialogs, which records each request and hands out
 * queued answers in order. Imports and picture reads finish later, so those checks poll with
 * QTRY_* or qWaitFor. The last two tests keep screen grabs and put a bound on the memory a large
 * thumbnail may cost.
 */
#include "SettingsFixture.h"

#include "app/GrabSupport.h"
#include "settings/ColourWell.h"
#include "settings/NumberField.h"
#include "settings/RowList.h"
#include "settings/SettingsView.h"
#include "store/ContentStore.h"
#include "store/JpegFileWriter.h"
#include "support/Child.h"
#include "support/FakeDialogs.h"
#include "support/PeakMemory.h"
#include "support/RealClick.h"

#include <QCheckBox>
#include <QColorSpace>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using SettingsAssetsTest = SettingsFixture;

TEST_F(SettingsAssetsTest, WelcomeSlidesShowOnlyTheSwitchWhileItIsOff)
{
    // The settings are prepared with the switch off but with a slide and intro music already
    // present, so turning the switch on must reveal content that was there all along.
    edit([](AppSettings &s) {
        s.showWelcomeSlides = false;
        WelcomeSlide slide;
        slide.kind = WelcomeSlide::Kind::notice;
        s.welcomeSlides = { slide };
        s.welcomeMusicPath = QStringLiteral("intro.mp3");
    });
    open(SettingsTab::display);
    QWidget *welcome = section("Welcome slides");
    auto *body = child<QWidget>(welcome, QStringLiteral("welcomeSlidesBody"));
    // While the switch is off the body stays hidden even though it holds a slide.
    EXPECT_FALSE(body->isVisible());
    ASSERT_TRUE(realClick(child<QCheckBox>(welcome, QStringLiteral("showWelcomeSlides"))));
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(welcome->findChild<RowList *>()->rows().size(), 1u);
    EXPECT_EQ(child<QLabel>(welcome, QStringLiteral("introSong"))->text(), "intro.mp3");
    EXPECT_TRUE(child<QPushButton>(welcome, QStringLiteral("removeIntroMusic"))->isVisible());
}

// Starts with the switch on and no slides, so the empty-state hint must show first.
TEST_F(SettingsAssetsTest, AddedSlidesAppendRowsThroughTheStore)
{
    edit([](AppSettings &s) { s.showWelcomeSlides = true; });
    open(SettingsTab::display);
    QWidget *welcome = section("Welcome slides");
    QLabel *empty = nullptr;
    // The hint has no object name, so it is found by the start of its text.
    for (QLabel *label : welcome->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Add a few slides")))
            empty = label;
    }
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(child<QLabel>(welcome, QStringLiteral("introSong"))->text(), "Same as slideshow music");
    EXPECT_FALSE(child<QPushButton>(welcome, QStringLiteral("removeIntroMusic"))->isVisible());

    ASSERT_TRUE(realClick(child<QPushButton>(welcome, QStringLiteral("addNoticeSlide"))));
    ASSERT_TRUE(realClick(child<QPushButton>(welcome, QStringLiteral("addCustomerNameSlide"))));
    EXPECT_FALSE(empty->isVisible());
    auto *rows = welcome->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 2u);
    QWidget *last = rows->rows()[1];
    EXPECT_EQ(child<QLineEdit>(last, QStringLiteral("name"))->placeholderText(), "Customer's name");
    EXPECT_NE(last->findChild<QLabel *>(QStringLiteral("symbol:person.text.rectangle")), nullptr);
    auto *duration = child<QSlider>(last, QStringLiteral("duration"));
    // The duration readout is the first QLabel beside the slider. A new customer-name slide starts
    // at 6.0 seconds.
    EXPECT_EQ(duration->parentWidget()->findChild<QLabel *>()->text(), "6.0s");
    // The slider's ends map to seconds: the maximum stores 20.0 and one step above the minimum
    // stores 2.5.
    duration->setValue(duration->maximum());
    EXPECT_EQ(store->settings().welcomeSlides[1].duration, 20.0);
    duration->setValue(duration->minimum() + 1);
    EXPECT_EQ(store->settings().welcomeSlides[1].duration, 2.5);

    // Up on the first row changes nothing; down swaps.
    const auto kinds = [this] {
        std::vector<WelcomeSlide::Kind> list;
        for (const WelcomeSlide &slide : store->settings().welcomeSlides)
            list.push_back(slide.kind);
        return list;
    };
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[0], QStringLiteral("chevron.up"))));
    EXPECT_EQ(kinds(), (std::vector { WelcomeSlide::Kind::notice, WelcomeSlide::Kind::customerName }));
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[0], QStringLiteral("chevron.down"))));
    EXPECT_EQ(kinds(), (std::vector { WelcomeSlide::Kind::customerName, WelcomeSlide::Kind::notice }));
    // Deleting the second row leaves only the customer-name slide that was moved to the top.
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[1], QStringLiteral("trash"))));
    EXPECT_EQ(kinds(), std::vector { WelcomeSlide::Kind::customerName });

    // The panel's images become image slides; a cancelled panel changes nothing.
    ASSERT_TRUE(realClick(child<QPushButton>(welcome, QStringLiteral("addImageSlides"))));
    // No answer is queued yet, so the fake panel acts as cancelled: the request is recorded but
    // the slide count stays at 1.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].message, "Choose welcome slide images (ideally matching your display's aspect ratio)");
    EXPECT_TRUE(dialogs.openRequests[0].multipleSelection);
    EXPECT_FALSE(dialogs.openRequests[0].chooseFolders);
    EXPECT_EQ(store->settings().welcomeSlides.size(), 1u);
    const QString picture = fixture.tmp.filePath(QStringLiteral("welcome.png"));
    // A small real PNG, so the store has an image it can read for the new slide.
    QImage image(160, 90, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    dialogs.openAnswers = { { picture } };
    ASSERT_TRUE(realClick(child<QPushButton>(welcome, QStringLiteral("addImageSlides"))));
    // The image slide is added only after the chosen file is handled, so the count is polled.
    QTRY_COMPARE(store->settings().welcomeSlides.size(), 2u);
    ASSERT_EQ(rows->rows().size(), 2u);
    // The picture follows once it is read.
    QTRY_VERIFY(rows->rows()[1]->findChild<QLabel *>(QStringLiteral("picture")) != nullptr);
    EXPECT_EQ(child<QLineEdit>(rows->rows()[1], QStringLiteral("name"))->placeholderText(), "Image slide");
}

TEST_F(SettingsAssetsTest, MusicListsSongsWithTheirTotalAndVolume)
{
    open(SettingsTab::display);
    QWidget *music = section("Music");
    auto *total = child<QLabel>(music, QStringLiteral("musicTotal"));
    EXPECT_FALSE(total->isVisible());
    auto *volume = child<QSlider>(music, QStringLiteral("volume"));
    // The volume readout is the first QLabel beside the slider, showing the default of 70 percent.
    EXPECT_EQ(volume->parentWidget()->findChild<QLabel *>()->text(), "70%");

    const QString folder = fixture.tmp.filePath(QStringLiteral("songs"));
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/first.wav");
    const QString second = folder + QStringLiteral("/second.wav");
    // Each WAV holds 8000 * 30 and 8000 * 35 samples at 8000 per second, that is 30 s and 35 s.
    // Together that is 65 s, which shows as 1:05.
    StoreFixture::writeBytes(first, StoreFixture::wavFile(8000, 8000 * 30));
    StoreFixture::writeBytes(second, StoreFixture::wavFile(8000, 8000 * 35));
    dialogs.openAnswers = { { first, second } };
    ASSERT_TRUE(realClick(child<QPushButton>(music, QStringLiteral("addSongs"))));
    EXPECT_EQ(dialogs.openRequests.back().message, "Choose songs for the slideshow soundtrack");
    // Songs are added after the files are read, so the count is polled before the total label is
    // checked.
    QTRY_COMPARE(store->settings().musicTracks.size(), 2u);
    EXPECT_TRUE(total->isVisible());
    EXPECT_EQ(total->text(), "2 songs · 1:05 total");
    auto *rows = music->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 2u);
    EXPECT_EQ(child<QLabel>(rows->rows()[0], QStringLiteral("songName"))->text(), "first.wav");
    EXPECT_EQ(child<QLabel>(rows->rows()[1], QStringLiteral("songDuration"))->text(), "0:35");

    // Removing the first song leaves only the 35 s one, and the total follows at once.
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[0], QStringLiteral("trash"))));
    EXPECT_EQ(store->settings().musicTracks.size(), 1u);
    EXPECT_EQ(total->text(), "1 songs · 0:35 total");

    // 0.29 * 100 is 28.999… in double arithmetic, and the label shows 28%, so the percentage is
    // truncated rather than rounded.
    edit([](AppSettings &s) { s.musicVolume = 0.29; });
    EXPECT_EQ(volume->parentWidget()->findChild<QLabel *>()->text(), "28%");
}

TEST_F(SettingsAssetsTest, IntroMusicIsChosenAndRemovedThroughTheStore)
{
    edit([](AppSettings &s) { s.showWelcomeSlides = true; });
    open(SettingsTab::display);
    QWidget *welcome = section("Welcome slides");
    auto *song = child<QLabel>(welcome, QStringLiteral("introSong"));
    auto *remove = child<QPushButton>(welcome, QStringLiteral("removeIntroMusic"));
    auto *chooseSong = child<QPushButton>(welcome, QStringLiteral("chooseIntroMusic"));

    // Nothing is queued, so this first panel is cancelled and welcomeMusicPath stays unset.
    ASSERT_TRUE(realClick(chooseSong)); // cancelled
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].message, "Choose intro music for the welcome slides");
    EXPECT_FALSE(dialogs.openRequests[0].multipleSelection);
    EXPECT_EQ(store->settings().welcomeMusicPath, std::nullopt);

    const QString file = fixture.tmp.filePath(QStringLiteral("Entrance.wav"));
    StoreFixture::writeBytes(file, StoreFixture::wavFile(8000, 8000 * 3));
    dialogs.openAnswers = { { file } };
    ASSERT_TRUE(realClick(chooseSong));
    // The choice is stored asynchronously. The stored path is then compared only by file name,
    // because the label's own text may be elided.
    QTRY_VERIFY(store->settings().welcomeMusicPath.has_value());
    // Shortened in the middle to fit; the whole name is its tooltip.
    EXPECT_EQ(song->toolTip(), QFileInfo(*store->settings().welcomeMusicPath).fileName());
    EXPECT_TRUE(remove->isVisible());
    // Removing the intro music clears the path, so the label falls back to the slideshow-music
    // wording and the remove button hides.
    ASSERT_TRUE(realClick(remove));
    EXPECT_EQ(store->settings().welcomeMusicPath, std::nullopt);
    EXPECT_EQ(song->text(), "Same as slideshow music");
    EXPECT_FALSE(remove->isVisible());
}

TEST_F(SettingsAssetsTest, OpenedOnTheIntroSlidesAnchorScrollsThereOnce)
{
    // A 400-pixel-tall window makes the display tab overflow, so scrolling to the anchor has
    // somewhere to go.
    open(SettingsTab::display, QStringLiteral("introSlides"), QSize(900, 400));
    QScrollBar *bar = child<QScrollArea>(view, "scrollArea")->verticalScrollBar();
    // The scroll is not done while opening. It happens once scrolledToAnchor reports it.
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(scrolledToAnchor());
    QWidget *welcome = view->anchorView(QStringLiteral("introSlides"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome, section("Welcome slides"));
    EXPECT_GT(bar->value(), 0);
    // After the scroll, the welcome section's top sits exactly at the viewport's top edge.
    EXPECT_EQ(welcome->mapTo(child<QScrollArea>(view, "scrollArea")->viewport(), QPoint(0, 0)).y(), 0);

    // Switching tabs scrolls nothing.
    const int before = bar->value();
    view->setTab(SettingsTab::products);
    view->setTab(SettingsTab::display);
    QCoreApplication::processEvents();
    // Leaving the tab and coming back must not fire the anchor scroll again: the spy still counts
    // the first scroll only, and the bar has not moved further down.
    EXPECT_EQ(scrolled->count(), 1);
    EXPECT_LE(bar->value(), before);
}

TEST_F(SettingsAssetsTest, MountColoursWithTheirDefaultsAndKeyline)
{
    // Starting with no mount colours hides the default-mount chooser.
    edit([](AppSettings &s) { s.mountColours.clear(); });
    open(SettingsTab::products);
    QWidget *mounts = section("Mount colours");
    auto *defaultMount = child<QComboBox>(mounts, QStringLiteral("defaultMount"));
    EXPECT_FALSE(defaultMount->isVisible());
    QPushButton *add = nullptr;
    // The add button has no object name, so it is found by its text.
    for (QPushButton *button : mounts->findChildren<QPushButton *>()) {
        if (button->text() == "Add mount colour")
            add = button;
    }
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(realClick(add));
    EXPECT_TRUE(defaultMount->isVisible());
    // Item 0 of the chooser is the "First in list" choice, and each colour follows it. One colour
    // therefore gives two items.
    EXPECT_EQ(defaultMount->currentText(), "First in list");
    ASSERT_EQ(defaultMount->count(), 2);
    EXPECT_EQ(defaultMount->itemText(1), "New mount");
    const MountColour added = store->settings().mountColours.at(0);
    EXPECT_EQ(added.fillHex, "#FFFFFF");
    EXPECT_EQ(added.keylineHex, std::nullopt);

    auto *rows = mounts->findChild<RowList *>();
    auto *keyline = child<QCheckBox>(rows->rows()[0], QStringLiteral("keyline"));
    EXPECT_FALSE(keyline->isChecked());
    // Turning the keyline on stores #FFFFFF. The saved globals file is read after waitForSaves, so
    // the key's presence is checked on disk rather than in memory.
    ASSERT_TRUE(realClick(keyline));
    EXPECT_EQ(store->settings().mountColours[0].keylineHex, QStringLiteral("#FFFFFF"));
    store->waitForSaves();
    EXPECT_TRUE(StoreFixture::readBytes(fixture.paths.globalsFile()).contains("keylineHex"));
    ASSERT_TRUE(realClick(keyline));
    EXPECT_EQ(store->settings().mountColours[0].keylineHex, std::nullopt);
    store->waitForSaves();
    // With the keyline off, the key is left out of the saved file instead of being written empty.
    EXPECT_FALSE(StoreFixture::readBytes(fixture.paths.globalsFile()).contains("keylineHex"));

    auto *style = child<QComboBox>(mounts, QStringLiteral("defaultMountStyle"));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to reach the store.
    style->setCurrentIndex(1);
    emit style->activated(1);
    EXPECT_TRUE(store->settings().defaultDoubleMount);
    defaultMount->setCurrentIndex(1);
    emit defaultMount->activated(1);
    EXPECT_EQ(store->settings().defaultMountColourID, added.id);

    // Removing the default colour leaves its id.
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[0], QStringLiteral("trash"))));
    EXPECT_TRUE(store->settings().mountColours.empty());
    EXPECT_EQ(store->settings().defaultMountColourID, added.id);
    EXPECT_FALSE(defaultMount->isVisible());
}

TEST_F(SettingsAssetsTest, FramesImportShowEditTheWidthAndDelete)
{
    // Centimetres make the width field convert, so the shown and stored values differ.
    edit([](AppSettings &s) { s.units = LengthUnit::centimetres; });
    open(SettingsTab::products);
    QWidget *frames = section("Frames");
    auto *count = child<QLabel>(frames, QStringLiteral("frameCount"));
    EXPECT_EQ(count->text(), "0 frames");
    auto *defaultFrame = child<QComboBox>(frames, QStringLiteral("defaultFrame"));
    EXPECT_FALSE(defaultFrame->isVisible());

    auto *import = child<QPushButton>(frames, QStringLiteral("importSwatches"));
    // Swatches are imported by folder, so the panel asks for folders and allows several.
    ASSERT_TRUE(realClick(import)); // cancelled
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_TRUE(dialogs.openRequests[0].chooseFolders);
    EXPECT_TRUE(dialogs.openRequests[0].multipleSelection);
    EXPECT_EQ(count->text(), "0 frames");

    const QString folder = fixture.tmp.filePath(QStringLiteral("swatches"));
    QDir().mkpath(folder);
    QImage swatch(60, 60, QImage::Format_RGB32);
    swatch.fill(QColor(120, 80, 40));
    // The name oak_1.5in gives a frame called "oak" that is 1.5 inches wide. The text file beside
    // it is not counted as a frame.
    ASSERT_TRUE(swatch.save(folder + QStringLiteral("/oak_1.5in.jpg")));
    fixture.makeFile(folder, QStringLiteral("notes.txt"));
    dialogs.openAnswers = { { folder } };
    ASSERT_TRUE(realClick(import));
    QTRY_COMPARE(store->frames().size(), 1u);
    EXPECT_EQ(count->text(), "1 frame");
    EXPECT_TRUE(defaultFrame->isVisible());
    ASSERT_EQ(store->frames().size(), 1u);
    EXPECT_EQ(store->frames()[0].name, "oak");

    auto *rows = frames->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 1u);
    QTRY_VERIFY(!rows->rows()[0]->findChild<QLabel *>(QStringLiteral("swatch"))->pixmap().isNull());
    auto *width = child<NumberField>(rows->rows()[0], QStringLiteral("width"));
    // 1.5 inches shows as 3.81 cm, formatted with the current locale's shortest form.
    EXPECT_EQ(width->text(), QLocale().toString(3.81, 'f', QLocale::FloatingPointShortest));
    // Typing 4 cm stores an override of 4 / 2.54 inches.
    commit(width, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(store->frames()[0].widthInchesOverride.value_or(0), 4 / 2.54);
    // Leaving the field without typing stores nothing.
    width->setFocus();
    width->clearFocus();
    EXPECT_DOUBLE_EQ(store->frames()[0].widthInchesOverride.value_or(0), 4 / 2.54);
    // Text that does not parse leaves the stored override alone, and the field shows the last good
    // value again.
    commit(width, QStringLiteral("wide"));
    EXPECT_DOUBLE_EQ(store->frames()[0].widthInchesOverride.value_or(0), 4 / 2.54);
    EXPECT_EQ(width->text(), "4");

    // The same folder again adds nothing (once its import has landed).
    QSignalSpy landed(store.get(), &ContentStore::framesChanged);
    dialogs.openAnswers = { { folder } };
    ASSERT_TRUE(realClick(import));
    QTRY_COMPARE(landed.count(), 1);
    EXPECT_EQ(count->text(), "1 frame");

    // swatchPath is relative to the frames folder.
    const QString swatchFile = QDir(fixture.paths.framesFolder()).filePath(store->frames()[0].swatchPath);
    EXPECT_TRUE(QFile::exists(swatchFile));
    ASSERT_TRUE(realClick(child<QToolButton>(rows->rows()[0], QStringLiteral("trash"))));
    EXPECT_EQ(count->text(), "0 frames");
    // Deleting the row removes the swatch file asynchronously, so the check waits up to 5 s for it
    // to disappear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(swatchFile); }, 5000));
    EXPECT_FALSE(defaultFrame->isVisible());
}

// Builds three frames, two welcome slides and one song with a long name, then keeps a grab of each
// tab at full content height.
TEST_F(SettingsAssetsTest, Grabs)
{
    const QString folder = fixture.tmp.filePath(QStringLiteral("swatches"));
    QDir().mkpath(folder);
    const QColor colours[] = { QColor(120, 80, 40), QColor(30, 30, 30), QColor(200, 170, 90) };
    const char *names[] = { "Oak_1.5in.jpg", "Black_20mm.jpg", "Gold_1in.jpg" };
    for (int i = 0; i < 3; ++i) {
        QImage swatch(80, 80, QImage::Format_RGB32);
        swatch.fill(colours[i]);
        swatch.save(folder + QLatin1Char('/') + QLatin1String(names[i]));
    }
    // importFrameSwatches reports completion through done, and landed is given that callback, so
    // the frames exist before the view opens.
    StoreFixture::landed([&](auto done) { store->importFrameSwatches({ QUrl::fromLocalFile(folder) }, done); });
    store->addWelcomeSlide(WelcomeSlide::Kind::customerName);
    store->addWelcomeSlide(WelcomeSlide::Kind::notice);
    edit([](AppSettings &s) {
        MusicTrack song;
        song.filename = QStringLiteral("First Dance (acoustic version).mp3");
        song.duration = 214;
        s.musicTracks = { song };
    });
    for (SettingsTab tab : { SettingsTab::products, SettingsTab::display }) {
        open(tab);
        // The swatches follow once they are read.
        for (QLabel *swatch : view->findChildren<QLabel *>(QStringLiteral("swatch")))
            QTRY_VERIFY(!swatch->pixmap().isNull());
        // Height is the scroll content's size hint plus 80, so the whole tab fits in the grab.
        view->resize(900, child<QScrollArea>(view, "scrollArea")->widget()->sizeHint().height() + 80);
        QCoreApplication::processEvents();
        // The grab is named after the first seven characters of the tab's title, lower-cased.
        keepGrab(view->grab(), QStringLiteral("settings-assets-") + settingstab::settingsTabTitle(tab).left(7).toLower());
    }
}

} // namespace

// The 56 x 36 thumbnail is decoded at about that size: an 8,000 x 8,000
// photo (256 MB at full size) costs a few megabytes.
TEST_F(SettingsAssetsTest, AWelcomeSlideThumbnailIsDecodedAtTheSizeShown)
{
    // The slide's imageFilename is resolved in the branding folder, so the huge JPEG is written
    // there.
    const QString folder = store->environment().paths.brandingFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // Written row by row, so making it costs no memory either.
        const QSize size(8000, 8000);
        JpegFileWriter writer(QDir(folder).filePath(QStringLiteral("huge.jpg")));
        ASSERT_TRUE(writer.open(size, 50, QColorSpace()));
        // One row of pixels is reused for all 8000 rows.
        std::vector<QRgb> row(size_t(size.width()), qRgb(40, 120, 160));
        for (int y = 0; y < size.height(); ++y)
            ASSERT_TRUE(writer.writeRow(reinterpret_cast<const uchar *>(row.data())));
        ASSERT_TRUE(writer.finish()) << writer.error().toStdString();
    }
    edit([](AppSettings &s) {
        s.showWelcomeSlides = true;
        WelcomeSlide slide;
        slide.kind = WelcomeSlide::Kind::image;
        slide.imageFilename = QStringLiteral("huge.jpg");
        s.welcomeSlides = { slide };
    });
    // The peak resident size is taken before the view opens, so only the thumbnail's decode counts
    // against the 100 MB bound.
    const long peakBefore = peakResidentKilobytes();
    open(SettingsTab::display);
    auto *rows = section("Welcome slides")->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 1u);
    // The picture label appears only once the thumbnail has been decoded, so the memory check
    // waits for it.
    QTRY_VERIFY(rows->rows()[0]->findChild<QLabel *>(QStringLiteral("picture")) != nullptr);
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 100 * 1024);
}
