/*
 * Tests FolioArchive, which packs a manifest and asset files into a .qfo zip and unpacks one into
 * a temporary folder that lives as long as the returned object. Writes go through a temporary
 * .part file that replaces the target only when complete. A WriteWatch can report progress, give
 * up, or refuse that final replacement. Unpacking keeps only payload/manifest.json and plain files
 * directly under payload/assets, and it refuses archives beyond entry-count, size, manifest or
 * free-space limits, leaving nothing behind.
 */
#include "store/FolioArchive.h"

#include "StoreFixture.h"

#include "platform/AtomicFile.h"
#include "support/FileTimes.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// One entry for makeZip. The Unix mode goes into the upper sixteen bits of the external
// attributes, so a test can make a symbolic link or FIFO entry whose data is the link target.
struct ZipEntry
{
    QByteArray name;
    QByteArray data;
    zip_uint32_t mode = S_IFREG | 0644;
};

// Builds an archive entry by entry, names and modes exactly as given.
void makeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr);
    for (const auto &e : entries) {
        // With freep 0 the source borrows e.data without owning it, and libzip reads the data at
        // zip_close. The entries vector must therefore outlive that call.
        zip_source_t *src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, 0);
        // A failed ASSERT here only returns from makeZip; the calling test goes on with whatever
        // archive exists.
        ASSERT_GE(index, 0) << e.name.constData() << ": " << zip_strerror(za);
        ASSERT_EQ(zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, e.mode << 16), 0);
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// Every path below root, relative, sorted.
QStringList treeOf(const QString &root)
{
    QStringList out;
    // Hidden and system entries are included so that resource forks, FIFOs and leftover temporary
    // files would show up.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

QString tool(const char *name)
{
    // Returns an empty string when the tool is not on the search path, which the tests turn into a
    // skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

TEST(FolioArchive, WriteThenUnpackKeepsManifestAndAssets)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/other"));
    StoreFixture::writeBytes(src + QStringLiteral("/a_display.jpg"), "AAAA");
    StoreFixture::writeBytes(src + QStringLiteral("/a_thumb.jpg"), "aa");
    StoreFixture::writeBytes(src + QStringLiteral("/other/a_thumb.jpg"), "second file of a taken name");
    StoreFixture::writeBytes(src + QStringLiteral("/Zoë print.png"), QByteArray(300000, 'z'));

    const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
    StoreFixture::writeBytes(qfo, "an older Folio");
    // The two a_thumb.jpg sources share a file name. The unpacked tree holds only one, with the
    // first file's bytes, so the first source under a taken name wins.
    const Result<void> written = FolioArchive::write(qfo, "{\"items\":[]}",
        { src + QStringLiteral("/a_display.jpg"), src + QStringLiteral("/a_thumb.jpg"),
            src + QStringLiteral("/other/a_thumb.jpg"), src + QStringLiteral("/Zoë print.png") });
    ASSERT_TRUE(written) << written.error().toStdString();
    // Only the archive is left beside it: the temporary name was moved over the old file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Ann.qfo") });

    auto unpacked = FolioArchive::unpack(qfo, {}, {});
    ASSERT_TRUE(unpacked) << unpacked.error().toStdString();
    EXPECT_EQ(unpacked->manifest(), QByteArray("{\"items\":[]}"));
    const QString assets = unpacked->assetsFolder();
    EXPECT_EQ(treeOf(assets),
        (QStringList { QStringLiteral("Zoë print.png"), QStringLiteral("a_display.jpg"), QStringLiteral("a_thumb.jpg") }));
    EXPECT_EQ(StoreFixture::readBytes(assets + QStringLiteral("/a_thumb.jpg")), QByteArray("aa"));
    EXPECT_EQ(StoreFixture::readBytes(assets + QStringLiteral("/Zoë print.png")), QByteArray(300000, 'z'));

    const QString temp = unpacked->tempFolder();
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("qfo-x-")));
    unpacked = Failure {}; // the archive goes, and its folder with it
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST(FolioArchive, ListsCleanlyWithUnzip)
{
    const QString unzip = tool("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip not installed";
    QTemporaryDir dir;
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("p_thumb.jpg")), "t");
    const QString qfo = dir.filePath(QStringLiteral("x.qfo"));
    ASSERT_TRUE(FolioArchive::write(qfo, "{}", { dir.filePath(QStringLiteral("p_thumb.jpg")) }));

    QProcess p;
    p.start(unzip, { QStringLiteral("-Z1"), qfo });
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0);
    // unzip -Z1 prints one name per line. Folder entries come first, then the manifest, then each
    // asset.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("payload/"), QStringLiteral("payload/assets/"), QStringLiteral("payload/manifest.json"),
            QStringLiteral("payload/assets/p_thumb.jpg") }));
    // unzip -tq checks every entry's data and exits 0 only when all of it is intact.
    p.start(unzip, { QStringLiteral("-tq"), qfo });
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
}

