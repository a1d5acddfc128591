/*
 * Tests for how the store behaves when persistence goes wrong: refused opens, non-finite numbers,
 * a full disk, 64-bit settings values, migration flags, foreign file paths inside older Folios,
 * shared pictures, and background saves. Each test builds a `StoreFixture`, which supplies
 * temporary paths, a settable clock, a recorded event list and the preferences object. A test
 * drives the store through its public calls, then waits on `waitForSaves` or `waitForFolioWrites`
 * before checking anything. Checks compare raw file bytes, folder listings, captured log lines and
 * reported events.
 */
#include "StoreFixture.h"

#include "store/FolioArchive.h"
#include "store/FolioFile.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <limits>

#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString &folder)
{
    // Hidden files are included and the list is sorted, so two listings of the same folder compare
    // equal as lists.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

QStringList assetsOf(const QString &folio)
{
    // If unpacking fails, a single marker entry is returned instead of an empty list, so an
    // expectation of no assets cannot pass by accident.
    const auto unpacked = FolioArchive::unpack(folio);
    return unpacked ? filesIn(unpacked->assetsFolder()) : QStringList { QStringLiteral("(no archive)") };
}

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// Five backups already exist. Five refused opens, each a minute apart, must leave them untouched,
// must add none, and must keep the current session's customer.
TEST(StoreHardening, ARefusedOpenWritesNoBackupAndPrunesNothing)
{
    StoreFixture f;
    const QString backups = f.paths.backupsFolder();
    for (int i = 1; i <= 5; ++i)
        f.makeFile(backups, QStringLiteral("Client %1.qfo").arg(i));
    const QStringList before = filesIn(backups);
    const auto store = f.makeStore();
    store->setItems({ f.makeImage(QStringLiteral("a.jpg")) });
    store->setCustomerName(QStringLiteral("Walk-in"));
    const QString junk = f.makeFile(f.tmp.path(), QStringLiteral("junk.qfo"), "not a folio");
    for (int i = 0; i < 5; ++i) {
        // Moving the fixture clock on a minute gives each refused open its own distinct time.
        f.clock = f.clock.addSecs(60);
        EXPECT_EQ(store->openFolio(fileUrl(junk)), FolioOpening::unreadable);
        // Any backup the refused open started is on disk before the folder is compared.
        store->waitForFolioWrites();
    }
    EXPECT_EQ(filesIn(backups), before);
    EXPECT_EQ(store->customerName(), QStringLiteral("Walk-in"));
}

TEST(StoreHardening, ANonFiniteNumberFailsTheSaveAndKeepsTheStudioFile)
{
    StoreFixture f;
    const auto store = f.makeStore();
    AppSettings settings = store->settings();
    settings.currencyCode = QStringLiteral("EUR");
    store->setSettings(settings);
    store->saveGlobals();
    ASSERT_TRUE(store->waitForSaves());
    // These are the globals bytes from the last good save; the failed save below must leave the
    // file byte-for-byte the same.
    const QByteArray good = StoreFixture::readBytes(f.paths.globalsFile());

    CollectionPreset collection;
    collection.price = std::numeric_limits<double>::quiet_NaN();
    settings.collections.push_back(collection);
    store->setSettings(settings);
    // Old events are cleared, so exactly one report and one log line come from the NaN save.
    f.events.clear();
    LogCapture log;
    store->saveGlobals();
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(StoreFixture::readBytes(f.paths.globalsFile()), good);
    ASSERT_EQ(f.events.size(), 1);
    EXPECT_TRUE(f.events[0].startsWith(QStringLiteral("report:saveGlobals failed|")));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: saveGlobals failed: ")));

    // The next start still has every studio setting.
    const auto next = f.makeStore();
    EXPECT_EQ(next->settings().currencyCode, QStringLiteral("EUR"));

    // A Folio holding such a number is not written either.
    CartItem line;
    line.price = std::numeric_limits<double>::infinity();
    store->setCart({ line });
    // The save fails and no file is created at the target path.
    EXPECT_FALSE(StoreFixture::saveFolio(*store, fileUrl(f.tmp.filePath(QStringLiteral("Ann.qfo")))));
    EXPECT_FALSE(QFileInfo::exists(f.tmp.filePath(QStringLiteral("Ann.qfo"))));
}

TEST(StoreHardening, AFullDiskKeepsTheStudioAndSessionFilesAndReports)
{
    StoreFixture f;
    const auto store = f.makeStore();
    store->persist();
    ASSERT_TRUE(store->waitForSaves());
    const QByteArray globals = StoreFixture::readBytes(f.paths.globalsFile());
    const QByteArray library = StoreFixture::readBytes(f.paths.libraryFile());
    ASSERT_FALSE(globals.isEmpty());
    ASSERT_FALSE(library.isEmpty());

    // Both files grow by a few kilobytes, past what the full disk allows.
    const qsizetype room = std::max(globals.size(), library.size()) + 64;
    AppSettings settings = store->settings();
    settings.orderFooterText = QString(room, QLatin1Char('f'));
    f.events.clear();
    LogCapture log;
    {
        // The limit holds only inside this block. It is lifted once the pending saves have
        // finished, so the reads below are not limited.
        const FileSizeLimit full { rlim_t(room) };
        ASSERT_TRUE(full.isActive());
        store->setSettings(settings);
        store->setOrderNotes(QString(room, QLatin1Char('n')));
        store->persist();
        // The limit is the process's: the writer's thread must meet it.
        ASSERT_TRUE(store->waitForSaves());
    }
    EXPECT_EQ(StoreFixture::readBytes(f.paths.globalsFile()), globals);
    EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), library);
    EXPECT_TRUE(f.events.filter(QStringLiteral("report:saveGlobals failed|")).size() >= 1);
    EXPECT_TRUE(f.events.filter(QStringLiteral("report:saveLibrary failed|")).size() >= 1);
    EXPECT_FALSE(log.lines().filter(QStringLiteral("Kestova: saveGlobals failed: ")).isEmpty());
    EXPECT_FALSE(log.lines().filter(QStringLiteral("Kestova: saveLibrary failed: ")).isEmpty());
    // A failed write leaves no `.part` temporary file behind in the library folder.
    EXPECT_EQ(filesIn(f.paths.libraryFolder()).filter(QStringLiteral(".part")), QStringList());
}

