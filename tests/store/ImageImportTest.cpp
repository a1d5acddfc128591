/*
 * Tests the import path: collecting image files from dropped URLs, importing a file into a display
 * copy and thumbnail in a cache folder, writing a resized JPEG, reading the EXIF orientation, and
 * decoding scaled images. Fixtures paint a marked picture whose red quadrant shows where the
 * stored top-left ended up, so redCorner can check orientation on any output. Each test works in a
 * fresh temporary folder. Failures are checked both through the returned value and through the
 * single captured log line.
 */
#include "store/ImageImport.h"

#include "JpegFixtures.h"

#include "model/JsonKit.h"
#include "store/ImageDecode.h"
#include "support/LogCapture.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Reduces URLs to bare file names so the order can be compared without the temporary folder's
// path.
QStringList names(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &u : urls)
        out.append(QFileInfo(u.toLocalFile()).fileName());
    return out;
}

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(CollectImageURLs, SortsByFileNameAcrossFoldersWithNumbersAndCaseIncludingHidden)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/drop");
    const QByteArray jpeg = jpegBytes(markedImage({ 8, 8 }));
    for (const char *name : { "IMG_10.JPG", "img_2.jpeg", "sub/a.jpg", "sub/deeper/IMG_1.jpg", ".hidden/z.jpg", ".b.jpg",
             "notes.txt", "photo.png", "sub/c.JPEG.txt" })
        ASSERT_TRUE(writeFile(root + QLatin1Char('/') + QLatin1String(name), jpeg));
    // A second folder given first, holding a name that sorts between the others.
    ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/other/IMG_9.jpg"), jpeg));
    ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/loose.png"), jpeg));
    ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/Loose 3.JpG"), jpeg));

    const QList<QUrl> found = imageimport::collectImageURLs({
        fileUrl(dir.path() + QStringLiteral("/other/")),
        fileUrl(root),
        fileUrl(dir.path() + QStringLiteral("/missing")),
        fileUrl(dir.path() + QStringLiteral("/loose.png")),
        fileUrl(dir.path() + QStringLiteral("/Loose 3.JpG")),
        fileUrl(root + QStringLiteral("/img_2.jpeg")), // also inside the folder: taken once
        QUrl(QStringLiteral("https://example.com/x.jpg")),
    });
    // Only .jpg and .jpeg names in any case are kept, whatever the bytes: the .png files hold JPEG
    // data yet are dropped. Hidden files and hidden folders are walked. The duplicate, the missing
    // path and the https URL vanish. Files sort by name alone across folders, without regard to
    // case and with numbers compared as numbers, so IMG_9 precedes IMG_10.
    const QStringList expected { QStringLiteral(".b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("IMG_1.jpg"),
        QStringLiteral("img_2.jpeg"), QStringLiteral("IMG_9.jpg"), QStringLiteral("IMG_10.JPG"), QStringLiteral("Loose 3.JpG"),
        QStringLiteral("z.jpg") };
    EXPECT_EQ(names(found), expected);
    for (const QUrl &u : found)
        EXPECT_TRUE(QFileInfo(u.toLocalFile()).isAbsolute()) << u.toString().toStdString();
    // The folder given with a trailing slash still gives clean paths.
    EXPECT_TRUE(found.contains(fileUrl(dir.path() + QStringLiteral("/other/IMG_9.jpg"))));
}

TEST(CollectImageURLs, NothingUsableGivesEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.path() + QStringLiteral("/a.txt"), "x"));
    // A folder with nothing usable plus a missing file gives an empty list, not a failure.
    EXPECT_TRUE(
        imageimport::collectImageURLs({ fileUrl(dir.path()), fileUrl(dir.path() + QStringLiteral("/nope.jpg")) }).isEmpty());
}

