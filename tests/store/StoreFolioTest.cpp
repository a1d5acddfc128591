#include "StoreFixture.h"

#include "platform/QuitDeadline.h"
#include "store/FolioArchive.h"
#include "support/LogCapture.h"
#include "support/ReadsLeftBehind.h"
#include "support/TestGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

QStringList entriesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// A session of three photos (the second undecided), a framed print with its
// own picture and a digital-file line showing the first photo.
void fillSession(StoreFixture &f, ContentStore &store)
{
    std::vector<ImageItem> images;
    for (const char *name : { "a.jpg", "b.jpg", "c.jpg" })
        images.push_back(f.makeImage(QString::fromLatin1(name)));
    images[1].decision = Decision::undecided;
    store.setItems(images);
    store.setShuffledOrder({ images[2].id, images[0].id, images[1].id });
    CartItem print;
    print.title = QStringLiteral("Framed print");
    print.imageIDs = { images[0].id };
    print.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("print.png"), "rendered");
    CartItem digital;
    digital.kind = CartLineKind::digital;
    digital.imageIDs = { images[0].id };
    digital.thumbnailPath = images[0].thumbnailPath;
    store.setCart({ print, digital });
    store.setCustomerName(QStringLiteral("Ann"));
}

QUrl folioIn(StoreFixture &f, const QString &name)
{
    return QUrl::fromLocalFile(f.tmp.path() + u'/' + name);
}

} // namespace

TEST(StoreFolio, SaveThenOpenOnAnotherComputerReplacesTheSession)
{
    StoreFixture here;
    const auto store = here.makeStore();
    fillSession(here, *store);
    const QUrl url = folioIn(here, QStringLiteral("Ann.qfo"));
    here.clock = here.clock.addSecs(300);

    ASSERT_TRUE(StoreFixture::saveFolio(*store, url));
    EXPECT_EQ(store->currentFolioURL(), url);
    EXPECT_FALSE(store->folioDirty());
    EXPECT_EQ(store->lastAutosave(), here.clock);
    // Three display copies, three thumbnails and the print's picture.
    const auto unpacked = FolioArchive::unpack(url.toLocalFile());
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(entriesIn(unpacked->assetsFolder()).size(), 7);
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(unpacked->manifest())), store->folioData());

    StoreFixture there;
    there.clock = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
    const auto other = there.makeObservedStore();
    other->setItems({ there.makeImage(QStringLiteral("theirs.jpg")) });
    other->setCustomerName(QStringLiteral("Bo"));
    there.settle(*other);
    ASSERT_EQ(other->readFolio(url), FolioOpening::opened);

    const FolioData written = store->folioData();
    ASSERT_EQ(other->items().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ImageItem &opened = other->items()[i];
        EXPECT_EQ(opened.id, written.items[i].id);
        EXPECT_EQ(opened.decision, Decision::yes);
        EXPECT_EQ(opened.displayPath, there.paths.cacheFolder() + u'/' + QFileInfo(written.items[i].displayPath).fileName());
        EXPECT_EQ(StoreFixture::readBytes(opened.displayPath), StoreFixture::readBytes(written.items[i].displayPath));
        EXPECT_TRUE(opened.thumbnailPath.startsWith(there.paths.cacheFolder() + u'/'));
    }
    for (const CartItem &line : other->cart()) {
        EXPECT_TRUE(line.thumbnailPath.startsWith(there.paths.cartFolder() + u'/'));
        EXPECT_TRUE(QFileInfo(line.thumbnailPath).isFile());
    }
    EXPECT_EQ(other->shuffledOrder(), written.shuffledOrder);
    EXPECT_EQ(other->customerName(), QStringLiteral("Ann"));
    EXPECT_EQ(other->currentFolioURL(), url);
    EXPECT_FALSE(other->folioDirty());
    EXPECT_EQ(other->lastAutosave(), there.clock);
    // Only the session file is written; the studio sync hears nothing.
    ASSERT_TRUE(other->waitForSaves());
    EXPECT_TRUE(there.events.isEmpty());
    EXPECT_EQ(there.disk.files(), QStringList { QStringLiteral("library.json") });
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(there.paths.libraryFile()))), other->folioData());
}

