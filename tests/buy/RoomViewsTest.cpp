/*
 * Exercises the room widgets of the buy screen by sending them synthetic mouse and key events and
 * reading back their state, signals and rendered pixels. The mouse and drag helpers deliver events
 * straight to a widget, so a test can check the result on the next line without running an event
 * loop; QTRY macros wait only where work happens off the main thread. Rooms writes a uniform grey
 * photo into a temporary folder and names it in a RoomScene, and each test then gives that scene a
 * scale or a broken filename to reach its case.
 */
#include "app/GrabSupport.h"
#include "buy/FlatProductDrawing.h"
#include "buy/PresentationRoomView.h"
#include "buy/RoomButton.h"
#include "buy/RoomCalibrationCanvas.h"
#include "buy/RoomCalibrationSheet.h"
#include "buy/RoomView.h"
#include "store/ImageDecode.h"
#include "support/Child.h"
#include "support/RealClick.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Builds one QMouseEvent at a widget-local point, with the matching screen position from
// mapToGlobal, and delivers it synchronously with sendEvent, so the widget has handled it by the
// time this returns.
void mouse(QWidget *widget, QEvent::Type type, QPointF at)
{
    // During a press or a move the left button is reported as held; a release reports no buttons
    // held, as Qt does when the only pressed button is let go.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A drag is a press, a move to the midpoint, a move to the end and a release at the end, so a
// widget sees two moves; from (500, 300) to (600, 310) the midpoint is (550, 305).
void drag(QWidget *widget, QPointF from, QPointF to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, (from + to) / 2);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// A plain photo of 4000 × 3000 pixels in a rooms folder.
struct Rooms
{
    // The canvas and view tests scale against this 4000 × 3000 size; the scene is left without
    // pixelsPerInch, which each test sets or leaves out.
    Rooms()
    {
        QImage photo(4000, 3000, QImage::Format_Grayscale8);
        photo.fill(180);
        photo.save(dir.filePath("lounge.png"));
        scene.name = "Lounge";
        scene.filename = "lounge.png";
    }
    // Declared before scene and deleted with its contents when the Rooms goes out of scope, so
    // every test starts from an empty folder.
    QTemporaryDir dir;
    RoomScene scene;
};

} // namespace

TEST(RoomCalibrationCanvas, MeasuresTheDraggedLineInPhotoPixels)
{
    QImage photo(4000, 3000, QImage::Format_Grayscale8);
    photo.fill(100);
    // At 1000 × 750 the canvas shows the 4000 × 3000 photo at 4 photo pixels per widget point, the
    // factor the lengths below are checked against.
    RoomCalibrationCanvas canvas(photo);
    canvas.resize(1000, 750);

    // This drag moves by (2, 1), about 2.2 points.
    drag(&canvas, { 400, 300 }, { 402, 301 });
    EXPECT_FALSE(canvas.hasLine()) << "a drag under 4 points draws no line";

    // 180 points across at 4 photo pixels per point gives 720.
    drag(&canvas, { 100, 100 }, { 280, 100 });
    ASSERT_TRUE(canvas.hasLine());
    EXPECT_DOUBLE_EQ(canvas.pixelLength(), 720);

    // A later drag elsewhere moves only the second end.
    drag(&canvas, { 600, 600 }, { 100, 244 });
    // The start stays at (100, 100) and the end takes the new release point, so the line is 144
    // points long: 144 × 4 = 576. The points are kept in widget coordinates.
    EXPECT_EQ(canvas.lineStart(), QPointF(100, 100));
    EXPECT_EQ(canvas.lineEnd(), QPointF(100, 244));
    EXPECT_DOUBLE_EQ(canvas.pixelLength(), 576);

    // A larger canvas draws the photo larger; the line keeps its points.
    canvas.resize(2000, 1500);
    // Doubling the canvas halves the factor to 2 photo pixels per point, so the same 144-point
    // line now measures 288.
    EXPECT_DOUBLE_EQ(canvas.pixelLength(), 288);
}