TEST(ImportImage, DisplayCopyAndThumbnailSizes)
{
    struct Case
    {
        QSize original;
        int orientation;
        int maxDimension;
        QSize display;
        QSize thumb;
    };
    // The display copy fits the upright picture within maxDimension without enlarging, and the
    // thumbnail fits within 480. For 3000 x 2000 at 2560, 2000*2560/3000 = 1706.7, which gives
    // 1707. Orientation 8 turns 2000 x 3000 upright to 3000 x 2000, hence 1920 x 1280. In the last
    // case the thumbnail stays 480 x 320 while the display copy is only 400 wide.
    const Case cases[] = {
        { { 3000, 2000 }, 0, 2560, { 2560, 1707 }, { 480, 320 } }, { { 3000, 2000 }, 0, 1920, { 1920, 1280 }, { 480, 320 } },
        { { 1200, 800 }, 0, 2560, { 1200, 800 }, { 480, 320 } }, // never upscaled
        { { 300, 200 }, 0, 2560, { 300, 200 }, { 300, 200 } }, // nor is the thumbnail
        { { 3000, 2000 }, 6, 2560, { 1707, 2560 }, { 320, 480 } }, // portrait stored landscape
        { { 2000, 3000 }, 8, 1920, { 1920, 1280 }, { 480, 320 } },
        { { 3000, 2000 }, 0, 400, { 400, 267 }, { 480, 320 } }, // a display size below the thumbnail's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.original.width() << "x" << c.original.height() << " o" << c.orientation << " max "
                                        << c.maxDimension);
        QTemporaryDir dir;
        const QString original = dir.path() + QStringLiteral("/Photo 1.JPG");
        ASSERT_TRUE(writeJpeg(original, c.original, c.orientation));
        const QByteArray before = readFile(original);
        // The cache folder does not exist yet, so the import has to create it.
        const QString cache = dir.path() + QStringLiteral("/data/cache"); // made on demand

        const std::optional<ImageItem> item = imageimport::importImage(fileUrl(original), c.maxDimension, cache);
        ASSERT_TRUE(item.has_value());
        // The copies are named from the item's UUID text, so the expected paths are rebuilt from
        // it.
        const QString text = jsonkit::uuidText(item->id);
        EXPECT_EQ(item->filename, QStringLiteral("Photo 1.JPG"));
        EXPECT_EQ(item->originalPath, original);
        EXPECT_EQ(item->displayPath, cache + QLatin1Char('/') + text + QStringLiteral("_display.jpg"));
        EXPECT_EQ(item->thumbnailPath, cache + QLatin1Char('/') + text + QStringLiteral("_thumb.jpg"));
        // A fresh item starts as decision yes, not a favourite, with no tags.
        EXPECT_EQ(item->decision, Decision::yes);
        EXPECT_FALSE(item->isFavorite);
        EXPECT_TRUE(item->tagIDs.empty());
        EXPECT_EQ(QSize(int(item->pixelWidth), int(item->pixelHeight)), c.display);

        const QImage display(item->displayPath);
        const QImage thumb(item->thumbnailPath);
        EXPECT_EQ(display.size(), c.display);
        EXPECT_EQ(thumb.size(), c.thumb);
        // Comparing the original byte for byte confirms the import only reads it.
        EXPECT_EQ(readFile(original), before);
    }
}

TEST(ImportImage, OrientationIsAppliedToThePixels)
{
    // Where the stored top-left quadrant ends up for each EXIF orientation.
    const struct
    {
        int orientation;
        const char *corner;
        bool swapped;
    } cases[] = { { 1, "TL", false }, { 2, "TR", false }, { 3, "BR", false }, { 4, "BL", false }, { 5, "TL", true },
        { 6, "TR", true }, { 7, "BR", true }, { 8, "BL", true } };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString original = dir.path() + QStringLiteral("/o%1.jpg").arg(c.orientation);
        ASSERT_TRUE(writeJpeg(original, { 1600, 800 }, c.orientation));
        const std::optional<ImageItem> item = imageimport::importImage(fileUrl(original), 1000, dir.path());
        ASSERT_TRUE(item.has_value());
        // 1600 x 800 fitted to 1000 gives 1000 x 500, or 500 x 1000 when orientations 5 to 8 swap
        // the axes. The thumbnail then fits 480: 480 x 240 or 240 x 480.
        const QSize expected = c.swapped ? QSize(500, 1000) : QSize(1000, 500);
        const QImage display(item->displayPath);
        const QImage thumb(item->thumbnailPath);
        EXPECT_EQ(display.size(), expected);
        EXPECT_EQ(thumb.size(), expected.scaled(480, 480, Qt::KeepAspectRatio));
        EXPECT_EQ(redCorner(display), QLatin1String(c.corner));
        // The thumbnail is checked too, because its pixels must be turned as well and not carry a
        // tag.
        EXPECT_EQ(redCorner(thumb), QLatin1String(c.corner));
    }
}