TEST(StoreFolio, OlderFormOpensAsStoredAndOtherFilesDoNotOpen)
{
    StoreFixture f;
    const auto store = f.makeStore();
    fillSession(f, *store);
    const QUrl saved = folioIn(f, QStringLiteral("Ann.qfo"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, saved));

    // Neither a Folio nor a session: nothing changes.
    const FolioData before = store->folioData();
    for (const QUrl &url : { QUrl::fromLocalFile(f.makeFile(f.tmp.path(), QStringLiteral("notes.txt"), "hello")),
             QUrl::fromLocalFile(f.tmp.path() + QStringLiteral("/missing.qfo")),
             QUrl(QStringLiteral("https://example.com/Ann.qfo")) }) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(store->readFolio(url), FolioOpening::unreadable);
        EXPECT_EQ(store->folioData(), before);
        EXPECT_EQ(store->currentFolioURL(), saved);
    }

    FolioData older;
    older.items = { f.makeImage(QStringLiteral("old.jpg")) };
    older.customerName = QStringLiteral("Cy");
    const QString bare = f.makeFile(f.tmp.path(), QStringLiteral("Cy.qfo"), jsonkit::dumpJson(older.toJson()));
    ASSERT_EQ(store->readFolio(QUrl::fromLocalFile(bare)), FolioOpening::opened);
    EXPECT_EQ(store->items(), older.items); // paths as stored
    EXPECT_EQ(store->customerName(), QStringLiteral("Cy"));
    // Nothing may autosave over the older file.
    EXPECT_TRUE(store->currentFolioURL().isEmpty());
}

TEST(StoreFolio, NewFolioBacksUpThenEmptiesAndPausesTheSafetyNets)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    fillSession(f, *store);
    store->addFolioTag(QStringLiteral("Hers"));
    store->setDecision(Decision::no, store->items()[0].id);
    ASSERT_TRUE(StoreFixture::saveFolio(*store, folioIn(f, QStringLiteral("Ann.qfo"))));
    const QString print = store->cart()[0].thumbnailPath;
    f.events.clear();

    store->newFolio();
    store->waitForFolioWrites();
    const QString backups = f.paths.backupsFolder();
    EXPECT_EQ(entriesIn(backups), QStringList { QStringLiteral("Ann 2026-01-02 03-04-05.qfo") });
    EXPECT_EQ(StoreFixture::savedFolio(backups + QStringLiteral("/Ann 2026-01-02 03-04-05.qfo")).items.size(), 3u);
    EXPECT_TRUE(store->items().empty());
    EXPECT_TRUE(store->shuffledOrder().empty());
    EXPECT_TRUE(store->folioTags().empty());
    EXPECT_TRUE(store->cart().empty());
    EXPECT_FALSE(QFileInfo::exists(print));
    EXPECT_TRUE(store->customerName().isEmpty());
    EXPECT_TRUE(store->currentFolioURL().isEmpty());
    EXPECT_FALSE(store->bucketingStarted());
    EXPECT_TRUE(store->folioDirty());
    store->flushPendingSave(); // the new session's save goes at the next pass
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });

    // New photos, an hour later, but no decision yet: neither net runs.
    store->setItems({ f.makeImage(QStringLiteral("next.jpg")) });
    f.clock = f.clock.addSecs(3600);
    store->autosaveTick();
    store->waitForFolioWrites();
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 1);

    store->setDecision(Decision::yes, store->items()[0].id);
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 2);

    f.clock = f.clock.addSecs(1);
    store->newFolio();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 3);
    // An empty session leaves no backup behind.
    store->newFolio();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 3);
}

TEST(StoreFolio, OpeningAFolioBacksUpTheSessionItReplaces)
{
    StoreFixture f;
    const auto store = f.makeStore();
    fillSession(f, *store);
    const QUrl url = folioIn(f, QStringLiteral("Ann.qfo"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, url));
    const FolioData ann = store->folioData();

    store->setItems({ f.makeImage(QStringLiteral("walk-in.jpg")) });
    store->setCart({});
    store->setCustomerName(QStringLiteral("Walk-in"));
    ASSERT_EQ(store->openFolio(url), FolioOpening::opened);
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(f.paths.backupsFolder()), QStringList { QStringLiteral("Walk-in 2026-01-02 03-04-05.qfo") });
    EXPECT_EQ(store->customerName(), QStringLiteral("Ann"));
    EXPECT_EQ(store->items().size(), ann.items.size());
}