TEST(StoreHardening, ADisplaySizeBeyondThirtyTwoBitsReadsBack)
{
    Json j = AppSettings().toJson();
    // The value 5000000000 is above 4294967296, so it survives the round trip only if both reading
    // and writing keep 64 bits.
    j["displayMaxDimension"] = 5000000000LL;
    const AppSettings s = AppSettings::fromJson(j, "settings");
    EXPECT_EQ(s.displayMaxDimension, 5000000000LL);
    EXPECT_EQ(s.toJson()["displayMaxDimension"], 5000000000LL);
}

TEST(StoreHardening, MigrationFlagsAreOnDiskOnceTheStoreIsBuilt)
{
    StoreFixture f;
    const auto store = f.makeStore();
    // Read the file itself: another settings object in this process would
    // share the unsaved values.
    ASSERT_TRUE(f.prefs.waitForSaves(std::chrono::seconds(30)));
    const QByteArray onDisk = StoreFixture::readBytes(f.prefs.filePath());
    for (const QString &flag : StoreFixture::migrationFlags())
        EXPECT_TRUE(onDisk.contains(flag.mid(4).toUtf8())) << flag.toStdString();
}

// The `stranger` item points its display and thumbnail at a file outside any Folio. Neither a
// saved Folio nor a backup may pack that file.
TEST(StoreHardening, AnOlderFolioNamingOtherFilesNeverCarriesThemIntoAnArchive)
{
    StoreFixture f;
    const QString secret = f.makeFile(f.tmp.filePath(QStringLiteral("home")), QStringLiteral("secret.jpg"), "private");
    FolioData older;
    ImageItem image = f.makeImage(QStringLiteral("ours.jpg"));
    ImageItem stranger;
    stranger.filename = QStringLiteral("x.jpg");
    stranger.displayPath = secret;
    stranger.thumbnailPath = secret;
    older.items = { image, stranger };
    older.customerName = QStringLiteral("Cy");
    // The Folio is written as bare JSON rather than as an archive, the way an older Folio is
    // stored.
    const QString bare = f.makeFile(f.tmp.path(), QStringLiteral("Cy.qfo"), jsonkit::dumpJson(older.toJson()));

    const auto store = f.makeStore();
    ASSERT_EQ(store->readFolio(fileUrl(bare)), FolioOpening::opened);
    const QString saved = f.tmp.filePath(QStringLiteral("Cy-new.qfo"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, fileUrl(saved)));
    // Only the two files of the store's own image make it into the new archive; `secret.jpg` is
    // dropped.
    EXPECT_EQ(
        assetsOf(saved), (QStringList { QFileInfo(image.displayPath).fileName(), QFileInfo(image.thumbnailPath).fileName() }));
    store->writeBackup();
    store->waitForFolioWrites();
    const QStringList backups = filesIn(f.paths.backupsFolder());
    ASSERT_EQ(backups.size(), 1);
    // The automatic backup follows the same rule as an explicit save.
    EXPECT_FALSE(assetsOf(f.paths.backupsFolder() + u'/' + backups[0]).contains(QStringLiteral("secret.jpg")));
}