TEST(ImportImage, WritesNoMetadataOfTheOriginal)
{
    QTemporaryDir dir;
    QImage image = markedImage({ 900, 600 });
    // A text entry gives a searchable marker, so any metadata carried into the copies shows up in
    // their bytes.
    image.setText(QStringLiteral("Description"), QStringLiteral("client-secret-note"));
    const QString original = dir.path() + QStringLiteral("/tagged.jpg");
    // Orientation 6 gives the original an EXIF block to leak.
    ASSERT_TRUE(writeFile(original, jpegBytes(image, 6)));
    ASSERT_TRUE(readFile(original).contains("client-secret-note"));

    const std::optional<ImageItem> item = imageimport::importImage(fileUrl(original), 2560, dir.path());
    ASSERT_TRUE(item.has_value());
    for (const QString &path : { item->displayPath, item->thumbnailPath }) {
        const QByteArray bytes = readFile(path);
        EXPECT_FALSE(bytes.contains("Exif")) << path.toStdString();
        EXPECT_FALSE(bytes.contains("client-secret-note")) << path.toStdString();
        QImageReader reader(path);
        // No transformation means the copy carries no orientation, so a viewer will not turn the
        // already upright pixels again.
        EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone);
    }
}

TEST(ImportImage, DamagedOrUnreadableOriginalGivesNoItemAndALogLine)
{
    QTemporaryDir dir;
    const QByteArray good = jpegBytes(markedImage({ 1200, 800 }));
    // Scaled down after the DCT scaling: its rows were being written out.
    const QByteArray large = jpegBytes(markedImage({ 3000, 2000 }));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "truncated.jpg", good.left(good.size() / 2) },
        { "truncated-large.jpg", large.left(large.size() / 2) },
        { "garbage.jpg", QByteArray("\xFF\xD8\xFF\xE0 this is not a photo", 24) },
        { "empty.jpg", QByteArray() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = dir.path() + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(writeFile(original, c.bytes));
        // Each case gets its own cache folder, so leftovers from one case cannot hide or fake
        // another's.
        const QString cache = dir.path() + QStringLiteral("/cache-") + QLatin1String(c.name);
        LogCapture log;
        EXPECT_FALSE(imageimport::importImage(fileUrl(original), 2560, cache).has_value());
        // Even when decoding fails partway through writing rows, the import must remove any
        // partial display copy or thumbnail.
        EXPECT_TRUE(QDir(cache).isEmpty()) << "no display copy or thumbnail is left behind";
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().front().startsWith(QStringLiteral("Kestova: Image import (display copy of \"")))
            << log.lines().front().toStdString();
        // The one log line must name the failing step and the original's path.
        EXPECT_TRUE(log.lines().front().contains(original));
    }
}

TEST(WriteResizedJPEG, ReturnsTheWrittenSizeOrNothing)
{
    QTemporaryDir dir;
    const QString original = dir.path() + QStringLiteral("/o.jpg");
    ASSERT_TRUE(writeJpeg(original, { 1000, 400 }, 6));
    const QString out = dir.path() + QStringLiteral("/out.jpg");
    ASSERT_TRUE(writeFile(out, "old"));

    // Orientation 6 turns 1000 x 400 into 400 x 1000, and fitting within 500 gives 200 x 500; the
    // returned size is that of the upright file actually written.
    EXPECT_EQ(imageimport::writeResizedJPEG(fileUrl(original), fileUrl(out), 500, 0.9), QSize(200, 500));
    EXPECT_EQ(QImage(out).size(), QSize(200, 500)); // the old file is replaced
    // A missing source and a destination folder that does not exist both give nullopt instead of a
    // size.
    EXPECT_EQ(imageimport::writeResizedJPEG(fileUrl(dir.path() + QStringLiteral("/missing.jpg")), fileUrl(out), 500, 0.9),
        std::nullopt);
    EXPECT_EQ(
        imageimport::writeResizedJPEG(fileUrl(original), fileUrl(dir.path() + QStringLiteral("/no/such/dir/x.jpg")), 500, 0.9),
        std::nullopt);
}