TEST(StoreFolio, AutosaveTicks)
{
    struct Case
    {
        const char *name;
        double minutes;
        bool decided;
        bool savedOnce;
        bool autosaves;
    };
    const std::vector<Case> cases {
        { "every two minutes", 2, true, true, true },
        { "autosave off", 0, true, true, false },
        { "no decision yet", 2, false, true, false },
        { "never saved to a file", 2, true, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeStore();
        fillSession(f, *store);
        AppSettings settings = store->settings();
        settings.autosaveMinutes = c.minutes;
        store->setSettings(settings);
        const QDateTime start = f.clock;
        if (c.decided)
            store->setDecision(Decision::maybe, store->items()[2].id);
        const QUrl url = folioIn(f, QStringLiteral("Ann.qfo"));
        if (c.savedOnce) {
            ASSERT_TRUE(StoreFixture::saveFolio(*store, url));
        }

        f.clock = start.addSecs(60);
        store->toggleFavorite(store->items()[0].id);
        f.clock = start.addSecs(119);
        store->autosaveTick();
        store->waitForFolioWrites();
        EXPECT_TRUE(store->folioDirty());

        f.clock = start.addSecs(120);
        store->autosaveTick();
        store->waitForFolioWrites();
        EXPECT_EQ(store->folioDirty(), !c.autosaves);
        EXPECT_EQ(store->lastAutosave(), c.autosaves ? start.addSecs(120) : start);
        if (c.autosaves) {
            EXPECT_TRUE(StoreFixture::savedFolio(url.toLocalFile()).items[0].isFavorite);
            // Nothing changed since: later ticks leave the file alone.
            f.clock = start.addSecs(600);
            store->autosaveTick();
            store->waitForFolioWrites();
            EXPECT_EQ(store->lastAutosave(), start.addSecs(120));
        }
    }
}

TEST(StoreFolio, BackupTicksEveryTenMinutesAndPrunes)
{
    StoreFixture f;
    f.prefs.setValue(QStringLiteral("ksv.backupKeep"), 2);
    const QString backups = f.paths.backupsFolder();
    // Older backups, a note and a name that is not ours.
    for (int day = 1; day <= 3; ++day) {
        QFile file(f.makeFile(backups, QStringLiteral("Old %1.qfo").arg(day)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime(QDate(2020, 1, day), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    f.makeFile(backups, QStringLiteral("notes.txt"));
    f.makeFile(backups, QStringLiteral("OLD.QFO"));

    const auto store = f.makeStore();
    fillSession(f, *store);
    store->setCustomerName(QStringLiteral("  Ann/Bo  "));
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 5) << "no backup before the first decision";

    store->setDecision(Decision::yes, store->items()[0].id);
    store->backupTick();
    store->waitForFolioWrites(); // the first one at once
    const QString first = QStringLiteral("Ann Bo 2026-01-02 03-04-05.qfo");
    EXPECT_EQ(entriesIn(backups),
        (QStringList { first, QStringLiteral("OLD.QFO"), QStringLiteral("Old 3.qfo"), QStringLiteral("notes.txt") }));
    EXPECT_FALSE(store->currentFolioURL().isValid());

    f.clock = f.clock.addSecs(599);
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_EQ(entriesIn(backups).size(), 4);
    f.clock = f.clock.addSecs(1);
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_TRUE(entriesIn(backups).contains(QStringLiteral("Ann Bo 2026-01-02 03-14-05.qfo")));

    // Nothing left to back up: nothing written.
    store->removeImages({ store->items()[0].id, store->items()[1].id, store->items()[2].id });
    store->setCart({});
    f.clock = f.clock.addSecs(3600);
    store->backupTick();
    store->waitForFolioWrites();
    EXPECT_FALSE(entriesIn(backups).contains(QStringLiteral("Ann Bo 2026-01-02 04-14-05.qfo")));
}

TEST(StoreFolio, TheTimerRunsBothNets)
{
    StoreFixture f;
    StoreEnvironment environment = f.environment();
    environment.autosaveInterval = std::chrono::milliseconds(1);
    ContentStore store(environment);
    fillSession(f, store);
    EXPECT_FALSE(store.autosaveTimerStarted());
    store.setDecision(Decision::yes, store.items()[0].id);
    EXPECT_TRUE(store.autosaveTimerStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !entriesIn(f.paths.backupsFolder()).isEmpty(); }, 10000));
}

namespace {

// Where a held Folio write waits at the gate: before it begins, or once its
// archive is complete, at the flush of its file to disk.
enum class HeldAt { start, flush };

// A store whose Folio writes (saves and backups) wait at the gate, all of
// them or only the first, then write as usual, watched as usual.
std::unique_ptr<ContentStore> storeWithHeldFolioWrites(StoreFixture &f, const TestGate &gate, bool onlyTheFirst = false,
    std::chrono::milliseconds stallLimit = FolioWriter::defaultStallLimit, HeldAt heldAt = HeldAt::start)
{
    StoreEnvironment environment = f.environment();
    environment.writeFolio
        = [wait = gate.waiter(), first = std::make_shared<std::atomic<bool>>(true), onlyTheFirst, heldAt](const FolioData &data,
              const QString &destination, const QStringList &folders, const WriteWatch &watch, AtomicFile::Links links) {
              const bool held = first->exchange(false) || !onlyTheFirst;
              if (held && heldAt == HeldAt::start)
                  wait();
              if (held && heldAt == HeldAt::flush)
                  AtomicFile::beforeFileFlushesOnThisThreadForTests(wait);
              const bool written = foliofile::writeFolio(data, destination, folders, watch, links);
              AtomicFile::beforeFileFlushesOnThisThreadForTests({});
              return written;
          };
    environment.folioStallLimit = stallLimit;
    return std::make_unique<ContentStore>(environment);
}

// The temporary files of saves in a folder.
QStringList temporaryFilesIn(const QString &folder)
{
    return entriesIn(folder).filter(QRegularExpression(AtomicFile::temporaryNamePattern()));
}

} // namespace

TEST(StoreFolio, RemovingALineAndANewFolioGoOnWhileAFolioWriteIsHeldAndThePicturesGoAfterIt)
{
    StoreFixture f;
    TestGate gate;
    const auto store = storeWithHeldFolioWrites(f, gate);
    ReadsLeftBehind end(gate);
    fillSession(f, *store);
    const QString print = store->cart()[0].thumbnailPath;
    const QUrl url = folioIn(f, QStringLiteral("Ann.qfo"));
    std::optional<bool> saved;
    store->saveFolio(url, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(gate.reached(1));

    store->removeCartLine(store->cart()[0].id);
    EXPECT_EQ(store->cart().size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(print)); // the held save still reads it
    CartItem album;
    album.title = QStringLiteral("Album");
    album.thumbnailPath = f.makeFile(f.paths.cartFolder(), QStringLiteral("album.png"), "rendered");
    store->addCartLine(album);
    store->newFolio(); // its backup waits behind the save, the order's pictures behind both
    EXPECT_TRUE(store->cart().empty());
    EXPECT_TRUE(QFileInfo::exists(album.thumbnailPath));
    EXPECT_FALSE(saved.has_value());

    gate.open();
    QTRY_VERIFY(!QFileInfo::exists(print) && !QFileInfo::exists(album.thumbnailPath));
    ASSERT_TRUE(store->waitForFolioWrites());
    EXPECT_EQ(saved, std::optional<bool>(true));
    EXPECT_TRUE(StoreFixture::picturesInFolio(url.toLocalFile()).contains(QStringLiteral("print.png")));
    const QStringList backups = entriesIn(f.paths.backupsFolder());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(StoreFixture::picturesInFolio(f.paths.backupsFolder() + u'/' + backups[0]).contains(QStringLiteral("album.png")));
    // The photos' own pictures stay: only the order's went.
    for (const ImageItem &image : StoreFixture::savedFolio(url.toLocalFile()).items)
        EXPECT_TRUE(QFileInfo::exists(image.displayPath));
}

namespace {

// A store holding the session of fillSession, whose first backup waits at
// backupGate when `backupHeld`, and whose writes of saveAs ("G.qfo") wait at
// saveAsGate; the writes then go as usual.
struct HeldBackupAndSaveAs
{
    explicit HeldBackupAndSaveAs(bool backupHeld)
    {
        StoreEnvironment environment = f.environment();
        environment.writeFolio
            = [backup = backupGate.waiter(), save = saveAsGate.waiter(), backups = f.paths.backupsFolder(), g = saveAs,
                  first = std::make_shared<std::atomic<bool>>(backupHeld)](const FolioData &data, const QString &destination,
                  const QStringList &folders, const WriteWatch &watch, AtomicFile::Links links) {
                  if (destination.startsWith(backups + u'/') && first->exchange(false))
                      backup();
                  if (destination == g)
                      save();
                  return foliofile::writeFolio(data, destination, folders, watch, links);
              };
        store = std::make_unique<ContentStore>(environment);
        fillSession(f, *store);
    }

    StoreFixture f;
    TestGate backupGate;
    TestGate saveAsGate;
    const QString saveAs = f.tmp.path() + QStringLiteral("/G.qfo");
    std::unique_ptr<ContentStore> store;
    ReadsLeftBehind endSaveAs { saveAsGate };
    ReadsLeftBehind endBackup { backupGate };
};

// Every picture the Folio's manifest names is in the Folio.
void expectEveryPictureNamedIsCarried(const QString &folio)
{
    const FolioData session = StoreFixture::savedFolio(folio);
    QStringList named;
    for (const ImageItem &image : session.items)
        named << image.displayPath << image.thumbnailPath;
    for (const CartItem &line : session.cart)
        named << line.thumbnailPath;
    const QStringList carried = StoreFixture::picturesInFolio(folio);
    for (const QString &path : named)
        EXPECT_TRUE(carried.contains(QFileInfo(path).fileName())) << "not in the Folio: " << path.toStdString();
}

// Photo a removed while a backup is written (held at a gate or not), then
// brought back by opening its Folio again; then Save As G and New Folio. The
// Save As is written only once the backup's outcome has come back.
void saveAsAfterARemovalQueuedBehindABackup(bool backupHeld)
{
    HeldBackupAndSaveAs held(backupHeld);
    StoreFixture &f = held.f;
    ContentStore *store = held.store.get();
    const QString &saveAs = held.saveAs;
    const QUrl ann = folioIn(f, QStringLiteral("Ann.qfo"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, ann));
    const ImageItem a = store->items()[0];
    const QByteArray display = StoreFixture::readBytes(a.displayPath);

    store->writeBackup();
    if (backupHeld) {
        ASSERT_TRUE(held.backupGate.reached(1));
    }
    // Its pictures and its lines' go once the backup has read them.
    store->removeImages({ a.id });
    ASSERT_EQ(store->openFolio(ann), FolioOpening::opened);
    ASSERT_EQ(store->items()[0].id, a.id);
    std::optional<bool> saved;
    store->saveFolio(QUrl::fromLocalFile(saveAs), [&](bool ok) { saved = ok; });
    store->newFolio();
    held.backupGate.open();
    // The backup's outcome, and the removal's turn, come first.
    QTRY_COMPARE(store->lastBackup(), f.clock);
    EXPECT_FALSE(saved.has_value());
    held.saveAsGate.open();
    ASSERT_TRUE(store->waitForFolioWrites());
    EXPECT_EQ(saved, std::optional<bool>(true));

    ASSERT_EQ(StoreFixture::savedFolio(saveAs).items.size(), 3u);
    expectEveryPictureNamedIsCarried(saveAs);
    // Opened elsewhere, photo a is there with its pictures.
    StoreFixture there;
    const auto other = there.makeStore();
    ASSERT_EQ(other->readFolio(QUrl::fromLocalFile(saveAs)), FolioOpening::opened);
    ASSERT_EQ(other->items().size(), 3u);
    EXPECT_EQ(other->items()[0].id, a.id);
    EXPECT_EQ(StoreFixture::readBytes(other->items()[0].displayPath), display);
    EXPECT_EQ(other->cart().size(), 2u);
    // The closed session's pictures stay, as every closed session's do.
    EXPECT_TRUE(QFileInfo::exists(a.displayPath));
    EXPECT_TRUE(QFileInfo::exists(a.thumbnailPath));
}

} // namespace

TEST(StoreFolio, APhotoBroughtBackByOpeningItsFolioKeepsItsPicturesThroughARemovalQueuedBefore)
{
    for (const bool backupHeld : { true, false }) {
        SCOPED_TRACE(backupHeld ? "the backup held" : "the backup not held");
        saveAsAfterARemovalQueuedBehindABackup(backupHeld);
    }
}

TEST(StoreFolio, AQueuedRemovalWaitsForTheSaveQueuedAfterItThatReadsTheFile)
{
    HeldBackupAndSaveAs held(true);
    ContentStore &store = *held.store;
    const CartItem digital = store.cart()[1];
    store.writeBackup();
    ASSERT_TRUE(held.backupGate.reached(1));

    // The cache goes behind the backup; the digital-file line keeps its
    // picture, photo a's thumbnail, for as long as the line is there.
    store.clearLibrary();
    std::optional<bool> saved;
    store.saveFolio(QUrl::fromLocalFile(held.saveAs), [&](bool ok) { saved = ok; });
    store.removeCartLine(digital.id);
    held.backupGate.open();
    QTRY_COMPARE(store.lastBackup(), held.f.clock);
    EXPECT_TRUE(QFileInfo::exists(digital.thumbnailPath)); // the Save As reads it still
    held.saveAsGate.open();
    ASSERT_TRUE(store.waitForFolioWrites());
    EXPECT_EQ(saved, std::optional<bool>(true));
    ASSERT_EQ(StoreFixture::savedFolio(held.saveAs).cart.size(), 2u);
    expectEveryPictureNamedIsCarried(held.saveAs);
    // Then it goes, and the cache folder with it.
    EXPECT_FALSE(QFileInfo::exists(held.f.paths.cacheFolder()));
}

TEST(StoreFolio, ABackupWhosePicturesCannotBeReadIsGivenUpAndTheNextOneIsWritten)
{
    StoreFixture f;
    TestGate gate;
    const auto store = storeWithHeldFolioWrites(f, gate, true, std::chrono::milliseconds(500));
    ReadsLeftBehind end(gate);
    LogCapture log;
    fillSession(f, *store);
    const QDateTime never = store->lastBackup();
    store->setDecision(Decision::no, store->items()[0].id); // the safety nets start
    store->backupTick();
    ASSERT_TRUE(gate.reached(1));
    QTRY_VERIFY(log.lines().join(u'\n').contains(QStringLiteral("writeFolio failed: nothing could be read")));
    EXPECT_EQ(store->lastBackup(), never);

    f.clock = f.clock.addSecs(600);
    store->backupTick(); // not held back by the one left behind
    QTRY_COMPARE(store->lastBackup(), f.clock);
    // Released at last, the one given up writes nothing.
    ASSERT_TRUE(end.end());
    EXPECT_EQ(entriesIn(f.paths.backupsFolder()), QStringList { QStringLiteral("Ann 2026-01-02 03-14-05.qfo") });
}

TEST(StoreFolio, TheWaitAtTheEndIsBoundedWhileABackupIsHeldAndTheSavesLandFirst)
{
    StoreFixture f;
    TestGate gate;
    auto store = storeWithHeldFolioWrites(f, gate);
    ReadsLeftBehind end(gate);
    LogCapture log;
    fillSession(f, *store);
    store->writeBackup();
    ASSERT_TRUE(gate.reached(1));
    store->setCustomerName(QStringLiteral("Changed at quit")); // not handed yet

    EXPECT_FALSE(store->waitForWritesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(2)));
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Changed at quit"));
    EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("not written when the program ended: a Folio or backup")));
    EXPECT_FALSE(store->writesLanded());

    // Once the program's end is due, the store goes without waiting for it.
    quitdeadline::set(quitdeadline::Clock::now());
    store.reset();
    quitdeadline::clearForTests();
    EXPECT_FALSE(gate.watchdogOpened());
}

