// HEIC welcome slides and room photos: decoded upright through libheif,
// refused before decoding when they declare too many pixels.
#include "store/HeifDecode.h"

#include "HeicFixtures.h"

#include "store/OutsidePicture.h"
#include "store/RegularFile.h"
#include "store/StudioPicture.h"
#include "support/TestFifo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The colour is within a few steps of the expected one (HEVC is lossy).
bool near(QColor got, QColor want)
{
    return std::abs(got.red() - want.red()) < 24 && std::abs(got.green() - want.green()) < 24
        && std::abs(got.blue() - want.blue()) < 24;
}

class HeifDecodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heic = m_dir.filePath(QStringLiteral("room.heic"));
        ASSERT_TRUE(writeHeic(quadrantPicture(128, 96), m_heic)) << "libheif has no HEVC encoder";
    }
    QTemporaryDir m_dir;
    QString m_heic;
};

} // namespace

TEST_F(HeifDecodeTest, DecodesThePictureWithItsColours)
{
    EXPECT_TRUE(heifdecode::isHeifFile(m_heic));
    const Result<QImage> decoded = heifdecode::decodeHeif(m_heic);
    ASSERT_TRUE(decoded.ok()) << decoded.error().toStdString();
    const QImage &image = *decoded;
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_TRUE(near(image.pixelColor(20, 20), Qt::red)) << image.pixelColor(20, 20).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(108, 20), Qt::green));
    EXPECT_TRUE(near(image.pixelColor(20, 76), Qt::blue));
    EXPECT_TRUE(near(image.pixelColor(108, 76), Qt::white));
}

TEST_F(HeifDecodeTest, TooManyDeclaredPixelsAreRefused)
{
    const Result<QImage> refused = heifdecode::decodeHeif(m_heic, 128 * 96 - 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("too large"))) << refused.error().toStdString();
    EXPECT_TRUE(heifdecode::decodeHeif(m_heic, 128 * 96).ok());
}

TEST_F(HeifDecodeTest, TheStudioPictureReaderTakesHeicJpegAndPng)
{
    struct Case
    {
        const char *file;
        const char *format;
    };
    for (const Case &c : { Case { "room.jpg", "JPEG" }, Case { "room.png", "PNG" }, Case { "room.heic", nullptr } }) {
        SCOPED_TRACE(c.file);
        const QString path = m_dir.filePath(QString::fromLatin1(c.file));
        if (c.format)
            ASSERT_TRUE(quadrantPicture(128, 96).save(path, c.format));
        const QImage whole = studiopicture::readStudioPicture(path).valueOr(QImage());
        ASSERT_EQ(whole.size(), QSize(128, 96));
        EXPECT_TRUE(near(whole.pixelColor(20, 76), Qt::blue));
        // A thumbnail covering 32 × 32 keeps the aspect ratio.
        EXPECT_EQ(studiopicture::readStudioPicture(path, QSize(32, 32)).valueOr(QImage()).size(), QSize(42, 32));
    }
}

TEST_F(HeifDecodeTest, DamagedAndForeignFilesGiveNoPicture)
{
    QFile file(m_heic);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    file.resize(whole.size() / 2);
    file.close();
    const Result<QImage> cut = studiopicture::readStudioPicture(m_heic, QSize());
    ASSERT_FALSE(cut.ok());
    EXPECT_FALSE(cut.error().isEmpty());

    const QString text = m_dir.filePath(QStringLiteral("notes.heic"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    notes.close();
    EXPECT_FALSE(heifdecode::isHeifFile(text));
    EXPECT_FALSE(studiopicture::readStudioPicture(text).ok());
}

// A FIFO (or device) named like a photo is never opened for reading in a way
// that waits for a writer: sniffing the HEIF brand and every reader refuse it.
TEST_F(HeifDecodeTest, AFifoIsRefusedWithoutBlocking)
{
    const QString path = m_dir.filePath(QStringLiteral("pipe.heic"));
    TestFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(heifdecode::isHeifFile(path));
    const Result<QImage> decoded = heifdecode::decodeHeif(path);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), regularfile::notRegularFileText());
    EXPECT_FALSE(studiopicture::readStudioPicture(path, QSize(32, 32)).ok());
    EXPECT_FALSE(fifo.watchdogFired());
}

// Outside pictures in HEIF come through the one bounded reader, scaled to the
// size asked for.
TEST_F(HeifDecodeTest, TheOutsidePictureReaderScalesHeif)
{
    const Result<QImage> read = outsidepicture::readOutsidePicture(m_heic, 64);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const QImage &image = *read;
    EXPECT_EQ(image.size(), QSize(64, 48));
    EXPECT_TRUE(near(image.pixelColor(10, 38), Qt::blue));
}