TEST(DecodeImageScaled, ReadsOtherFormatsAndKeepsTheColourProfile)
{
    QTemporaryDir dir;
    // A PNG behind a .jpg name still decodes, scaled.
    const QString png = dir.path() + QStringLiteral("/really-a-png.jpg");
    ASSERT_TRUE(markedImage({ 800, 400 }).save(png, "PNG"));
    // The format is read from the content, not the extension: 800 x 400 bounded by 200 gives 200 x
    // 100.
    const QImage fromPng = imagedecode::decodeImageScaled(png, 200).valueOr(QImage());
    EXPECT_EQ(fromPng.size(), QSize(200, 100));
    EXPECT_EQ(redCorner(fromPng), QStringLiteral("TL"));

    // A wide-gamut original keeps its profile in the copy.
    QImage wide = markedImage({ 400, 200 });
    wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const QString original = dir.path() + QStringLiteral("/adobe.jpg");
    ASSERT_TRUE(writeFile(original, jpegBytes(wide)));
    ASSERT_TRUE(QImage(original).colorSpace().isValid());
    const QString copy = dir.path() + QStringLiteral("/copy.jpg");
    ASSERT_TRUE(imageimport::writeResizedJPEG(fileUrl(original), fileUrl(copy), 100, 0.9).has_value());
    // The copy must carry the same colour profile as the original, not just the same pixels.
    EXPECT_EQ(QImage(copy).colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
}

TEST(ExifOrientation, ReadsBothByteOrdersAndIgnoresWhatItCannotUse)
{
    // Builds an Exif payload: the Exif header, a TIFF header in the chosen byte order with 42 and
    // the IFD0 offset 8, then two 12-byte entries (tag, type, a 32-bit count of 1, value). A
    // preceding entry forces the reader to walk the directory to find the orientation tag 0x0112.
    const auto payload = [](bool little, quint16 type, quint16 value) {
        QByteArray p("Exif\0\0", 6);
        const auto u16 = [&](quint16 v) { p.append(char(little ? v & 0xFF : v >> 8)).append(char(little ? v >> 8 : v & 0xFF)); };
        p.append(little ? "II" : "MM", 2);
        u16(42);
        // These two calls write the 32-bit offset 8 in the chosen byte order, low half first for
        // little-endian.
        u16(little ? 8 : 0);
        u16(little ? 0 : 8); // IFD0 at 8
        u16(2); // two entries, the orientation second
        u16(0x010F);
        u16(2);
        u16(0);
        u16(4);
        u16(0);
        u16(0);
        u16(0x0112);
        u16(type);
        u16(little ? 1 : 0);
        u16(little ? 0 : 1);
        u16(value);
        u16(0);
        return p;
    };
    // Whatever the reader cannot use falls back to 1, meaning upright: a value above 8, a type
    // other than SHORT (3), non-Exif data, or a cut. The first entry runs from byte 16 to 28, so
    // 24 bytes end inside it, before the orientation entry.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int expected;
    } cases[] = {
        { "big-endian 6", payload(false, 3, 6), 6 },
        { "little-endian 8", payload(true, 3, 8), 8 },
        { "value out of range", payload(true, 3, 9), 1 },
        { "not a SHORT", payload(false, 4, 6), 1 },
        { "cut short", payload(true, 3, 6).left(24), 1 },
        { "XMP, not Exif", QByteArray("http://ns.adobe.com/xap/1.0/\0", 29), 1 },
        { "empty", QByteArray(), 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imagedecode::exifOrientation(c.bytes), c.expected);
    }
}