TEST(StoreHardening, APictureNamedByManyPhotosIsCopiedOncePerOpen)
{
    StoreFixture f;
    const QString assets = f.tmp.filePath(QStringLiteral("assets"));
    f.makeFile(assets, QStringLiteral("one.jpg"), "picture");
    FolioData data;
    for (int i = 0; i < 500; ++i) {
        ImageItem item;
        item.displayPath = QStringLiteral("/elsewhere/one.jpg");
        item.thumbnailPath = QStringLiteral("/elsewhere/one.jpg");
        data.items.push_back(item);
    }
    QDir().mkpath(f.paths.cacheFolder());
    // The folder named in the paths does not exist, so each picture is looked up by file name in
    // `assets`. All 500 items share one name, so the count of 1 shows a single copy into the
    // cache.
    EXPECT_EQ(foliofile::relocateFolioAssets(data, assets, f.paths.cacheFolder(), f.paths.cartFolder()), 1);
    for (const ImageItem &item : data.items)
        ASSERT_EQ(item.displayPath, f.paths.cacheFolder() + QStringLiteral("/one.jpg"));
    // The cached copy holds the original's bytes.
    EXPECT_EQ(StoreFixture::readBytes(f.paths.cacheFolder() + QStringLiteral("/one.jpg")), QByteArray("picture"));
}

TEST(StoreHardening, BackgroundSavesSetTheirEffectsOnlyWhenTheyHold)
{
    StoreFixture f;
    const auto store = f.makeStore();
    store->setItems({ f.makeImage(QStringLiteral("a.jpg")) });
    store->markFolioChanged();
    const QDateTime start = store->lastAutosave();
    f.clock = f.clock.addSecs(60);

    // A failed write: nothing changes, the caller hears it, the log says why.
    {
        LogCapture log;
        std::optional<bool> result;
        // The missing parent folder makes the write fail, and the callback receives false.
        store->saveFolio(fileUrl(f.tmp.filePath(QStringLiteral("missing/Ann.qfo"))), [&](bool ok) { result = ok; });
        store->waitForFolioWrites();
        EXPECT_EQ(result, false);
        EXPECT_TRUE(store->currentFolioURL().isEmpty());
        EXPECT_TRUE(store->folioDirty());
        // Because the save failed, the autosave time stays at its earlier value rather than taking
        // the advanced clock.
        EXPECT_EQ(store->lastAutosave(), start);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Kestova: writeFolio failed: ")));
    }

    // Nothing is set before the write has finished; a change made meanwhile
    // keeps the session marked as changed.
    const QUrl ann = fileUrl(f.tmp.filePath(QStringLiteral("Ann.qfo")));
    // The URL is still empty right after the call, because it is set only when the background
    // write completes.
    store->saveFolio(ann);
    EXPECT_TRUE(store->currentFolioURL().isEmpty());
    // An edit made while the write is pending must leave the session marked dirty even after the
    // write succeeds.
    store->toggleFavorite(store->items()[0].id);
    store->waitForFolioWrites();
    EXPECT_EQ(store->currentFolioURL(), ann);
    EXPECT_TRUE(store->folioDirty());
    // A successful save records the fixture clock as the autosave time.
    EXPECT_EQ(store->lastAutosave(), f.clock);

    // A session opened while an earlier one was being saved keeps its own Folio.
    const QUrl bo = fileUrl(f.tmp.filePath(QStringLiteral("Bo.qfo")));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, bo));
    // The Cy save is still pending when Ann is opened. Once it finishes, the session keeps Ann's
    // URL and clean state, and the Cy file is still written.
    store->saveFolio(fileUrl(f.tmp.filePath(QStringLiteral("Cy.qfo"))));
    ASSERT_EQ(store->readFolio(ann), FolioOpening::opened);
    store->waitForFolioWrites();
    EXPECT_EQ(store->currentFolioURL(), ann);
    EXPECT_FALSE(store->folioDirty());
    EXPECT_TRUE(QFileInfo::exists(f.tmp.filePath(QStringLiteral("Cy.qfo"))));
}
