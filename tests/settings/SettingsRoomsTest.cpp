/*
 * Exercises the Rooms tab and the welcome slides with real files. Photos are imported through the
 * fake open panel and their thumbnails are checked once loaded; a room is calibrated through its
 * sheet; a room is deleted together with its photo. The store's settings are read after each step,
 * and because thumbnails arrive later those checks wait with QTRY. A plain test covers the count
 * and scale texts the rows use.
 */
#include "SettingsFixture.h"

#include "app/GrabSupport.h"
#include "buy/RoomCalibrationSheet.h"
#include "settings/RowList.h"
#include "settings/SettingsText.h"
#include "store/HeicFixtures.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using SettingsRoomsTest = SettingsFixture;

// A phone's HEIC photo works as a room photo and as a welcome slide: each row
// shows its picture, and the slide panel offers HEIC files.
TEST_F(SettingsRoomsTest, HeicRoomPhotosAndWelcomeSlidesShowTheirPictures)
{
    // Writes a 240 by 160 HEIC picture that both imports below read.
    const QString heic = fixture.tmp.filePath(QStringLiteral("lounge.heic"));
    ASSERT_TRUE(writeHeic(quadrantPicture(240, 160), heic));

    open(SettingsTab::rooms);
    QWidget *rooms = section("Room images");
    ASSERT_NE(rooms, nullptr);
    dialogs.openAnswers.push_back({ heic });
    ASSERT_TRUE(realClick(child<QPushButton>(rooms, QStringLiteral("importRooms"))));
    QTRY_COMPARE(store->settings().roomScenes.size(), 1u);
    auto *roomRows = rooms->findChild<RowList *>();
    ASSERT_EQ(roomRows->rows().size(), 1u);
    QTRY_VERIFY(!child<QLabel>(roomRows->rows()[0], QStringLiteral("thumbnail"))->pixmap().isNull());

    edit([](AppSettings &s) { s.showWelcomeSlides = true; });
    open(SettingsTab::display);
    QWidget *welcome = section("Welcome slides");
    ASSERT_NE(welcome, nullptr);
    dialogs.openAnswers.push_back({ heic });
    ASSERT_TRUE(realClick(child<QPushButton>(welcome, QStringLiteral("addImageSlides"))));
    // The slide panel's name filters, joined with spaces, must include *.heic so that such files
    // are offered.
    ASSERT_TRUE(dialogs.openRequests.back().nameFilters.join(QLatin1Char(' ')).contains(QStringLiteral("*.heic")));
    QTRY_COMPARE(store->settings().welcomeSlides.size(), 1u);
    auto *slideRows = welcome->findChild<RowList *>();
    ASSERT_EQ(slideRows->rows().size(), 1u);
    QTRY_VERIFY(slideRows->rows()[0]->findChild<QLabel *>(QStringLiteral("picture")) != nullptr);
}