TEST(DecodeImageScaled, ProgressiveAndGreyscaleJpegs)
{
    QTemporaryDir dir;
    const QImage marked = markedImage({ 1600, 1000 });
    const struct
    {
        const char *name;
        QImage image;
        bool progressive;
    } cases[] = {
        { "progressive", marked, true },
        { "greyscale", marked.convertToFormat(QImage::Format_Grayscale8), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".jpg");
        QImageWriter writer(path, "jpeg");
        writer.setProgressiveScanWrite(c.progressive);
        ASSERT_TRUE(writer.write(c.image));
        // 1600 x 1000 bounded by 400 gives 400 x 250, through both the progressive and the
        // single-component decode.
        const Result<QImage> read = imagedecode::decodeImageScaled(path, 400);
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        const QImage &decoded = *read;
        EXPECT_EQ(decoded.size(), QSize(400, 250));
        // Top-left quadrant lighter or red, the rest darker or blue, either way not uniform.
        EXPECT_NE(decoded.pixel(50, 30), decoded.pixel(350, 200));
    }
}

// The import writes its copies from the decoder's rows as they come where it
// can (upright JPEGs scaled after the DCT scaling) and from the whole image
// otherwise: either way the files are those of the decoded image written
// whole, its thumbnail the area-averaged display copy, the profile kept.
TEST(ImportImage, CopiesWrittenFromRowsMatchTheDecodedImage)
{
    QTemporaryDir dir;
    QImage wide = markedImage({ 1300, 900 });
    wide.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
    const struct
    {
        const char *name;
        QByteArray bytes;
        int maxDimension;
    } cases[] = {
        { "streamed", jpegBytes(markedImage({ 3000, 2000 })), 2560 },
        { "profile", jpegBytes(wide), 1000 },
        { "cmyk", cmykJpegBytes({ 1300, 900 }), 1000 },
        { "greyscale", jpegBytes(markedImage({ 1300, 900 }).convertToFormat(QImage::Format_Grayscale8)), 1000 },
        { "turned", jpegBytes(markedImage({ 3000, 2000 }), 6), 2560 },
        { "no scale left", jpegBytes(markedImage({ 1600, 800 })), 1000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = dir.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".jpg");
        ASSERT_TRUE(writeFile(original, c.bytes));
        const std::optional<ImageItem> item = imageimport::importImage(fileUrl(original), c.maxDimension, dir.path());
        ASSERT_TRUE(item.has_value());

        // The reference is built independently: decode whole at the same bound, area-average into
        // a thumbnail sized by fitWithin, then write both at the import's qualities. Byte equality
        // then shows that the row-streamed path wrote the very same files.
        const QImage display = imagedecode::decodeImageScaled(original, c.maxDimension).valueOr(QImage());
        ASSERT_FALSE(display.isNull());
        QImage thumb(imagedecode::fitWithin(display.size(), thumbnailMaxDimension), QImage::Format_RGB32);
        ResampleScratch scratch;
        imageresample::downscaleArea(display, thumb, scratch);
        // The thumbnail is given the display copy's colour space so the reference thumbnail
        // carries the same profile as the imported one.
        thumb.setColorSpace(display.colorSpace());
        const QString expectedDisplay = dir.path() + QStringLiteral("/expected_display.jpg");
        const QString expectedThumb = dir.path() + QStringLiteral("/expected_thumb.jpg");
        ASSERT_TRUE(imageimport::writeJPEG(display, expectedDisplay, displayJpegQuality).ok());
        ASSERT_TRUE(imageimport::writeJPEG(thumb, expectedThumb, thumbnailJpegQuality).ok());
        EXPECT_EQ(QSize(int(item->pixelWidth), int(item->pixelHeight)), display.size());
        // The bytes are compared with == inside EXPECT_TRUE, so a mismatch does not print both
        // JPEG files.
        EXPECT_TRUE(readFile(item->displayPath) == readFile(expectedDisplay));
        EXPECT_TRUE(readFile(item->thumbnailPath) == readFile(expectedThumb));
        EXPECT_EQ(QImage(item->displayPath).colorSpace(), QImage(original).colorSpace());
    }
}