TEST(RoomCalibrationSheet, SavesTheScaleOnlyForALineAndAReadableLength)
{
    Rooms rooms;
    RoomCalibrationSheet sheet(rooms.scene, rooms.dir.path());
    sheet.resize(1000, 700);
    sheet.show();
    QSignalSpy saved(&sheet, &RoomCalibrationSheet::saved);
    EXPECT_EQ(child<QLineEdit>(&sheet, "lengthField")->text(), "1");
    EXPECT_FALSE(child<QPushButton>(&sheet, "saveButton")->isEnabled());
    EXPECT_TRUE(child<QLabel>(&sheet, "lineLabel")->isHidden());

    drag(child<RoomCalibrationCanvas>(&sheet, "canvas"), { 100, 100 }, { 400, 100 });
    ASSERT_TRUE(child<RoomCalibrationCanvas>(&sheet, "canvas")->hasLine());
    // The canvas inside the sheet is narrower than the 4000-pixel photo, so each point covers more
    // than one photo pixel and a 300-point line measures more than 300.
    const double pixels = child<RoomCalibrationCanvas>(&sheet, "canvas")->pixelLength();
    EXPECT_GT(pixels, 300);
    EXPECT_EQ(child<QLabel>(&sheet, "lineLabel")->text(), QString::asprintf("Line: %.0f image pixels", pixels));
    EXPECT_TRUE(child<QPushButton>(&sheet, "saveButton")->isEnabled());

    // Each refused text (with a unit, a leading space, a comma decimal, zero, a negative number or
    // nothing) must disable Save even though a line is drawn.
    for (const char *refused : { "36 in", " 36", "36,5", "0", "-4", "" }) {
        SCOPED_TRACE(refused);
        child<QLineEdit>(&sheet, "lengthField")->setText(refused);
        EXPECT_FALSE(child<QPushButton>(&sheet, "saveButton")->isEnabled());
        // Calling save() directly shows the guard sits in save() itself, not only in the button's
        // enabled state.
        sheet.save();
        EXPECT_EQ(saved.count(), 0);
    }

    child<QLineEdit>(&sheet, "lengthField")->setText("36");
    ASSERT_TRUE(child<QPushButton>(&sheet, "saveButton")->isEnabled());
    ASSERT_TRUE(realClick(child<QPushButton>(&sheet, "saveButton")));
    ASSERT_EQ(saved.count(), 1);
    const auto scene = saved.at(0).at(0).value<RoomScene>();
    // The scale is the line's photo pixels over the typed inches; id, name and filename come
    // through unchanged from the scene the sheet was given.
    EXPECT_DOUBLE_EQ(*scene.pixelsPerInch, pixels / 36);
    EXPECT_EQ(scene.id, rooms.scene.id);
    EXPECT_EQ(scene.name, "Lounge");
    EXPECT_EQ(scene.filename, "lounge.png");
}

TEST(RoomCalibrationSheet, CancelAndEscapeLeaveClosingToTheCaller)
{
    Rooms rooms;
    RoomCalibrationSheet sheet(rooms.scene, rooms.dir.path());
    sheet.show();
    QSignalSpy cancelled(&sheet, &RoomCalibrationSheet::cancelled);
    ASSERT_TRUE(realClick(child<QPushButton>(&sheet, "cancelButton")));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&sheet, &escape);
    EXPECT_EQ(cancelled.count(), 2);
    // Neither Cancel nor Escape hides the sheet; both only emit cancelled.
    EXPECT_TRUE(sheet.isVisible());
}

TEST(RoomCalibrationSheet, AnUnreadablePhotoGivesNoScale)
{
    RoomScene scene;
    scene.name = "Gone";
    scene.filename = "missing.jpg";
    QTemporaryDir dir;
    // missing.jpg was never written into the folder, so the sheet has no photo.
    RoomCalibrationSheet sheet(scene, dir.path());
    sheet.resize(1000, 700);
    sheet.show();
    drag(child<RoomCalibrationCanvas>(&sheet, "canvas"), { 100, 100 }, { 400, 100 });
    ASSERT_TRUE(child<RoomCalibrationCanvas>(&sheet, "canvas")->hasLine());
    // The canvas still keeps the dragged line but has no photo to measure it against, so its
    // length is 0.
    EXPECT_EQ(child<RoomCalibrationCanvas>(&sheet, "canvas")->pixelLength(), 0);
    EXPECT_EQ(child<QLabel>(&sheet, "lineLabel")->text(), "Line: 0 image pixels");
    EXPECT_FALSE(child<QPushButton>(&sheet, "saveButton")->isEnabled()) << "a scale of 0 is never saved";
}