TEST(FolioArchive, FailedWriteLeavesTheOldFileAndNoTemporaries)
{
    QTemporaryDir dir;
    const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
    StoreFixture::writeBytes(qfo, "the good old Folio");
    QDir().mkpath(dir.filePath(QStringLiteral("folder.jpg")));
    // A file that is gone and a folder posing as a picture: neither can be read.
    for (const QString &bad : { dir.filePath(QStringLiteral("gone.jpg")), dir.filePath(QStringLiteral("folder.jpg")) }) {
        SCOPED_TRACE(bad.toStdString());
        // Each unreadable source fails the whole write with a message. Afterwards the folder holds
        // only what was there before, with no .part file.
        const Result<void> written = FolioArchive::write(qfo, "{}", { bad });
        ASSERT_FALSE(written);
        EXPECT_FALSE(written.error().isEmpty());
        EXPECT_EQ(StoreFixture::readBytes(qfo), QByteArray("the good old Folio"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            (QStringList { QStringLiteral("Ann.qfo"), QStringLiteral("folder.jpg") }));
    }
    // A target inside a folder that does not exist also fails, even with no assets.
    EXPECT_FALSE(FolioArchive::write(dir.filePath(QStringLiteral("no/such/folder/x.qfo")), "{}", {}));
}

TEST(FolioArchive, AWriteGivenUpWhileItReadsOrRefusedItsLandingReplacesNothing)
{
    QTemporaryDir dir;
    const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
    QStringList pictures;
    for (int i = 0; i < 3; ++i) {
        pictures << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        StoreFixture::writeBytes(pictures.last(), QByteArray(200000, char('a' + i)));
    }
    enum class Watched { givenUpAtFirstSign, landingRefused, leftToWrite };
    for (const Watched watched : { Watched::givenUpAtFirstSign, Watched::landingRefused, Watched::leftToWrite }) {
        SCOPED_TRACE(int(watched));
        StoreFixture::writeBytes(qfo, "the good old Folio");
        int signs = 0;
        int claims = 0;
        // The callbacks are, in order, a progress sign, a give-up query, and a landing claim whose
        // false result stops the final replacement. The first run gives up after the first sign,
        // the second refuses the landing, and the third lets it through.
        const WriteWatch watch { [&] { ++signs; }, [&] { return watched == Watched::givenUpAtFirstSign && signs > 0; },
            [&] {
                ++claims;
                return watched == Watched::leftToWrite;
            } };
        const Result<void> written = FolioArchive::write(qfo, "{}", pictures, watch);
        EXPECT_EQ(bool(written), watched == Watched::leftToWrite);
        // Only a complete archive asks to land, once.
        EXPECT_EQ(claims, watched == Watched::givenUpAtFirstSign ? 0 : 1);
        if (watched == Watched::leftToWrite) {
            // It tells of its reading as it goes, at least once a file.
            EXPECT_GE(signs, pictures.size());
            EXPECT_TRUE(FolioArchive::unpack(qfo));
        } else {
            EXPECT_EQ(StoreFixture::readBytes(qfo), QByteArray("the good old Folio"));
        }
        // filter matches .part anywhere in a name, so no temporary file from any of the three runs
        // may remain.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList {});
    }
}

TEST(FolioArchive, OpensAnArchiveMadeByTheZipTool)
{
    const QString zip = tool("zip");
    if (zip.isEmpty())
        GTEST_SKIP() << "zip not installed";
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work + QStringLiteral("/payload/assets"));
    // The __MACOSX tree and the ._ files imitate what a macOS archiver adds, and unpacking must
    // skip both. The zip tool also writes folder entries, which the reader must accept.
    QDir().mkpath(work + QStringLiteral("/__MACOSX/payload/assets"));
    StoreFixture::writeBytes(work + QStringLiteral("/payload/manifest.json"), "{\"items\":[],\"shuffledOrder\":[]}");
    StoreFixture::writeBytes(work + QStringLiteral("/payload/assets/b_display.jpg"), "BBBB");
    StoreFixture::writeBytes(work + QStringLiteral("/payload/assets/._b_display.jpg"), "resource fork");
    StoreFixture::writeBytes(work + QStringLiteral("/__MACOSX/payload/assets/._b_display.jpg"), "resource fork");

    QProcess p;
    p.setWorkingDirectory(work);
    p.start(zip,
        { QStringLiteral("-qr"), dir.filePath(QStringLiteral("made.qfo")), QStringLiteral("payload"),
            QStringLiteral("__MACOSX") });
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_EQ(p.exitCode(), 0);

    auto unpacked = FolioArchive::unpack(dir.filePath(QStringLiteral("made.qfo")));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->manifest(), QByteArray("{\"items\":[],\"shuffledOrder\":[]}"));
    EXPECT_EQ(treeOf(unpacked->assetsFolder()), QStringList { QStringLiteral("b_display.jpg") });
}

