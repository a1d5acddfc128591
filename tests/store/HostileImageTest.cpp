#include "JpegFixtures.h"

#include "store/ImageDecode.h"
#include "store/ImageImport.h"
#include "store/OutsidePicture.h"
#include "support/LogCapture.h"
#include "support/PeakMemory.h"
#include "support/PictureBomb.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

QByteArray progressiveJpeg(QSize size)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(markedImage(size)));
    return buffer.data();
}

// Offset of the first marker `code` (the byte after 0xFF), or -1.
qsizetype markerAt(const QByteArray &jpeg, uchar code, qsizetype from = 2)
{
    for (qsizetype i = from; i + 1 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code)
            return i;
    }
    return -1;
}

// The same file with the frame header declaring width x height.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = markerAt(jpeg, 0xC2);
    EXPECT_GE(sof, 0);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

TEST(HostileJpeg, AHugeHeaderIsRefusedBeforeDecodingAndTheDecoderHasAMemoryLimit)
{
    QTemporaryDir dir;
    const QByteArray small = progressiveJpeg({ 64, 48 });
    struct Case
    {
        const char *what;
        int width;
        int height;
        const char *error;
    };
    // The first is beyond the pixel budget and refused from its header; the
    // second is within it, but its progressive coefficients would need far
    // more than the decoder may use, which libjpeg refuses (it has no backing
    // store to spill to) before reading any pixel data.
    const Case cases[] = { { "32768 x 32768", 32768, 32768, "Image too large" },
        { "15000 x 15000", 15000, 15000, "Backing store not supported" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("huge.jpg"));
        ASSERT_TRUE(writeFile(path, withDeclaredSize(small, c.width, c.height)));
        const Result<QImage> decoded = imagedecode::decodeImageScaled(path, 2560);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error(), QString::fromLatin1(c.error));
    }
}

TEST(HostileJpeg, AProgressiveFileWithThousandsOfScansIsStopped)
{
    QTemporaryDir dir;
    QByteArray jpeg = progressiveJpeg({ 64, 48 });
    // Repeat the last scan (its header and data up to EOI) two hundred times.
    qsizetype lastScan = -1;
    for (qsizetype at = markerAt(jpeg, 0xDA); at >= 0; at = markerAt(jpeg, 0xDA, at + 2))
        lastScan = at;
    ASSERT_GT(lastScan, 0);
    const qsizetype eoi = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const QByteArray scan = jpeg.mid(lastScan, eoi - lastScan);
    QByteArray many = jpeg.left(eoi);
    for (int i = 0; i < 200; ++i)
        many += scan;
    many += QByteArray("\xFF\xD9", 2);
    const QString path = dir.filePath(QStringLiteral("scans.jpg"));
    ASSERT_TRUE(writeFile(path, many));
    const Result<QImage> decoded = imagedecode::decodeImageScaled(path, 2560);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), QStringLiteral("Too many progressive scans"));
    // The ordinary file still decodes.
    ASSERT_TRUE(writeFile(path, jpeg));
    EXPECT_EQ(imagedecode::decodeImageScaled(path, 2560).valueOr(QImage()).size(), QSize(64, 48));
}

TEST(HostileJpeg, CmykJpegsDecodeThroughTheSameGuardedDecoder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cmyk.jpg"));
    // Qt writes no CMYK JPEG; a tiny one made by libjpeg through the fixture.
    ASSERT_TRUE(writeFile(path, cmykJpegBytes({ 40, 30 })));
    const QImage decoded = imagedecode::decodeImageScaled(path, 2560).valueOr(QImage());
    ASSERT_EQ(decoded.size(), QSize(40, 30));
    EXPECT_EQ(redCorner(decoded), QStringLiteral("TL"));
}

TEST(HostileFolder, AFifoIsNotCollectedAndNeverBlocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeJpeg(dir.filePath(QStringLiteral("a.jpg")), { 40, 30 }));
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QList<QUrl> found = imageimport::collectImageURLs({ QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(fifo) });
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(QFileInfo(found[0].toLocalFile()).fileName(), QStringLiteral("a.jpg"));
    // Handed to the decoder directly (swapped in after collecting): refused at once.
    const Result<QImage> decoded = imagedecode::decodeImageScaled(fifo, 2560);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), QStringLiteral("Not a regular file"));
}

TEST(HostileFolder, ANameThatIsNotUtf8IsLogged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeJpeg(dir.filePath(QStringLiteral("a.jpg")), { 40, 30 }));
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xE9.jpg";
    const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    LogCapture log;
    const QList<QUrl> found = imageimport::collectImageURLs({ QUrl::fromLocalFile(dir.path()) });
    EXPECT_EQ(found.size(), 1);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("not valid UTF-8")));
    EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("caf")));
}

TEST(HostileOutsidePicture, APictureBombCostsNothingAtEverySize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bomb.jpg"));
    const QByteArray bomb = pictureBombJpeg();
    ASSERT_LT(bomb.size(), 1000);
    ASSERT_TRUE(writeFile(path, bomb));
    const long peakBefore = peakResidentKilobytes();
    // Full size (room photos, intro slides, swatches), a thumbnail, a box.
    for (const int side : { 0, 88, 2560 }) {
        SCOPED_TRACE(side);
        const Result<QImage> read = outsidepicture::readOutsidePicture(path, side);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), QStringLiteral("Image too large"));
    }
    EXPECT_FALSE(outsidepicture::readOutsidePictureWithin(path, QSize(176, 22)).ok());
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 100 * 1024);
    // An honest picture reads.
    ASSERT_TRUE(writeJpeg(path, { 40, 30 }));
    EXPECT_EQ(outsidepicture::readOutsidePicture(path).valueOr(QImage()).size(), QSize(40, 30));
    EXPECT_EQ(outsidepicture::readOutsidePictureWithin(path, QSize(20, 20)).valueOr(QImage()).size(), QSize(20, 15));
}
