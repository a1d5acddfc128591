/*
 * Runs a table of picture readers over files whose content disagrees with their extension. Other
 * formats saved as photo.jpg must be refused by every reader, while JPEG, PNG and HEIF under
 * swapped names must be read by every reader. Each Reader wraps one entry point as a yes/no call
 * on a path plus a scratch folder. SVG drawings whose image element names a FIFO or a local file
 * check that no reader follows the reference.
 */
#include "HeicFixtures.h"
#include "JpegFixtures.h"

#include "store/ImageCache.h"
#include "store/ImageDecode.h"
#include "store/ImageImport.h"
#include "store/OutsidePicture.h"
#include "store/StudioPicture.h"
#include "support/TestFifo.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace fixtures;

// Every reader of outside pictures takes JPEG, PNG and HEIF, told by their
// first bytes whatever the file is called, and nothing else: no image plugin
// of Qt's ever decides what an outside file is.

namespace {

// One reader under test: its name for the trace, and a call that returns true when a picture came
// out.
struct Reader
{
    const char *name;
    // Whether a picture came out of the file.
    std::function<bool(const QString &path, const QString &work)> reads;
};

// The work folder is used only by the entries that write files (the imports and writeResizedJPEG);
// the others ignore it.
const Reader readers[] = {
    { "decodeImageScaled", [](const QString &p, const QString &) { return imagedecode::decodeImageScaled(p, 640).ok(); } },
    { "import (display copy and thumbnail from its rows)",
        [](const QString &p, const QString &w) { return imageimport::importImage(QUrl::fromLocalFile(p), 640, w).has_value(); } },
    { "import below the thumbnail's size",
        [](const QString &p, const QString &w) { return imageimport::importImage(QUrl::fromLocalFile(p), 200, w).has_value(); } },
    { "writeResizedJPEG",
        [](const QString &p, const QString &w) {
            return imageimport::writeResizedJPEG(
                QUrl::fromLocalFile(p), QUrl::fromLocalFile(w + QStringLiteral("/out.jpg")), 300, 0.8)
                .has_value();
        } },
    { "readOutsidePicture at full size",
        [](const QString &p, const QString &) { return outsidepicture::readOutsidePicture(p).ok(); } },
    { "readOutsidePictureWithin",
        [](const QString &p, const QString &) { return outsidepicture::readOutsidePictureWithin(p, QSize(100, 20)).ok(); } },
    { "readStudioPicture",
        [](const QString &p, const QString &) { return studiopicture::readStudioPicture(p, QSize(54, 36)).ok(); } },
    { "ImageCache", [](const QString &p, const QString &) { return !ImageCache().image(p, 480).isNull(); } },
};

// Encodes through Qt's writer for the named format into memory. A format Qt cannot write fails the
// expectation instead of aborting the test.
QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return buffer.data();
}

} // namespace

TEST(PictureFormat, EveryOtherFormatNamedJpgIsRefusedByEveryReader)
{
    QTemporaryDir dir;
    // A private picture that a drawing would put on the client's screen.
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    // A real PNG on disk, so the SVG case that names it has something a reader could load.
    ASSERT_TRUE(markedImage({ 40, 30 }).save(secret, "PNG"));
    const QImage picture = markedImage({ 40, 30 });
    // The FIFO is named .png, so its name alone does not set it apart from a picture.
    const QString fifoPath = dir.filePath(QStringLiteral("pipe.png"));

    const struct
    {
        const char *what;
        QByteArray bytes;
    } files[] = {
        { "plain SVG", svgDrawing() },
        { "SVG whose <image> names a FIFO", svgDrawing(fifoPath) },
        { "SVG whose <image> names a local picture", svgDrawing(secret) },
        { "BMP", encoded(picture, "bmp") },
        { "TIFF", encoded(picture, "tiff") },
        { "WebP", encoded(picture, "webp") },
        { "ICO", encoded(picture, "ico") },
    };
    // Every file is written in turn to the same photo.jpg, so only the bytes differ from case to
    // case.
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    for (const auto &file : files) {
        ASSERT_TRUE(writeFile(path, file.bytes));
        for (const Reader &reader : readers) {
            SCOPED_TRACE(std::string(file.what) + " through " + reader.name);
            // A fresh FIFO for each reader: one that blocks in it is let go by
            // the watchdog and fails here instead of hanging.
            TestFifo fifo(fifoPath, std::chrono::seconds(5));
            ASSERT_TRUE(fifo.made());
            QTemporaryDir work;
            EXPECT_FALSE(reader.reads(path, work.path()));
            // The watchdog fires only if the FIFO was opened and blocked, which means the SVG's
            // reference was followed.
            EXPECT_FALSE(fifo.watchdogFired()) << "the reader opened the FIFO that the drawing names";
            // Removed so the next TestFifo can create it fresh.
            QFile::remove(fifoPath);
        }
    }
}

TEST(PictureFormat, JpegPngAndHeifReadThroughEveryReaderWhateverTheirName)
{
    QTemporaryDir dir;
    const QImage picture = quadrantPicture(128, 96);
    const QString jpeg = dir.filePath(QStringLiteral("jpeg.png"));
    const QString png = dir.filePath(QStringLiteral("png.jpg"));
    const QString heif = dir.filePath(QStringLiteral("heif.jpg"));
    // JPEG bytes named .png, and below PNG and HEIF named .jpg, so reading them must rely on
    // content alone.
    ASSERT_TRUE(writeFile(jpeg, jpegBytes(picture)));
    ASSERT_TRUE(picture.save(png, "PNG"));
    // Needs libheif with an HEVC encoder; without one the test stops here.
    ASSERT_TRUE(writeHeic(picture, heif)) << "libheif has no HEVC encoder";
    for (const QString &path : { jpeg, png, heif }) {
        for (const Reader &reader : readers) {
            SCOPED_TRACE(path.toStdString() + " through " + reader.name);
            QTemporaryDir work;
            EXPECT_TRUE(reader.reads(path, work.path()));
        }
    }
}