TEST(RoomView, DrawsTheRoomAtTrueScaleAndReportsDrags)
{
    Rooms rooms;
    rooms.scene.pixelsPerInch = 40;
    RoomView view(rooms.dir.path());
    view.resize(1000, 600);
    QSignalSpy changes(&view, &RoomView::dragChanged);
    QSignalSpy ends(&view, &RoomView::dragEnded);

    view.setRoom(rooms.scene);
    ASSERT_TRUE(view.showsRoom());
    // 8 matches the photo fitted into the 1000 × 600 view: the smaller of 1000 / 4000 and 600 /
    // 3000 is 0.2, and 40 photo pixels per inch × 0.2 = 8 points per inch.
    EXPECT_DOUBLE_EQ(view.pointsPerInch(), 8);
    EXPECT_FALSE(view.header()->isHidden());

    drag(&view, { 500, 300 }, { 600, 310 });
    // Three reports for one drag, each an offset from the press: (50, 5) at the midpoint and (100,
    // 10) at the end.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(0).at(0).toPointF(), QPointF(50, 5)) << "measured from the press";
    EXPECT_EQ(changes.last().at(0).toPointF(), QPointF(100, 10));
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(view.roomOffset(), QSizeF(0, 0)) << "the owner places the product";

    // The product is drawn where the owner puts it.
    view.setRoomOffset({ 200, 0 });
    EXPECT_EQ(view.roomOffset(), QSizeF(200, 0));
    QImage red(50, 50, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    const auto product = [&red](double ppi) { return ProductDrawing(FlatProductDrawing { 5, 5, red, Placement {}, ppi }); };
    view.setProduct(product, false);
    // The grab made with false serves as the bare wall that the shadow is compared against.
    const QImage plain = view.grab().toImage();
    view.setProduct(product, true);
    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(700, 300), QColor(220, 30, 30)) << "five inches at 8 points each, 200 points right";
    // 200 points left of the red sample is outside the 40-point square.
    EXPECT_NE(drawn.pixelColor(500, 300), QColor(220, 30, 30));
    // Hung like the preview's product: its shadow falls on the wall below it.
    const QColor wall = plain.pixelColor(700, 325);
    const QColor shaded = drawn.pixelColor(700, 325);
    EXPECT_LT(shaded.lightness(), wall.lightness() - 20) << "the shadow under the product";
    EXPECT_EQ(drawn.pixelColor(700, 360), plain.pixelColor(700, 360)) << "and nowhere far from it";

    QSignalSpy exited(&view, &RoomView::roomExited);
    // The exit button only emits roomExited; the room is cleared separately through
    // setRoom(std::nullopt).
    ASSERT_TRUE(realClick(child<QToolButton>(&view, "exitButton")));
    EXPECT_EQ(exited.count(), 1);
    view.setRoom(std::nullopt);
    EXPECT_TRUE(view.header()->isHidden());
}

TEST(PresentationRoomView, EachPieceCastsItsOwnShadow)
{
    QTemporaryDir dir;
    QImage photo(1000, 600, QImage::Format_RGB32);
    photo.fill(QColor(180, 180, 180));
    photo.save(dir.filePath("wall.png"));
    // Two panels with a clear gap between them, as a Wall Art or a cluster draws.
    QImage product(400, 100, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill leaves the 100-pixel gap between the panels see-through; the panels
    // cover x 0–150 and 250–400.
    product.fill(Qt::transparent);
    {
        QPainter p(&product);
        p.fillRect(QRect(0, 0, 150, 100), QColor(40, 60, 200));
        p.fillRect(QRect(250, 0, 150, 100), QColor(40, 60, 200));
    }
    // The view is the photo's size, and the asserted rect matches a 40 × 10 inch product at 10
    // photo pixels per inch, centred: (1000 − 400) / 2 = 300 and (600 − 100) / 2 = 250.
    PresentationRoomView view(dir.filePath("wall.png"), 10, product, QSizeF(40, 10), QSizeF(0, 0));
    view.resize(1000, 600);
    ASSERT_EQ(view.productRect(), QRectF(300, 250, 400, 100));
    const QImage drawn = view.grab().toImage();
    keepGrab(view.grab(), QStringLiteral("customer-room-pieces"));
    // Row 356 is 6 points below the rect's bottom at 350; x 375 lies under the first panel
    // (300–450) and x 625 under the second (550–700).
    EXPECT_LT(drawn.pixelColor(375, 356).lightness(), 165) << "under the first panel";
    EXPECT_LT(drawn.pixelColor(625, 356).lightness(), 165) << "under the second panel";
    // x 500 at mid-height is inside the gap (450–550), where the wall's lightness of 180 should
    // show almost unchanged.
    EXPECT_NEAR(drawn.pixelColor(500, 300).lightness(), 180, 3) << "the wall shows through the gap";
}

TEST(RoomView, ShowsThePlainCanvasWithoutAUsableRoom)
{
    Rooms rooms;
    RoomView view(rooms.dir.path());
    view.resize(1000, 600);
    // An unset scale and a scale of 0 are both unusable.
    for (std::optional<double> scale : { std::optional<double>(), std::optional<double>(0.0) }) {
        rooms.scene.pixelsPerInch = scale;
        view.setRoom(rooms.scene);
        EXPECT_FALSE(view.showsRoom());
        EXPECT_FALSE(view.header()->isHidden()) << "the header stays while a room is selected";
    }
    rooms.scene.pixelsPerInch = 40;
    // A valid scale with a photo absent from the folder also leaves the plain canvas.
    rooms.scene.filename = "missing.jpg";
    view.setRoom(rooms.scene);
    EXPECT_FALSE(view.showsRoom());
}

// The picker's thumbnails are read at the size shown off the main thread: a
// 4000 x 3000 room photo never holds the window when the picker opens.
TEST(RoomButton, ThumbnailsAreNeverDecodedOnTheMainThread)
{
    Rooms rooms;
    rooms.scene.pixelsPerInch = 40;
    QWidget window;
    auto *button = new RoomButton(rooms.dir.path(), &window);
    window.show();
    button->setRooms({ rooms.scene });
    // The decodes done on the test's own thread so far; the thumbnail must arrive without this
    // count rising.
    const imagedecode::DecodeCounts onMain = imagedecode::decodedOnThisThreadForTests();
    button->setPickerShown(true);
    ASSERT_TRUE(button->picker());
    // Row 0 is the "No room" entry, so row 1 belongs to the Lounge photo.
    QPushButton *row = button->picker()->findChildren<QPushButton *>().at(1);
    const auto showsThumbnail = [row] {
        const QList<QLabel *> labels = row->findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(), [](QLabel *label) { return !label->pixmap().isNull(); });
    };
    // Runs the event loop until the thumbnail's pixmap is set or the timeout passes.
    QTRY_VERIFY(showsThumbnail());
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMain.decodes);
}