TEST(FolioArchive, NoArchiveOrNoManifestGivesNothing)
{
    QTemporaryDir dir;
    const QString tempParent = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tempParent);
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("bare.qfo")), "{\"items\":[],\"shuffledOrder\":[]}");
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("empty.qfo")), "");
    // nomanifest.qfo has its manifest at the root instead of under payload/, and
    // linkedmanifest.qfo stores its manifest as a symbolic link entry. Both must be refused, as
    // must a plain JSON file, an empty file and a missing path.
    makeZip(dir.filePath(QStringLiteral("nomanifest.qfo")), { { "payload/assets/a.jpg", "a" }, { "manifest.json", "{}" } });
    makeZip(dir.filePath(QStringLiteral("linkedmanifest.qfo")), { { "payload/manifest.json", "/etc/passwd", S_IFLNK | 0777 } });
    for (const char *name : { "bare.qfo", "empty.qfo", "nomanifest.qfo", "linkedmanifest.qfo", "missing.qfo" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(FolioArchive::unpack(dir.filePath(QString::fromLatin1(name)), {}, tempParent));
        // Each refusal must also leave the temporary parent empty, not merely return a false
        // Result.
        EXPECT_TRUE(treeOf(tempParent).isEmpty());
    }
}

TEST(FolioArchive, CraftedEntriesNeverLeaveTheTemporaryFolder)
{
    QTemporaryDir dir;
    const QString sandbox = dir.filePath(QStringLiteral("sandbox"));
    const QString tempParent = sandbox + QStringLiteral("/a/tmp");
    QDir().mkpath(tempParent);
    const QByteArray absolute = QFile::encodeName(
        QDir::tempPath() + QStringLiteral("/ksv-absolute-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString archive = dir.filePath(QStringLiteral("crafted.qfo"));
    // Only the manifest and good.jpg may be extracted. The list also holds parent-directory paths,
    // an absolute path, a backslash, a subfolder, resource forks, a file outside assets, a
    // symbolic link and a FIFO. Each of these is skipped without failing the unpack.
    makeZip(archive,
        {
            { "payload/manifest.json", "{}" },
            { "payload/assets/good.jpg", "GOOD" },
            { "../escape1.txt", "x" },
            { "../../escape2.txt", "x" },
            { "payload/../../../escape3.txt", "x" },
            { "payload/assets/../../../escape4.txt", "x" },
            { "payload/assets/..", "x" },
            { "payload/assets/sub/deep.jpg", "x" },
            { "payload/assets/back\\slash.jpg", "x" },
            { "payload/assets/._good.jpg", "x" },
            { "__MACOSX/payload/assets/._good.jpg", "x" },
            { "payload/other.jpg", "x" },
            { absolute, "x" },
            { "payload/assets/link.jpg", "../../../../escape5.txt", S_IFLNK | 0777 },
            { "payload/assets/fifo.jpg", "", S_IFIFO | 0644 },
        });

    {
        auto unpacked = FolioArchive::unpack(archive, {}, tempParent);
        ASSERT_TRUE(unpacked);
        EXPECT_EQ(unpacked->manifest(), QByteArray("{}"));
        const QString temp = QFileInfo(unpacked->tempFolder()).fileName();
        EXPECT_EQ(treeOf(sandbox),
            (QStringList { QStringLiteral("a"), QStringLiteral("a/tmp"), QStringLiteral("a/tmp/") + temp,
                QStringLiteral("a/tmp/") + temp + QStringLiteral("/payload"),
                QStringLiteral("a/tmp/") + temp + QStringLiteral("/payload/assets"),
                QStringLiteral("a/tmp/") + temp + QStringLiteral("/payload/assets/good.jpg") }));
    }
    // Once unpacked leaves its scope, its temporary folder goes, and only the two sandbox folders
    // remain.
    EXPECT_EQ(treeOf(sandbox), (QStringList { QStringLiteral("a"), QStringLiteral("a/tmp") }));
    // Neither the absolute path nor the link target may exist afterwards, so nothing was written
    // outside the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(absolute)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape5.txt"))));
}

TEST(FolioArchive, LimitsStopUnpackingAndLeaveNothing)
{
    QTemporaryDir dir;
    const QString tempParent = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tempParent);
    const QString archive = dir.filePath(QStringLiteral("big.qfo"));
    // Zeros deflate to almost nothing: only the bytes really unpacked tell the size.
    makeZip(archive,
        { { "payload/manifest.json", QByteArray(100, ' ') + "{}" }, { "payload/assets/a.jpg", QByteArray(200 * 1024, 'a') },
            { "payload/assets/big.jpg", QByteArray(2 * 1024 * 1024, '\0') } });
    struct Case
    {
        const char *what;
        FolioArchive::Limits limits;
        bool opens;
    };
    // The archive unpacks to 3 entries totalling 102 bytes + 200 KiB + 2 MiB. A second-field limit
    // of 3 MiB passes, while 1 MiB or 2 MiB + 1 KiB fails. A 64-byte third field is under the
    // 102-byte manifest. A fourth field of 2 MiB is less than the declared sizes, while 3 MiB is
    // enough.
    const Case cases[] = {
        { "within every limit", { 3, 3 * 1024 * 1024, 1024, {} }, true },
        { "too many entries", { 2, 3 * 1024 * 1024, 1024, {} }, false },
        { "one entry too large", { 3, 1024 * 1024, 1024, {} }, false },
        { "the sum too large", { 3, 2 * 1024 * 1024 + 1024, 1024, {} }, false },
        { "manifest too large", { 3, 3 * 1024 * 1024, 64, {} }, false },
        { "room for what it declares", { 3, 3 * 1024 * 1024, 1024, 3 * 1024 * 1024 }, true },
        { "declares more than the free space", { 3, 3 * 1024 * 1024, 1024, 2 * 1024 * 1024 }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FolioArchive::unpack(archive, c.limits, tempParent).ok(), c.opens);
        EXPECT_TRUE(treeOf(tempParent).isEmpty());
    }
}

TEST(FolioArchive, AManifestBeyondSixteenMebibytesIsRefusedByDefault)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("bomb.qfo"));
    // A small file whose manifest inflates past anything a real session writes.
    QByteArray manifest = "{\"items\":[],\"shuffledOrder\":[]" + QByteArray(17 * 1024 * 1024, ' ') + "}";
    makeZip(archive, { { "payload/manifest.json", manifest } });
    // The 17 MiB of spaces deflates to under 1 MiB, so only the inflated size can trip the default
    // limit.
    ASSERT_LT(QFileInfo(archive).size(), 1024 * 1024);
    EXPECT_FALSE(FolioArchive::unpack(archive).ok());
    // Truncating to 15 MiB drops the closing brace, so it is appended again to keep the manifest
    // ending as before.
    manifest.resize(15 * 1024 * 1024);
    manifest.append('}');
    makeZip(archive, { { "payload/manifest.json", manifest } });
    EXPECT_TRUE(FolioArchive::unpack(archive).ok());
}

