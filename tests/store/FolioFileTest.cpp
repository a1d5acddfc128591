/*
 * Exercises saving and opening Folios. writeFolio packs the manifest and the session's picture
 * files under the given folders into an archive. readFolio unpacks it into a temporary folder,
 * copies the pictures into the opening side's cache and cart folders and rewrites the manifest's
 * paths to match. sampleSession puts real bytes on disk so the archive can be checked file by
 * file. Later tests cover missing and unreadable pictures, bare JSON, inputs that are not Folios,
 * FIFOs, and the start-up sweeps of what a killed run leaves.
 */
#include "store/FolioFile.h"

#include "StoreFixture.h"

#include "platform/AtomicFile.h"
#include "store/RegularFile.h"
#include "store/TemporaryLeftovers.h"
#include "support/FileTimes.h"
#include "support/Leftovers.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestFifo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList namesIn(const QString &folder)
{
    // Hidden entries are listed too, so a dot-named leftover would not slip past the comparisons.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Sorting lets tests compare against a literal list whatever order the directory yields.
    names.sort();
    return names;
}

// Three photos with display copies and thumbnails in `cache`, a framed print
// with its own thumbnail in `cart` and a digital-file line showing photo 1.
FolioData sampleSession(const QString &cache, const QString &cart)
{
    QDir().mkpath(cache);
    QDir().mkpath(cart);
    FolioData f;
    for (int i = 1; i <= 3; ++i) {
        ImageItem image;
        image.filename = QStringLiteral("IMG_%1.jpg").arg(i);
        image.originalPath = QStringLiteral("/Volumes/Card/IMG_%1.jpg").arg(i);
        image.displayPath = cache + QStringLiteral("/p%1_display.jpg").arg(i);
        image.thumbnailPath = cache + QStringLiteral("/p%1_thumb.jpg").arg(i);
        // Photo 2's decision differs from the others, so the round-trip equality covers that field
        // as well.
        image.decision = i == 2 ? Decision::maybe : Decision::yes;
        StoreFixture::writeBytes(image.displayPath, "display " + QByteArray::number(i));
        StoreFixture::writeBytes(image.thumbnailPath, "thumb " + QByteArray::number(i));
        f.items.push_back(image);
        // Every item id goes into shuffledOrder, which fromJson requires to be present.
        f.shuffledOrder.push_back(image.id);
    }
    CartItem print;
    print.title = QStringLiteral("Framed print");
    print.thumbnailPath = cart + QStringLiteral("/print.png");
    print.imageIDs = { f.items[0].id };
    StoreFixture::writeBytes(print.thumbnailPath, "rendered print");
    CartItem digital;
    digital.kind = CartLineKind::digital;
    // The digital line reuses photo 1's thumbnail. The asset list must therefore count that file
    // once, and opening must still give the line its own copy in the cart folder.
    digital.thumbnailPath = f.items[0].thumbnailPath;
    digital.imageIDs = { f.items[0].id };
    f.cart = { print, digital };
    f.customerName = QStringLiteral("Ann");
    return f;
}

} // namespace

