// Every writer of ours that writes into a folder (a Folio, a backup, the
// video, the order PDF and XML, the order folder's copies) first sweeps the
// temporary files killed writes of ours left there, and only those nothing
// has touched for an hour: another writer's file at work stays.
#include "MakeFixtures.h"

#include "make/MakeRunner.h"
#include "make/SlideshowMovieCombiner.h"
#include "make/SlideshowVideoWriter.h"
#include "order/OrderPDF.h"
#include "order/OrderXml.h"
#include "platform/AtomicFile.h"
#include "store/Backups.h"
#include "store/FolioArchive.h"
#include "support/Leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A writer at work in folder; the path it wrote, empty when it failed.
struct Writer
{
    const char *name;
    QString kind; // of its own temporary file
    std::function<QString(const QString &folder)> write;
};

class WriterLeftovers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A tenth of a second of silent video for the export's last stage.
        SlideshowVideoWriter writer;
        QImage frame(QSize(64, 36), QImage::Format_RGB32);
        frame.fill(Qt::red);
        const Result<void> opened = writer.open(m_movie, frame.size());
        ASSERT_TRUE(opened) << opened.error().toStdString();
        for (int n = 0; n < 3; ++n) {
            const Result<void> written = writer.writeFrame(frame, n);
            ASSERT_TRUE(written) << written.error().toStdString();
        }
        const Result<void> finished = writer.finish();
        ASSERT_TRUE(finished) << finished.error().toStdString();
        maketest::writeFile(m_source + QStringLiteral("/a.jpg"), "the original");
    }

    std::vector<Writer> writers() const
    {
        const auto written = [](const QString &path, bool ok) { return ok ? path : QString(); };
        return {
            { "Folio", QStringLiteral("folio"),
                [written](const QString &folder) {
                    const QString path = folder + QStringLiteral("/Ann.qfo");
                    return written(path, FolioArchive::write(path, "{}", {}).ok());
                } },
            { "backup", QStringLiteral("folio"),
                [written](const QString &folder) {
                    FolioData data;
                    data.customerName = QStringLiteral("Ann");
                    data.items.push_back(maketest::image(QStringLiteral("a.jpg")));
                    const QDateTime now = QDateTime::currentDateTime();
                    return written(folder + u'/' + backups::backupFileName(data.customerName, now),
                        backups::writeBackup(data, folder, now, 5, {}));
                } },
            { "video", QStringLiteral("movie"),
                [this, written](const QString &folder) {
                    const std::atomic<bool> abort(false);
                    const QString path = folder + QStringLiteral("/show.mp4");
                    return written(path, slideshowmoviecombiner::combine(m_movie, {}, 0.1, path, abort).ok());
                } },
            { "order PDF", QStringLiteral("save"),
                [written](const QString &folder) {
                    const QString path = folder + QStringLiteral("/order.pdf");
                    return written(path, orderpdf::writeOrderPDF(std::vector<InvoicePage> {}, path));
                } },
            { "order XML", QStringLiteral("save"),
                [written](const QString &folder) {
                    const QString path = folder + QStringLiteral("/order.xml");
                    return written(path, orderxml::writeOrderXML(QStringLiteral("<Client/>"), path));
                } },
            { "order folder copies", makerunner::temporaryKind,
                [this, written](const QString &folder) {
                    const ImageItem original = maketest::image(QStringLiteral("a.jpg"));
                    const auto result = makerunner::run({ original }, { original.id }, {}, m_source, folder, {});
                    return written(folder + QStringLiteral("/a.jpg"), result && result->copied == 1);
                } },
        };
    }

    QTemporaryDir m_root;
    const QString m_movie = m_root.filePath(QStringLiteral("silent.mov"));
    const QString m_source = m_root.filePath(QStringLiteral("source"));
};

} // namespace

TEST_F(WriterLeftovers, EveryWriterSweepsOurQuietTemporariesAndKeepsFreshOnes)
{
    const auto temporary = [](const char *kind, const char *random) {
        return AtomicFile::temporaryPrefix(QString::fromLatin1(kind)) + QString::fromLatin1(random) + QStringLiteral(".part");
    };
    std::vector<Leftover> entries;
    for (const char *kind : { "save", "copy", "folio", "movie", "order" }) {
        entries.push_back({ temporary(kind, "0123456789abcdef"), Leftover::file, 90, true });
        // Another copy of the program, or another computer, is writing it.
        entries.push_back({ temporary(kind, "fedcba9876543210"), Leftover::file, 5, false });
    }
    const QString earlierArchive = QStringLiteral(".qfo-0F8FAD5B-D9CB-469F-A165-70867728950E.tmp");
    const std::vector<Leftover> others {
        // What libzip wrote beside our temporary archive when a save was killed.
        { temporary("folio", "0123456789abcdef") + QStringLiteral(".Xy12Zw"), Leftover::file, 90, true },
        { temporary("folio", "fedcba9876543210") + QStringLiteral(".Ab34Cd"), Leftover::file, 5, false },
        // An earlier version's temporary archive, and libzip's beside it.
        { earlierArchive, Leftover::file, 90, true },
        { earlierArchive + QStringLiteral(".Qr56St"), Leftover::file, 90, true },
        // Not ours, or not a file of ours.
        { temporary("save", "0123456789abcdef") + QStringLiteral(".bak"), Leftover::file, 90, false },
        { temporary("save", "0123456789ABCDEF"), Leftover::file, 90, false },
        { QStringLiteral(".kestova-save-0123.part"), Leftover::file, 90, false },
        { QStringLiteral("Holiday.part"), Leftover::file, 90, false },
        { temporary("order", "1111111111111111"), Leftover::folder, 90, false },
        { temporary("order", "2222222222222222"), Leftover::link, 90, false },
    };
    entries.insert(entries.end(), others.begin(), others.end());

    const QString linkTarget = m_root.filePath(QStringLiteral("elsewhere.jpg"));
    maketest::writeFile(linkTarget, "not ours");
    for (const Writer &writer : writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        ASSERT_TRUE(plantLeftovers(folder.path(), entries, QDateTime::currentDateTime(), linkTarget));
        const QString written = writer.write(folder.path());
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(written));
        expectSweptAsTabled(folder.path(), entries);
    }
    EXPECT_EQ(maketest::readFile(linkTarget), QByteArray("not ours"));
}

// Writer A has made its temporary file and is still writing when writer B
// starts in the same folder (two copies of the program writing backups, two
// computers saving into a shared folder): both saves succeed.
TEST_F(WriterLeftovers, TwoWritersIntoOneFolderBothSucceed)
{
    for (const Writer &writer : writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.bin"));
        AtomicFile a(first, writer.kind);
        ASSERT_TRUE(a.open().ok());
        a.device().write("written by A");

        const QString written = writer.write(folder.path());
        EXPECT_FALSE(written.isEmpty());

        a.device().write(", finished");
        EXPECT_TRUE(a.commit().ok());
        EXPECT_EQ(maketest::readFile(first), QByteArray("written by A, finished"));
    }
}
