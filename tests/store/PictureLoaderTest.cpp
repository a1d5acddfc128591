/*
 * Tests PictureLoader's request(path, size, fit, context, callback). The first answer arrives
 * later, decoded off the main thread, and the loader keeps a copy. A repeat request is answered at
 * once from that copy, and a replaced file brings a second answer. Missing or non-picture files
 * answer with a null image, and a context destroyed before the answer means the callback never
 * runs.
 */
#include "store/PictureLoader.h"

#include "store/ImageDecode.h"
#include "store/JpegFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What a request was answered with, in order.
struct Answers
{
    std::vector<QImage> pictures;
    // The callback captures this, so the Answers must outlive every request made with it.
    std::function<void(const QImage &)> recorder()
    {
        return [this](const QImage &picture) { pictures.push_back(picture); };
    }
};

// The centre pixel tells the red fill from the blue one.
QColor centre(const QImage &picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// A camera-size picture is read at the size asked for, on a worker; the copy
// kept answers the next request at once, and a file replaced under the same
// name is read anew.
TEST(PictureLoaderTest, ReadsAtTheSizeAskedOffThisThreadAndNoticesAReplacedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("swatch.jpg"));
    ASSERT_TRUE(fixtures::writeUniformJpeg(path, QSize(6000, 4000), QColor(200, 40, 40)));
    PictureLoader loader;
    QObject context;
    // Main-thread decode count before any request; equal counts afterwards show the decodes ran on
    // a worker.
    const imagedecode::DecodeCounts onMain = imagedecode::decodedOnThisThreadForTests();

    Answers first;
    loader.request(path, QSize(76, 76), PictureLoader::Fit::cover, &context, first.recorder());
    EXPECT_TRUE(first.pictures.empty()) << "answered on the caller's thread";
    // QTRY_COMPARE runs the event loop until the answer arrives or the wait times out.
    QTRY_COMPARE(first.pictures.size(), 1u);
    const QImage read = first.pictures[0];
    // For a cover fit the shorter side reaches the box; a 6000x4000 source fitted exactly would
    // give 114x76.
    EXPECT_GE(std::min(read.width(), read.height()), 76) << "covers the box";
    // At most twice the box, so the decode was scaled down, not kept near full size.
    EXPECT_LE(std::max(read.width(), read.height()), 152);
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMain.decodes);

    Answers again;
    loader.request(path, QSize(76, 76), PictureLoader::Fit::cover, &context, again.recorder());
    ASSERT_EQ(again.pictures.size(), 1u) << "the copy kept answers at once";
    // Waits for the loader's check of the file to end, then confirms it added no second answer.
    QTRY_COMPARE(loader.pendingCount(), 0);
    EXPECT_EQ(again.pictures.size(), 1u) << "an unchanged file is not read again";

    ASSERT_TRUE(QFile::remove(path));
    // The replacement has a different size and colour, so the two answers can be told apart.
    ASSERT_TRUE(fixtures::writeUniformJpeg(path, QSize(3000, 2000), QColor(40, 40, 200)));
    Answers replaced;
    loader.request(path, QSize(76, 76), PictureLoader::Fit::cover, &context, replaced.recorder());
    // Two answers: the kept red copy first, then the new blue read.
    QTRY_COMPARE(replaced.pictures.size(), 2u);
    EXPECT_GT(centre(replaced.pictures[0]).red(), 150);
    EXPECT_GT(centre(replaced.pictures[1]).blue(), 150);
    EXPECT_EQ(imagedecode::decodedOnThisThreadForTests().decodes, onMain.decodes);
}

// No file, a file that is no picture and a context gone before the answer.
TEST(PictureLoaderTest, UnreadableFilesGiveANullPictureAndAGoneContextNone)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    PictureLoader loader;
    QObject context;
    // An empty path, a missing file and a text file named .jpg each get exactly one null answer.
    for (const QString &path : { QString(), dir.filePath(QStringLiteral("missing.jpg")), text }) {
        SCOPED_TRACE(path.toStdString());
        Answers answers;
        loader.request(path, QSize(56, 36), PictureLoader::Fit::within, &context, answers.recorder());
        QTRY_COMPARE(answers.pictures.size(), 1u);
        EXPECT_TRUE(answers.pictures[0].isNull());
    }

    const QString picture = dir.filePath(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(fixtures::writeUniformJpeg(picture, QSize(600, 400), QColor(200, 40, 40)));
    Answers answers;
    auto gone = std::make_unique<QObject>();
    loader.request(picture, QSize(56, 36), PictureLoader::Fit::within, gone.get(), answers.recorder());
    // The context dies before the worker finishes; once nothing is pending, the recorder must not
    // have been called.
    gone.reset();
    QTRY_COMPARE(loader.pendingCount(), 0);
    EXPECT_TRUE(answers.pictures.empty());
}

} // namespace