TEST(StoreFolio, ASaveFlushedPastTheStallLimitLandsAsSavedAndANewerSaveOfTheFileLandsOverIt)
{
    StoreFixture f;
    TestGate gate;
    constexpr auto stallLimit = std::chrono::milliseconds(500);
    const auto store = storeWithHeldFolioWrites(f, gate, true, stallLimit, HeldAt::flush);
    ReadsLeftBehind end(gate);
    LogCapture log;
    fillSession(f, *store);
    const QUrl url = folioIn(f, QStringLiteral("Ann.qfo"));
    std::optional<bool> older;
    std::optional<bool> newer;
    store->saveFolio(url, [&](bool ok) { older = ok; });
    ASSERT_TRUE(gate.reached(1)); // its archive is complete; the disk is slow to take it
    store->setCustomerName(QStringLiteral("Ann Newer"));
    store->saveFolio(url, [&](bool ok) { newer = ok; });

    // Waited for well past the limit, the flushing save is not given up.
    EXPECT_FALSE(store->waitForFolioWrites(2 * stallLimit));
    EXPECT_FALSE(older.has_value());

    ASSERT_TRUE(end.end());
    ASSERT_TRUE(store->waitForFolioWrites());
    QTRY_VERIFY(older.has_value() && newer.has_value());
    // Each save is told what happened to it, and the newer one is the file.
    EXPECT_EQ(older, std::optional<bool>(true));
    EXPECT_EQ(newer, std::optional<bool>(true));
    EXPECT_EQ(StoreFixture::savedFolio(url.toLocalFile()).customerName, QStringLiteral("Ann Newer"));
    EXPECT_EQ(temporaryFilesIn(f.tmp.path()), QStringList {});
    EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("writeFolio failed")));
}