TEST(FolioFile, SaveThenOpenElsewhereRelocatesEveryPicture)
{
    QTemporaryDir dir;
    const FolioData session
        = sampleSession(dir.filePath(QStringLiteral("mac1/cache")), dir.filePath(QStringLiteral("mac1/cart")));
    const QStringList ours { dir.filePath(QStringLiteral("mac1/cache")), dir.filePath(QStringLiteral("mac1/cart")) };
    EXPECT_EQ(foliofile::folioAssetFiles(session, ours).size(), 7); // the digital line's thumbnail is photo 1's

    const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
    // ours names the folders whose files count as the session's pictures. The originals on the
    // card lie outside them and are not packed, hence seven assets.
    ASSERT_TRUE(foliofile::writeFolio(session, qfo, ours));
    {
        const auto unpacked = FolioArchive::unpack(qfo);
        ASSERT_TRUE(unpacked);
        // Assets sit flat under their file names, so each picture in the sample needs a distinct
        // name.
        EXPECT_EQ(namesIn(unpacked->assetsFolder()),
            (QStringList { QStringLiteral("p1_display.jpg"), QStringLiteral("p1_thumb.jpg"), QStringLiteral("p2_display.jpg"),
                QStringLiteral("p2_thumb.jpg"), QStringLiteral("p3_display.jpg"), QStringLiteral("p3_thumb.jpg"),
                QStringLiteral("print.png") }));
        // The manifest keeps the paths of the computer that wrote it.
        EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(unpacked->manifest())), session);
    }

    const QString cache = dir.filePath(QStringLiteral("mac2/cache"));
    const QString cart = dir.filePath(QStringLiteral("mac2/cart"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // temp is the folder to unpack into, passed here so the test can check it is emptied
    // afterwards.
    const auto opened = foliofile::readFolio(qfo, cache, cart, {}, temp);
    ASSERT_TRUE(opened);
    // archive, as against bareJson below, tells which of the two accepted layouts was read.
    EXPECT_EQ(opened->form, FolioForm::archive);
    EXPECT_TRUE(namesIn(temp).isEmpty()); // the unpacked files are gone

    // Opening keeps each file name but moves the file: item paths go under the new cache folder,
    // cart-line thumbnails under the new cart folder.
    FolioData expected = session;
    for (ImageItem &image : expected.items) {
        image.displayPath = cache + QLatin1Char('/') + QFileInfo(image.displayPath).fileName();
        image.thumbnailPath = cache + QLatin1Char('/') + QFileInfo(image.thumbnailPath).fileName();
    }
    // This includes the digital line, whose thumbnail was in the cache folder before.
    for (CartItem &line : expected.cart)
        line.thumbnailPath = cart + QLatin1Char('/') + QFileInfo(line.thumbnailPath).fileName();
    EXPECT_EQ(opened->data, expected);
    EXPECT_EQ(StoreFixture::readBytes(expected.items[1].displayPath), QByteArray("display 2"));
    EXPECT_EQ(StoreFixture::readBytes(cart + QStringLiteral("/print.png")), QByteArray("rendered print"));
    EXPECT_EQ(StoreFixture::readBytes(cart + QStringLiteral("/p1_thumb.jpg")), QByteArray("thumb 1")); // its own copy now
}

TEST(FolioFile, MissingPicturesAreLeftOutButUnreadableOnesFailTheSave)
{
    QTemporaryDir dir;
    FolioData session = sampleSession(dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("cart")));
    // /proc/self stands in for one of our folders holding a file that cannot be read.
    const QStringList ours { dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("cart")),
        QStringLiteral("/proc/self") };
    QFile::remove(session.items[2].thumbnailPath); // a thumbnail that was never made
    // A cleared path is not a missing picture. It is skipped without a log line, unlike photo 3's
    // deleted thumbnail.
    session.items[1].thumbnailPath.clear();
    const QString qfo = dir.filePath(QStringLiteral("Ann.qfo"));
    {
        LogCapture log;
        ASSERT_TRUE(foliofile::writeFolio(session, qfo, ours));
        // Written, but not silently: the log names the picture it lacks.
        EXPECT_EQ(log.lines(),
            QStringList { QStringLiteral(
                "Kestova: writeFolio: Ann.qfo written without 1 of the pictures its manifest names: p3_thumb.jpg") });
    }
    // Five of the seven remain, because photo 2's path is cleared and photo 3's file is gone.
    EXPECT_EQ(namesIn(FolioArchive::unpack(qfo)->assetsFolder()).size(), 5);

    // A file that exists but cannot be read: the old Folio stays as it was.
    const QByteArray before = StoreFixture::readBytes(qfo);
    // The path lies under /proc/self, one of ours, and exists, but reading it fails, so this error
    // aborts the whole save.
    session.items[0].displayPath = QStringLiteral("/proc/self/mem");
    LogCapture log;
    EXPECT_FALSE(foliofile::writeFolio(session, qfo, ours));
    // The earlier archive keeps its exact bytes; the failed save did not replace it.
    EXPECT_EQ(StoreFixture::readBytes(qfo), before);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: writeFolio failed: ")));
    // No partial archive or temporary file is left beside it, hidden ones included.
    EXPECT_EQ(namesIn(dir.path()), (QStringList { QStringLiteral("Ann.qfo"), QStringLiteral("cache"), QStringLiteral("cart") }));
}

