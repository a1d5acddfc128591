#include "buy/RoomGeometry.h"

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace roomgeometry;

TEST(RoomGeometry, ParsesWholeCLocaleNumbersOnly)
{
    struct Case
    {
        QString text;
        std::optional<double> inches;
    };
    const Case cases[] = {
        { "36", 36 },
        { "36.5", 36.5 },
        { "3.6e1", 36 },
        { "1", 1 },
        { "0", 0 },
        { "-2", -2 },
        { "36 in", std::nullopt },
        { " 36", std::nullopt },
        { "36 ", std::nullopt },
        { "36,5", std::nullopt },
        { "1,000", std::nullopt },
        { "1,000.5", std::nullopt },
        { "1000", 1000 },
        { "", std::nullopt },
        { "inches", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseInches(c.text), c.inches);
    }
}

TEST(RoomGeometry, MeasuresTheLineInPhotoPixels)
{
    // A 4000-pixel-wide photo drawn 1000 points wide: a 180-point line is 720 pixels.
    const QSizeF photo(4000, 3000);
    EXPECT_DOUBLE_EQ(imagePixelLength({ 100, 100 }, { 280, 100 }, photo, { 1000, 750 }), 720);
    // The narrower side decides the fit: a taller canvas draws the photo no larger.
    EXPECT_DOUBLE_EQ(imagePixelLength({ 0, 0 }, { 108, 144 }, photo, { 1000, 2000 }), 720);
    // A larger canvas draws the photo larger, so the same line measures fewer pixels.
    EXPECT_DOUBLE_EQ(imagePixelLength({ 100, 100 }, { 280, 100 }, photo, { 2000, 1500 }), 360);
    // No photo or no canvas: nothing measured.
    EXPECT_EQ(imagePixelLength({ 0, 0 }, { 180, 0 }, {}, { 1000, 750 }), 0);
    EXPECT_EQ(imagePixelLength({ 0, 0 }, { 180, 0 }, photo, {}), 0);
}

TEST(RoomGeometry, SavesTheScaleOnlyForAPositiveLengthAndLine)
{
    RoomScene scene;
    scene.name = "Lounge";
    scene.filename = "lounge.jpg";
    const std::optional<RoomScene> saved = calibrated(scene, 720, "36");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelsPerInch, 20.0);
    EXPECT_EQ(saved->id, scene.id);
    EXPECT_EQ(saved->name, scene.name);
    EXPECT_EQ(saved->filename, scene.filename);
    // The starting length of 1 stores the line's own length.
    EXPECT_EQ(calibrated(scene, 720, "1")->pixelsPerInch, 720.0);

    EXPECT_FALSE(calibrated(scene, 720, "0"));
    EXPECT_FALSE(calibrated(scene, 720, "-3"));
    EXPECT_FALSE(calibrated(scene, 720, "36 in"));
    // A line over an unreadable photo measures 0: no scale of 0 is saved.
    EXPECT_FALSE(calibrated(scene, 0, "36"));
}

TEST(RoomGeometry, CountsOnlyAPositiveScaleAsCalibrated)
{
    RoomScene scene;
    EXPECT_FALSE(isCalibrated(scene));
    scene.pixelsPerInch = 0;
    EXPECT_FALSE(isCalibrated(scene));
    scene.pixelsPerInch = -1;
    EXPECT_FALSE(isCalibrated(scene));
    scene.pixelsPerInch = 20;
    EXPECT_TRUE(isCalibrated(scene));
}

TEST(RoomGeometry, UsesOnlyTheLastComponentOfAPhotoName)
{
    EXPECT_EQ(roomPhotoPath("/data/rooms", "lounge.jpg"), "/data/rooms/lounge.jpg");
    EXPECT_EQ(roomPhotoPath("/data/rooms", "../../etc/passwd"), "/data/rooms/passwd");
    EXPECT_EQ(roomPhotoPath("/data/rooms", "/tmp/x.jpg"), "/data/rooms/x.jpg");
    EXPECT_EQ(roomPhotoPath("/data/rooms", ".."), "");
    EXPECT_EQ(roomPhotoPath("/data/rooms", "."), "");
    EXPECT_EQ(roomPhotoPath("/data/rooms", "a/"), "");
    EXPECT_EQ(roomPhotoPath("/data/rooms", ""), "");
}

TEST(RoomGeometry, MeasuresAPhotoWithItsOrientationApplied)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.png");
    ASSERT_TRUE(QImage(400, 300, QImage::Format_RGB32).save(plain));
    EXPECT_EQ(readPhoto(plain).size(), QSize(400, 300));
    EXPECT_TRUE(readPhoto(dir.filePath("missing.jpg")).isNull());

    const QString turned = dir.filePath("turned.jpg");
    QImageWriter writer(turned, "jpeg");
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "this JPEG writer stores no orientation";
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(writer.write(image));
    EXPECT_EQ(readPhoto(turned).size(), QSize(300, 400));
}

TEST(RoomGeometry, ScalesTheRoomCanvasToThePhotoFit)
{
    // 4000 × 3000 photo at 40 px/in in a 1000 × 600 pane: drawn 800 × 600, 8 points per inch.
    const QSizeF photo(4000, 3000);
    EXPECT_EQ(fittedRect(photo, QRectF(0, 0, 1000, 600)), QRectF(100, 0, 800, 600));
    const double p = roomPointsPerInch(40, photo, { 1000, 600 });
    EXPECT_DOUBLE_EQ(p, 8);
    EXPECT_EQ(QSizeF(20, 16) * p, QSizeF(160, 128));
}

TEST(RoomGeometry, PlacesTheProductOnTheCustomerRoomView)
{
    // Dragged 100 points right in an 800-point-wide preview: an eighth of the view right of centre.
    EXPECT_EQ(offsetFraction({ 100, 0 }, { 800, 600 }), QSizeF(0.125, 0));
    EXPECT_EQ(offsetFraction({ 100, 30 }, { 1, 600 }), QSizeF(0, 0));
    EXPECT_EQ(offsetFraction({ 100, 30 }, { 800, 0 }), QSizeF(0, 0));

    // 40 × 30 inches on a photo at 20 px/in shown at a fit of 0.5: 400 × 300 points.
    const QSizeF view(1000, 800);
    const QSizeF photo(2000, 1600);
    const QRectF frame = customerProductFrame(view, photo, 20, { 40, 30 }, { 0.125, 0 });
    EXPECT_EQ(frame.size(), QSizeF(400, 300));
    EXPECT_EQ(frame.center(), QPointF(625, 400));
    // A product smaller than a point is still a point each way.
    EXPECT_EQ(customerProductFrame(view, photo, 20, { 0.01, 0.02 }, { 0, 0 }).size(), QSizeF(1, 1));
}