// While libzip writes a Folio, the one file beside it is our own temporary
// file: a save killed then leaves nothing of libzip's own. The picture comes
// through a FIFO, so the folder can be looked at in the middle of the write.
TEST(FolioArchive, LibzipWritesIntoOurTemporaryFileAndMakesNoneOfItsOwn)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Folios"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray picture = QFile::encodeName(dir.filePath(QStringLiteral("slow.jpg")));
    // The picture is a FIFO, so reading it blocks until the feeder thread writes. This holds the
    // write open while the folder is listed.
    ASSERT_EQ(::mkfifo(picture.constData(), 0600), 0);
    QStringList seen;
    std::thread feeder([&] {
        // The writing end opens only once libzip reads the picture.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int fd = -1;
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            // Opening a FIFO for writing with O_NONBLOCK fails until a reader has it open. The
            // loop therefore ends once the archive writer is reading the picture, or at the 20 s
            // deadline, so a stuck write cannot hang the test.
            fd = ::open(picture.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                std::this_thread::yield();
        }
        // The listing is taken while the writer waits on the FIFO. seen is read only after join,
        // which orders the thread's assignment before that read.
        seen = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (fd >= 0) {
            // Writing the seven bytes and then closing gives the reader its data followed by end
            // of file, which lets the write finish.
            EXPECT_EQ(::write(fd, "picture", 7), 7);
            ::close(fd);
        }
    });
    const bool written = FolioArchive::write(folder + QStringLiteral("/Ann.qfo"), "{}", { QFile::decodeName(picture) }).ok();
    feeder.join();
    EXPECT_TRUE(written);
    // Exactly one entry may exist mid-write: the temporary file with the folio prefix and a .part
    // ending.
    ASSERT_EQ(seen.size(), 1) << seen.join(u' ').toStdString();
    EXPECT_TRUE(seen.first().startsWith(AtomicFile::temporaryPrefix(QStringLiteral("folio"))));
    EXPECT_TRUE(seen.first().endsWith(QStringLiteral(".part"))) << seen.first().toStdString();
    const auto unpacked = FolioArchive::unpack(folder + QStringLiteral("/Ann.qfo"));
    ASSERT_TRUE(unpacked.ok());
    EXPECT_EQ(StoreFixture::readBytes(unpacked->assetsFolder() + QStringLiteral("/slow.jpg")), QByteArray("picture"));
}