TEST(RoomButton, OffersNoRoomAndTheCalibratedRooms)
{
    Rooms rooms;
    rooms.scene.pixelsPerInch = 40;
    RoomScene gone;
    gone.name = "Gone";
    gone.filename = "missing.jpg";
    gone.pixelsPerInch = 12;
    QWidget window;
    auto *button = new RoomButton(rooms.dir.path(), &window);
    window.show();
    button->setRooms({ rooms.scene, gone });
    // Selecting the room whose photo is missing sets which row gets the checkmark and which has no
    // thumbnail.
    button->setSelected(gone.id);
    EXPECT_EQ(button->toolTip(), "Room view — show product in a room at scale");
    QSignalSpy chosen(button, &RoomButton::roomChosen);
    QSignalSpy cleared(button, &RoomButton::roomCleared);

    QSignalSpy toggled(button, &RoomButton::pickerToggled);
    QSignalSpy dismissed(button, &RoomButton::pickerDismissed);

    ASSERT_TRUE(realClick(button));
    EXPECT_EQ(toggled.count(), 1);
    // The click emits pickerToggled but leaves the picker closed until the owner calls
    // setPickerShown(true).
    EXPECT_FALSE(button->picker()) << "the owner opens it";
    button->setPickerShown(true);
    ASSERT_TRUE(button->picker());
    const QList<QPushButton *> rows = button->picker()->findChildren<QPushButton *>();
    ASSERT_EQ(rows.size(), 3);
    // Turns a row into its visible labels in order: a label's text, or ✓ for the checkmark's
    // pixmap and ▣ for any other pixmap.
    const auto texts = [](QPushButton *row) {
        QStringList texts;
        for (QLabel *label : row->findChildren<QLabel *>()) {
            if (label->isVisibleTo(row))
                texts << (label->pixmap().isNull() ? label->text() : label->objectName() == "checkmark" ? "✓" : "▣");
        }
        return texts;
    };
    EXPECT_EQ(texts(rows[0]), QStringList({ "▣", "No room" }));
    // The thumbnails follow once they are read.
    QTRY_COMPARE(texts(rows[1]), QStringList({ "▣", "Lounge" }));
    // No ▣ because there is no photo to thumbnail, and ✓ because it is the selected room.
    QTRY_COMPARE(texts(rows[2]), QStringList({ "Gone", "✓" })); // no thumbnail without a readable photo

    ASSERT_TRUE(realClick(rows[1]));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<RoomScene>().id, rooms.scene.id);
    // The first row is "No room"; choosing it emits roomCleared.
    ASSERT_TRUE(realClick(button->picker()->findChildren<QPushButton *>().first()));
    EXPECT_EQ(cleared.count(), 1);
    button->setPickerShown(false);
    // Closing may finish later in the event loop, so the check waits for the picker to go.
    QTRY_VERIFY(!button->picker());
    EXPECT_EQ(dismissed.count(), 0) << "closed by its owner, not dismissed";

    // Closed from outside, the owner hears of it.
    button->setPickerShown(true);
    ASSERT_TRUE(button->picker());
    // A close not made through setPickerShown is reported as pickerDismissed.
    button->picker()->close();
    QTRY_COMPARE(dismissed.count(), 1);
}