TEST_F(SettingsRoomsTest, ImportCalibrateAndRemoveRooms)
{
    open(SettingsTab::rooms);
    QWidget *rooms = section("Room images");
    ASSERT_NE(rooms, nullptr);
    // The count label and the empty-list caption are checked before and after the import; the
    // caption is found by the start of its text, and the last match is kept.
    auto *count = child<QLabel>(rooms, QStringLiteral("roomCount"));
    EXPECT_EQ(count->text(), QStringLiteral("0 rooms"));
    QLabel *caption = nullptr;
    for (QLabel *label : rooms->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Import room photos to visualise products at scale")))
            caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());

    // A cancelled panel changes nothing.
    ASSERT_TRUE(realClick(child<QPushButton>(rooms, QStringLiteral("importRooms"))));
    // With no answer queued, the fake panel gives back nothing, so only the request is recorded:
    // multiple selection, files only.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].message, QStringLiteral("Choose room photos for in-situ product visualisation"));
    EXPECT_TRUE(dialogs.openRequests[0].multipleSelection);
    EXPECT_FALSE(dialogs.openRequests[0].chooseFolders);
    EXPECT_TRUE(store->settings().roomScenes.empty());

    QStringList files;
    // Scenes keep the order in which files were chosen, not a sorted one, so a.jpg stays last. A
    // scene's name is the file's stem with dashes and underscores turned into spaces:
    // living-room_wall.jpg becomes living room wall.
    for (const char *name : { "living-room_wall.jpg", "b.png", "a.jpg" }) {
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        files << fixture.tmp.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(photo.save(files.back()));
    }
    QFile::remove(fixture.tmp.filePath(QStringLiteral("missing.jpg")));
    dialogs.openAnswers.push_back(files);
    ASSERT_TRUE(realClick(child<QPushButton>(rooms, QStringLiteral("importRooms"))));
    const std::vector<RoomScene> &scenes = store->settings().roomScenes;
    QTRY_COMPARE(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].name, QStringLiteral("living room wall"));
    EXPECT_EQ(scenes[0].filename, QStringLiteral("living-room_wall.jpg"));
    EXPECT_EQ(scenes[1].name, QStringLiteral("b"));
    EXPECT_EQ(scenes[2].name, QStringLiteral("a"));
    EXPECT_EQ(count->text(), QStringLiteral("3 rooms"));
    EXPECT_FALSE(caption->isVisible());
    auto *rows = rooms->findChild<RowList *>();
    ASSERT_EQ(rows->rows().size(), 3u);
    EXPECT_EQ(child<QLabel>(rows->rows()[0], QStringLiteral("name"))->text(), QStringLiteral("living room wall"));
    EXPECT_EQ(child<QLabel>(rows->rows()[0], QStringLiteral("scale"))->text(), QStringLiteral("Not calibrated"));
    QTRY_VERIFY(!child<QLabel>(rows->rows()[0], QStringLiteral("thumbnail"))->pixmap().isNull());

    // Calibrate…: Cancel changes nothing, Save stores the scale.
    ASSERT_TRUE(realClick(child<QPushButton>(rows->rows()[0], QStringLiteral("calibrate"))));
    // The sheet is looked up on the view's window by object name. After Cancel it must be gone,
    // and the scene stays uncalibrated.
    auto *sheet = view->window()->findChild<RoomCalibrationSheet *>(QStringLiteral("roomCalibration"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Room Calibration"));
    ASSERT_TRUE(realClick(child<QPushButton>(sheet, "cancelButton")));
    QTRY_VERIFY(view->window()->findChild<RoomCalibrationSheet *>(QStringLiteral("roomCalibration")) == nullptr);
    EXPECT_FALSE(store->settings().roomScenes[0].pixelsPerInch.has_value());

    ASSERT_TRUE(realClick(child<QPushButton>(rows->rows()[0], QStringLiteral("calibrate"))));
    sheet = view->window()->findChild<RoomCalibrationSheet *>(QStringLiteral("roomCalibration"));
    ASSERT_NE(sheet, nullptr);
    RoomScene calibrated = store->settings().roomScenes[0];
    calibrated.pixelsPerInch = 41.666;
    // Emitting saved with 41.666 px/in, as the sheet's Save would, stores the value as given. The
    // row shows it to one decimal, Scale: 41.7 px/in, and the sheet then closes.
    emit sheet->saved(calibrated);
    EXPECT_EQ(store->settings().roomScenes[0].pixelsPerInch, 41.666);
    EXPECT_EQ(child<QLabel>(rows->rows()[0], QStringLiteral("scale"))->text(), QStringLiteral("Scale: 41.7 px/in"));
    QTRY_VERIFY(view->window()->findChild<RoomCalibrationSheet *>(QStringLiteral("roomCalibration")) == nullptr);

    // Deleting the second room also removes its photo from the rooms folder, and the room after it
    // moves up to index 1.
    const QString photo = fixture.paths.roomsFolder() + QStringLiteral("/b.png");
    EXPECT_TRUE(QFile::exists(photo));
    ASSERT_TRUE(realClick(rows->rows()[1]->findChild<QToolButton *>(QStringLiteral("trash"))));
    ASSERT_EQ(store->settings().roomScenes.size(), 2u);
    EXPECT_EQ(store->settings().roomScenes[1].name, QStringLiteral("a"));
    EXPECT_FALSE(QFile::exists(photo));
    EXPECT_EQ(count->text(), QStringLiteral("2 rooms"));

    // Sized to the full content height plus 80 so the grab holds every row.
    view->resize(900, child<QScrollArea>(view, "scrollArea")->widget()->sizeHint().height() + 80);
    QCoreApplication::processEvents();
    keepGrab(view->grab(), QStringLiteral("settings-rooms"));
}

// One room is singular, and a scale keeps one decimal even when whole, so 12 reads 12.0.
TEST(SettingsRoomTexts, CountAndScale)
{
    EXPECT_EQ(settingstext::roomCountText(0), QStringLiteral("0 rooms"));
    EXPECT_EQ(settingstext::roomCountText(1), QStringLiteral("1 room"));
    EXPECT_EQ(settingstext::roomScaleText(std::nullopt), QStringLiteral("Not calibrated"));
    EXPECT_EQ(settingstext::roomScaleText(12.0), QStringLiteral("Scale: 12.0 px/in"));
}

} // namespace