// The Folio saved with customer "old"; customer "new" and a line whose
// picture is still being drawn, Save to the same file, which waits for the
// picture, then Open of that file: refused, and nothing changes, so that once
// the picture is in and the save has landed, the session and the file both
// hold "new", and opening the file shows it.
TEST(StoreFolio, OpeningAFolioWhoseSaveWaitsForACartPictureIsRefusedUntilItLands)
{
    StoreFixture f;
    TestGate gate;
    const auto store = f.makeStore();
    ReadsLeftBehind end(gate);
    const QUrl url = folioIn(f, QStringLiteral("Ann.qfo"));
    store->setCustomerName(QStringLiteral("old"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, url));

    store->setCustomerName(QStringLiteral("new"));
    CartItem line;
    line.title = QStringLiteral("Canvas");
    line.price = 12;
    store->addCartLine(line, [wait = gate.waiter()] {
        wait();
        QImage picture(QSize(40, 30), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        return Result<QImage>(picture);
    });
    ASSERT_TRUE(gate.reached(1));
    std::optional<bool> saved;
    store->saveFolio(url, [&saved](bool ok) { saved = ok; });

    EXPECT_EQ(store->openFolio(url), FolioOpening::stillBeingSaved);
    EXPECT_EQ(store->readFolio(url), FolioOpening::stillBeingSaved);
    EXPECT_EQ(store->customerName(), QStringLiteral("new"));
    EXPECT_EQ(store->cart().size(), 1u);
    EXPECT_TRUE(store->folioDirty());

    gate.open();
    QTRY_VERIFY(saved.has_value());
    EXPECT_TRUE(*saved);
    ASSERT_TRUE(store->waitForFolioWrites());
    const FolioData file = StoreFixture::savedFolio(url.toLocalFile());
    EXPECT_EQ(file.customerName, QStringLiteral("new"));
    ASSERT_EQ(file.cart.size(), 1u);
    EXPECT_FALSE(file.cart[0].thumbnailPath.isEmpty());
    EXPECT_EQ(store->customerName(), QStringLiteral("new"));
    EXPECT_EQ(store->currentFolioURL(), url);
    // A refused Open wrote no backup either.
    EXPECT_EQ(entriesIn(f.paths.backupsFolder()), QStringList {});

    // Landed, it opens as saved.
    ASSERT_EQ(store->openFolio(url), FolioOpening::opened);
    EXPECT_EQ(store->customerName(), QStringLiteral("new"));
    ASSERT_EQ(store->cart().size(), 1u);
    EXPECT_EQ(store->cart()[0].id, line.id);
}

// A Save under way on the Folio writer, or queued there behind a backup,
// refuses an Open of its file by whatever path leads to it, and nothing
// changes; an Open of another file goes on as ever. Once the writes have
// landed, the session and the saved file agree.
TEST(StoreFolio, OpeningAFolioWhileItsSaveIsOnTheWriterIsRefusedByEveryPathToIt)
{
    enum class Held { underWay, queuedBehindABackup };
    const struct
    {
        const char *name;
        const char *saveTo; // within the temporary folder
        const char *openAt;
        Held held;
        FolioOpening expected;
    } cases[] {
        { "the same path", "folios/Ann.qfo", "folios/Ann.qfo", Held::underWay, FolioOpening::stillBeingSaved },
        { "with ./ and ..", "folios/Ann.qfo", "folios/./../folios/Ann.qfo", Held::underWay, FolioOpening::stillBeingSaved },
        { "through a linked folder", "folios/Ann.qfo", "linked/Ann.qfo", Held::underWay, FolioOpening::stillBeingSaved },
        { "through a link to the file", "folios/Ann.qfo", "Ann link.qfo", Held::underWay, FolioOpening::stillBeingSaved },
        { "saved through a link", "Ann link.qfo", "folios/Ann.qfo", Held::underWay, FolioOpening::stillBeingSaved },
        { "queued behind a backup", "folios/Ann.qfo", "folios/Ann.qfo", Held::queuedBehindABackup,
            FolioOpening::stillBeingSaved },
        { "another file", "folios/Ann.qfo", "folios/Bob.qfo", Held::underWay, FolioOpening::opened },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        TestGate gate;
        // The next Folio write after the flag is set waits at the gate.
        const auto holdNext = std::make_shared<std::atomic<bool>>(false);
        StoreEnvironment environment = f.environment();
        environment.writeFolio = [wait = gate.waiter(), holdNext](const FolioData &data, const QString &destination,
                                     const QStringList &folders, const WriteWatch &watch, AtomicFile::Links links) {
            if (holdNext->exchange(false))
                wait();
            return foliofile::writeFolio(data, destination, folders, watch, links);
        };
        const auto store = std::make_unique<ContentStore>(environment);
        ReadsLeftBehind end(gate);

        const QString folios = f.tmp.filePath(QStringLiteral("folios"));
        ASSERT_TRUE(QDir().mkpath(folios));
        ASSERT_TRUE(QFile::link(folios, f.tmp.filePath(QStringLiteral("linked"))));
        ASSERT_TRUE(QFile::link(folios + QStringLiteral("/Ann.qfo"), f.tmp.filePath(QStringLiteral("Ann link.qfo"))));
        const QUrl bob = QUrl::fromLocalFile(folios + QStringLiteral("/Bob.qfo"));
        store->setCustomerName(QStringLiteral("Bob"));
        ASSERT_TRUE(StoreFixture::saveFolio(*store, bob));
        const QUrl ann = QUrl::fromLocalFile(folios + QStringLiteral("/Ann.qfo"));
        store->setCustomerName(QStringLiteral("old"));
        ASSERT_TRUE(StoreFixture::saveFolio(*store, ann));

        store->setCustomerName(QStringLiteral("new"));
        store->addCustomItem(); // a session with work, which a backup writes
        holdNext->store(true);
        if (c.held == Held::queuedBehindABackup)
            store->writeBackup();
        const QUrl saveTo = QUrl::fromLocalFile(f.tmp.filePath(QString::fromUtf8(c.saveTo)));
        std::optional<bool> saved;
        store->saveFolio(saveTo, [&saved](bool ok) { saved = ok; });
        ASSERT_TRUE(gate.reached(1));

        const QUrl openAt = QUrl::fromLocalFile(f.tmp.path() + u'/' + QString::fromUtf8(c.openAt));
        EXPECT_EQ(store->openFolio(openAt), c.expected);
        const bool opened = c.expected == FolioOpening::opened;
        EXPECT_EQ(store->customerName(), opened ? QStringLiteral("Bob") : QStringLiteral("new"));

        gate.open();
        QTRY_VERIFY(saved.has_value());
        EXPECT_TRUE(*saved);
        ASSERT_TRUE(store->waitForFolioWrites());
        EXPECT_EQ(StoreFixture::savedFolio(ann.toLocalFile()).customerName, QStringLiteral("new"));
        EXPECT_EQ(store->customerName(), opened ? QStringLiteral("Bob") : QStringLiteral("new"));
        EXPECT_EQ(store->currentFolioURL(), opened ? bob : saveTo);
        EXPECT_FALSE(store->folioDirty());
        if (opened)
            continue;
        ASSERT_EQ(store->openFolio(openAt), FolioOpening::opened);
        EXPECT_EQ(store->customerName(), QStringLiteral("new"));
    }
}