TEST(FolioFile, BareJsonOpensAsStoredAndOtherFilesDoNot)
{
    QTemporaryDir dir;
    const FolioData session = sampleSession(dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("cart")));
    // The manifest is written as plain JSON with no archive around it, and is still accepted.
    const QString bare = dir.filePath(QStringLiteral("old.qfo"));
    StoreFixture::writeBytes(bare, jsonkit::dumpJson(session.toJson()));
    const QString cache = dir.filePath(QStringLiteral("elsewhere/cache"));
    const QString cart = dir.filePath(QStringLiteral("elsewhere/cart"));

    const auto opened = foliofile::readFolio(bare, cache, cart);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->form, FolioForm::bareJson);
    // Paths come back as stored: a bare manifest carries no pictures, so nothing is moved to the
    // new folders.
    EXPECT_EQ(opened->data, session);

    StoreFixture::writeBytes(dir.filePath(QStringLiteral("notes.txt")), "just some text");
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("photo.png")), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    StoreFixture::writeBytes(dir.filePath(QStringLiteral("wrong.json")), R"({"items":"none"})");
    const QString badManifest = dir.filePath(QStringLiteral("bad.qfo"));
    // A well-formed archive whose manifest lacks items fails in fromJson, so readFolio must fail
    // on it too.
    ASSERT_TRUE(FolioArchive::write(badManifest, R"({"shuffledOrder":[]})", {}));
    // Each name fails for a different reason: plain text, a picture, JSON that is not a manifest,
    // an archive with a bad manifest, a file that does not exist, and a folder.
    for (const char *name : { "notes.txt", "photo.png", "wrong.json", "bad.qfo", "missing.qfo", "cache" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(foliofile::readFolio(dir.filePath(QString::fromLatin1(name)), cache, cart));
    }
    // Failed opens create neither the cache nor the cart folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

// A FIFO chosen as a Folio is refused at once, and the log says why; opening
// it (the archive reader, then the bare-JSON reader) used to block for good.
TEST(FolioFile, AFifoIsRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.qfo"));
    TestFifo fifo(path);
    ASSERT_TRUE(fifo.made());
    LogCapture log;
    EXPECT_FALSE(foliofile::readFolio(path, dir.filePath(QStringLiteral("cache")), dir.filePath(QStringLiteral("cart"))));
    // The watchdog stays unfired only if readFolio returned without waiting on the FIFO.
    EXPECT_FALSE(fifo.watchdogFired());
    ASSERT_EQ(log.lines().size(), 1);
    // The message gives just the file name, not its folder, then the shared not-a-regular-file
    // text.
    EXPECT_EQ(log.lines().first(), QStringLiteral("Kestova: readFolio failed: pipe.qfo: ") + regularfile::notRegularFileText());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("cache"))));
}

// At start, the unpacked folders a killed run left in the temporary folder
// go; a fresh one (another running copy is opening a Folio) and anything not
// named exactly so stays.
TEST(FolioFile, TheUnpackedFoldersOfAKilledRunGo)
{
    QTemporaryDir tmp;
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    // Each row gives a name, a kind, an age in which 3 counts as fresh, and whether the sweep
    // should remove it. Only the first row, an old folder named with an uppercase UUID, qualifies.
    // The others are kept for being fresh, lowercase, suffixed, not a UUID, or a plain file.
    const std::vector<Leftover> entries {
        { QStringLiteral("qfo-x-0F8FAD5B-D9CB-469F-A165-70867728950E"), Leftover::folder, 90, true },
        { QStringLiteral("qfo-x-7C9E6679-7425-40DE-944B-E07FC1F90AE7"), Leftover::folder, 3, false },
        { QStringLiteral("qfo-x-0f8fad5b-d9cb-469f-a165-70867728950e"), Leftover::folder, 90, false },
        { QStringLiteral("qfo-x-0F8FAD5B-D9CB-469F-A165-70867728950E.old"), Leftover::folder, 90, false },
        { QStringLiteral("qfo-x-notes"), Leftover::folder, 90, false },
        { QStringLiteral("qfo-x-1F8FAD5B-D9CB-469F-A165-70867728950E"), Leftover::file, 90, false },
    };
    ASSERT_TRUE(plantLeftovers(tmp.path(), entries, now));
    EXPECT_EQ(FolioArchive::removeLeftovers(tmp.path(), now), 1);
    expectSweptAsTabled(tmp.path(), entries);
}

// The atomic writer's temporary files of every kind that a kill left beside
// the saved files go once quiet; other names and fresh ones stay.
TEST(FolioFile, TheSaveTemporariesOfAKilledRunGo)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2026, 3, 7), QTime(12, 0));
    // temporaryPrefix gives the name start the atomic writer uses for a kind of write, so the
    // table follows it rather than spelling it out.
    const QString save = AtomicFile::temporaryPrefix(QStringLiteral("save"));
    // Two rows go: an old save temporary and an old copy temporary, each sixteen lowercase hex
    // digits plus .part. Uppercase hex, a trailing .bak, fresh temporaries and the store's own
    // JSON files stay.
    const std::vector<Leftover> entries {
        { save + QStringLiteral("0123456789abcdef.part"), Leftover::file, 90, true },
        { save + QStringLiteral("fedcba9876543210.part"), Leftover::file, 3, false },
        { save + QStringLiteral("0123456789ABCDEF.part"), Leftover::file, 90, false },
        { save + QStringLiteral("0123456789abcdef.part.bak"), Leftover::file, 90, false },
        { AtomicFile::temporaryPrefix(QStringLiteral("copy")) + QStringLiteral("0123456789abcdef.part"), Leftover::file, 90,
            true },
        { AtomicFile::temporaryPrefix(QStringLiteral("copy")) + QStringLiteral("fedcba9876543210.part"), Leftover::file, 3,
            false },
        { QStringLiteral("globals.json"), Leftover::file, 90, false },
        { QStringLiteral("library.json"), Leftover::file, 90, false },
    };
    ASSERT_TRUE(plantLeftovers(dir.path(), entries, now));
    EXPECT_EQ(temporaryleftovers::removeAtomicLeftovers(dir.path(), now), 2);
    expectSweptAsTabled(dir.path(), entries);
}