// A temporary archive that a killed save left (an earlier version's name)
// goes once nothing has touched it for an hour; a fresh one, which another
// computer saving into a shared folder may be writing, stays.
TEST(FolioArchive, SavingRemovesTemporaryArchivesThatKilledSavesLeft)
{
    QTemporaryDir dir;
    // The old temporary name is a dot, qfo-, a UUID and .tmp, dated two hours back. The other
    // files are the same pattern but fresh, a non-UUID middle, a plain .tmp and another Folio, and
    // all of them must survive the save.
    const QString stale = dir.filePath(QStringLiteral(".qfo-") + jsonkit::uuidText(QUuid::createUuid()) + QStringLiteral(".tmp"));
    const QStringList others { dir.filePath(QStringLiteral(".qfo-notes.tmp")), dir.filePath(QStringLiteral("keep.tmp")),
        dir.filePath(QStringLiteral("Other.qfo")),
        dir.filePath(QStringLiteral(".qfo-") + jsonkit::uuidText(QUuid::createUuid()) + QStringLiteral(".tmp")) };
    StoreFixture::writeBytes(stale, QByteArray(1000, 'x'));
    ASSERT_TRUE(setLastModified(stale, QDateTime::currentDateTime().addSecs(-2 * 3600)));
    for (const QString &path : others)
        StoreFixture::writeBytes(path, "x");
    ASSERT_TRUE(FolioArchive::write(dir.filePath(QStringLiteral("Ann.qfo")), "{}", {}));
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const QString &path : others)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}
