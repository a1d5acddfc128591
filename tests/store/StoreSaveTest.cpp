// The store saves what its setters and operations change: once per pass of
// the event loop, only the files that changed, on the save writer's thread,
// and before a session is replaced.
#include "StoreFixture.h"

#include "store/LibraryEncoder.h"
#include "support/FileTimes.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The file as the file system knows it: an atomic replace gives a new inode.
struct FileStamp
{
    // Equal only when the inode and the modification time both match, down to nanoseconds. An
    // inode of 0 means stat failed, so the file is missing.
    ino_t inode = 0;
    timespec modified {};

    bool operator==(const FileStamp &other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Returns a zeroed stamp when stat fails, so callers can check for inode 0 to tell that the file
// was absent.
FileStamp stampOf(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { info.st_ino, info.st_mtim };
}

// Copies the current settings and changes only the company name, so setSettings sees a real
// change.
AppSettings withCompany(const ContentStore &store, const QString &name)
{
    AppSettings settings = store.settings();
    settings.companyName = name;
    return settings;
}

CartItem cartLine(const QString &title)
{
    CartItem line;
    line.title = title;
    return line;
}

// Counts events by prefix, for example the "report:" entries that carry different descriptions.
qsizetype count(const QStringList &events, const QString &prefix)
{
    return std::count_if(events.begin(), events.end(), [&](const QString &e) { return e.startsWith(prefix); });
}

} // namespace

TEST(StoreSave, ASetterChangeIsSavedAtTheNextPassWithoutAnyListener)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        bool inGlobals; // "globals.json", else "library.json"
        // Bytes that must be absent right after the setter and present once the writer has
        // finished.
        QByteArray written;
    };
    // A fixed id lets the case state the exact bytes it expects on disk: upper case, without
    // braces.
    const QUuid shown = QUuid::fromString(QStringLiteral("{6f1c2a4e-8d3b-4c7a-9e21-5b0d7c3f9a18}"));
    const std::vector<Case> cases {
        { "settings", [](ContentStore &s) { s.setSettings(withCompany(s, QStringLiteral("Lumen Studio"))); }, true,
            "Lumen Studio" },
        { "frames",
            [](ContentStore &s) {
                FrameStyle oak;
                oak.name = QStringLiteral("Oak");
                s.setFrames({ oak });
            },
            true, "\"Oak\"" },
        { "custom layouts",
            [](ContentStore &s) {
                CustomLayout trio;
                trio.name = QStringLiteral("Trio wall");
                s.setCustomLayouts({ trio });
            },
            true, "Trio wall" },
        { "images",
            [](ContentStore &s) {
                ImageItem image;
                image.filename = QStringLiteral("ann-lee-01.jpg");
                s.setItems({ image });
            },
            false, "ann-lee-01.jpg" },
        { "folio tags",
            [](ContentStore &s) {
                TagDef tag;
                tag.name = QStringLiteral("Favourites");
                s.setFolioTags({ tag });
            },
            false, "Favourites" },
        { "show order", [shown](ContentStore &s) { s.setShuffledOrder({ shown }); }, false,
            shown.toString(QUuid::WithoutBraces).toUpper().toLatin1() },
        { "cart", [](ContentStore &s) { s.setCart({ cartLine(QStringLiteral("Canvas")) }); }, false, "Canvas" },
        { "customer name", [](ContentStore &s) { s.setCustomerName(QStringLiteral("Ann Lee")); }, false, "Ann Lee" },
        { "customer e-mail", [](ContentStore &s) { s.setCustomerEmail(QStringLiteral("ann@example.com")); }, false,
            "ann@example.com" },
        { "nickname", [](ContentStore &s) { s.setCustomerNickname(QStringLiteral("Annie")); }, false, "Annie" },
        { "order notes", [](ContentStore &s) { s.setOrderNotes(QStringLiteral("Matt finish")); }, false, "Matt finish" },
        { "price adjustment", [](ContentStore &s) { s.setPriceAdjustment(-12.5); }, false, "-12.5" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        // Picks the one file this change belongs to.
        const QString file = c.inGlobals ? f.paths.globalsFile() : f.paths.libraryFile();
        // Settling first leaves no save from construction pending and the event list empty.
        f.settle(*store);
        c.change(*store);
        // Not written inside the setter: the next pass of the event loop hands
        // it to the writer.
        EXPECT_FALSE(StoreFixture::readBytes(file).contains(c.written));
        EXPECT_TRUE(f.events.isEmpty());
        // One pass hands the change over. The callback fires then, before the disk write is known
        // to have finished.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
        // Nothing is left unsaved once the snapshot has gone to the writer, and the Folio is
        // marked dirty.
        EXPECT_EQ(store->unsavedFiles(), SavedFiles());
        EXPECT_TRUE(store->folioDirty());
        // On disk once the writer has finished, written on its own thread.
        bool written = false;
        // whenSaved runs its callback once the writer is done; QTRY_VERIFY spins the event loop
        // until then or a timeout.
        store->whenSaved([&written] { written = true; });
        QTRY_VERIFY(written);
        EXPECT_TRUE(StoreFixture::readBytes(file).contains(c.written));
        // Exactly one write is recorded, and it came from a thread other than the main one.
        const std::vector<RecordingDisk::Write> writes = f.disk.writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_FALSE(writes.front().onMainThread);
    }

    // The save comes round again for every later change, not only the first.
    StoreFixture f;
    const auto store = f.makeObservedStore();
    // Each pass between the two setters hands over its own snapshot, so two callbacks are expected
    // and the file ends with the later name.
    store->setCustomerName(QStringLiteral("Ann"));
    QCoreApplication::processEvents();
    store->setCustomerName(QStringLiteral("Beth"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Beth"));
    EXPECT_EQ(f.events, (QStringList { QStringLiteral("saved"), QStringLiteral("saved") }));
}

TEST(StoreSave, ChangesWithinOnePassAreOneWriteOfTheChangedFilesOnly)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        // Expected write counts per file name, taken from the recording disk after everything is
        // drained.
        int globalsWrites;
        int libraryWrites;
    };
    const std::vector<Case> cases {
        { "three settings changes",
            [](ContentStore &s) {
                // Three settings changes in one pass collapse into one globals write.
                for (const char *name : { "A", "B", "C" })
                    s.setSettings(withCompany(s, QString::fromLatin1(name)));
            },
            1, 0 },
        { "the cart, twice",
            [](ContentStore &s) {
                s.setCart({ cartLine(QStringLiteral("Print")) });
                s.setCart({ cartLine(QStringLiteral("Print")), cartLine(QStringLiteral("Album")) });
            },
            0, 1 },
        { "every customer and order field",
            [](ContentStore &s) {
                s.setCustomerName(QStringLiteral("Ann"));
                s.setCustomerEmail(QStringLiteral("ann@example.com"));
                s.setCustomerNickname(QStringLiteral("Annie"));
                s.setOrderNotes(QStringLiteral("Matt"));
                s.setPriceAdjustment(-5);
            },
            0, 1 },
        { "studio and session",
            [](ContentStore &s) {
                s.setCustomLayouts({ CustomLayout {} });
                s.setFolioTags({ TagDef {} });
                s.setSettings(withCompany(s, QStringLiteral("Both")));
            },
            1, 1 },
        { "values as they were",
            [](ContentStore &s) {
                // Setting values equal to the current ones produces no write, no callback and no
                // dirty flag.
                s.setSettings(s.settings());
                s.setCart(s.cart());
                s.setCustomerName(s.customerName());
            },
            0, 0 },
        { "what is never saved",
            [](ContentStore &s) {
                // Display selection, import state and the current Folio URL belong to neither
                // saved file.
                s.setSelectedDisplayID(2);
                s.setIsImporting(true);
                s.setImportTotal(3);
                s.setImportProgress(0.5);
                s.setCurrentFolioURL(QUrl::fromLocalFile(QStringLiteral("/tmp/x.qfo")));
            },
            0, 0 },
        // The operation's save and the setter's are one: nothing is written twice.
        { "a setter, then an operation",
            [](ContentStore &s) {
                // The setter's globals change and the operation's library change are still one
                // write per file.
                s.setSettings(withCompany(s, QStringLiteral("Before")));
                s.addCustomItem();
            },
            1, 1 },
        { "decisions, tags, favourites and every cart operation",
            [](ContentStore &s) {
                const QUuid tag = QUuid::createUuid();
                // Iterates over a copy, because the setters inside the loop change the store's own
                // items vector.
                for (const ImageItem &image : std::vector<ImageItem>(s.items())) {
                    s.setDecision(Decision::no, image.id);
                    s.toggleTag(tag, image.id);
                    s.toggleFavorite(image.id);
                }
                s.addCartLine(cartLine(QStringLiteral("Print")));
                // back() is the line addCartLine just appended, and its id drives the edits below.
                const QUuid line = s.cart().back().id;
                s.setCartQuantity(line, 3);
                s.setCartPrice(line, 20);
                s.setCartTitle(line, QStringLiteral("Large print"));
                s.addCustomItem();
                s.addDigitalOption(QStringLiteral("All files"), 90);
                // Removing the edited line still leaves exactly one library write for the whole
                // pass.
                s.removeCartLine(line);
                s.addFolioTag(QStringLiteral("Album"));
                s.reshuffle();
            },
            0, 1 },
        { "layouts, frames and studio files",
            [](ContentStore &s) {
                CustomLayout trio;
                // Saving the same layout twice and then deleting it, plus a welcome slide, only
                // touches the globals file.
                s.saveCustomLayout(trio);
                trio.name = QStringLiteral("Trio");
                s.saveCustomLayout(trio);
                s.addWelcomeSlide(WelcomeSlide::Kind::notice);
                s.deleteCustomLayout(trio.id);
            },
            1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        // Two images give the decision and tag operations something to act on. Marking the Folio
        // clean afterwards makes folioDirty reflect only the case's change.
        store->setItems({ f.makeImage(QStringLiteral("a.jpg")), f.makeImage(QStringLiteral("b.jpg")) });
        f.settle(*store);
        store->markFolioClean();
        c.change(*store);
        const bool writes = c.globalsWrites + c.libraryWrites > 0;
        QCoreApplication::processEvents();
        // Waiting also counts writes still queued after the single pass.
        ASSERT_TRUE(store->waitForSaves()); // whatever is still pending counts too
        EXPECT_EQ(f.disk.count(QStringLiteral("globals.json")), c.globalsWrites);
        EXPECT_EQ(f.disk.count(QStringLiteral("library.json")), c.libraryWrites);
        // One callback when anything is written, none when nothing is.
        EXPECT_EQ(f.events.count(QStringLiteral("saved")), writes ? 1 : 0);
        EXPECT_EQ(store->folioDirty(), writes);
    }
}

TEST(StoreSave, AChangeReplacesItsOwnFileAndLeavesTheOtherUntouched)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &)> change;
        bool globalsChanges;
    };
    // Read the ids at the moment the change runs, after setup has filled items and the cart.
    const auto firstImage = [](const ContentStore &s) { return s.items().front().id; };
    const auto firstLine = [](const ContentStore &s) { return s.cart().front().id; };
    const std::vector<Case> cases {
        { "cart", [](ContentStore &s) { s.setCart({ cartLine(QStringLiteral("Canvas")) }); }, false },
        { "a decision", [=](ContentStore &s) { s.setDecision(Decision::no, firstImage(s)); }, false },
        { "a tag", [=](ContentStore &s) { s.toggleTag(QUuid::createUuid(), firstImage(s)); }, false },
        { "a favourite", [=](ContentStore &s) { s.toggleFavorite(firstImage(s)); }, false },
        { "a cart quantity", [=](ContentStore &s) { s.setCartQuantity(firstLine(s), 4); }, false },
        { "a cart line added", [](ContentStore &s) { s.addCartLine(cartLine(QStringLiteral("Album"))); }, false },
        { "a typed character", [](ContentStore &s) { s.setCustomerName(s.customerName() + u'e'); }, false },
        { "settings", [](ContentStore &s) { s.setSettings(withCompany(s, QStringLiteral("Lumen"))); }, true },
        { "a custom layout", [](ContentStore &s) { s.saveCustomLayout(CustomLayout {}); }, true },
        { "a welcome slide", [](ContentStore &s) { s.addWelcomeSlide(WelcomeSlide::Kind::notice); }, true },
    };
    // The fixed timestamp lies far in the past.
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        store->setItems({ f.makeImage(QStringLiteral("a.jpg")) });
        store->setCart({ cartLine(QStringLiteral("Print")) });
        store->setCustomerName(QStringLiteral("Ann Le"));
        // persist() puts both files on disk so each has a stamp and bytes to compare.
        store->persist(); // both files on disk
        f.settle(*store);
        // An old time: a rewrite within the same clock tick cannot hide.
        ASSERT_TRUE(setLastModified(f.paths.globalsFile(), longAgo));
        ASSERT_TRUE(setLastModified(f.paths.libraryFile(), longAgo));
        const FileStamp globals = stampOf(f.paths.globalsFile());
        const FileStamp library = stampOf(f.paths.libraryFile());
        const QByteArray globalsBytes = StoreFixture::readBytes(f.paths.globalsFile());
        const QByteArray libraryBytes = StoreFixture::readBytes(f.paths.libraryFile());
        // A non-zero inode proves both files exist before the change.
        ASSERT_NE(globals.inode, ino_t(0));
        ASSERT_NE(library.inode, ino_t(0));

        c.change(*store);
        // Waits, with a timeout, until the single save has been handed to the writer.
        QTRY_COMPARE(f.events, QStringList { QStringLiteral("saved") });
        ASSERT_TRUE(store->waitForSaves());

        const QString changed = c.globalsChanges ? f.paths.globalsFile() : f.paths.libraryFile();
        const QString untouched = c.globalsChanges ? f.paths.libraryFile() : f.paths.globalsFile();
        // The changed file must differ in stamp, through a new inode or a new time, and in its
        // bytes.
        EXPECT_FALSE(stampOf(changed) == (c.globalsChanges ? globals : library));
        EXPECT_NE(StoreFixture::readBytes(changed), c.globalsChanges ? globalsBytes : libraryBytes);
        // The other file keeps its inode, its old time and its bytes, so it was not rewritten.
        EXPECT_TRUE(stampOf(untouched) == (c.globalsChanges ? library : globals));
        EXPECT_EQ(StoreFixture::readBytes(untouched), c.globalsChanges ? libraryBytes : globalsBytes);
        // The recording disk is expected to list only the changed file's name.
        EXPECT_EQ(f.disk.files(), QStringList { QFileInfo(changed).fileName() });
    }
}

TEST(StoreSave, APendingSaveIsWrittenBeforeTheSessionIsReplaced)
{
    struct Case
    {
        const char *name;
        std::function<void(ContentStore &, const QUrl &)> replace;
        QStringList events; // the pending save's callback comes before the replacement
        QStringList eventsAfter;
        bool dirtyAfter;
    };
    const QString saved = QStringLiteral("saved");
    const QString replaced = QStringLiteral("replaced");
    const std::vector<Case> cases {
        { "open a Folio", [](ContentStore &s, const QUrl &url) { ASSERT_EQ(s.openFolio(url), FolioOpening::opened); },
            { saved, replaced }, { saved, replaced }, false },
        { "read a Folio", [](ContentStore &s, const QUrl &url) { ASSERT_EQ(s.readFolio(url), FolioOpening::opened); },
            { saved, replaced }, { saved, replaced }, false },
        // Emptying the order saves the new session at the next pass, and marks it.
        { "new Folio", [](ContentStore &s, const QUrl &) { s.newFolio(); }, { saved, replaced }, { saved, replaced, saved },
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto store = f.makeObservedStore();
        store->setCustomerName(QStringLiteral("In the Folio"));
        const QUrl url = QUrl::fromLocalFile(f.tmp.filePath(QStringLiteral("Saved.qfo")));
        // Saves the current session into Saved.qfo, which the open and read cases load back.
        ASSERT_TRUE(StoreFixture::saveFolio(*store, url));
        f.settle(*store);
        // Records "replaced" in the same list as "saved", so their relative order can be checked.
        QObject::connect(store.get(), &ContentStore::sessionReplaced, store.get(), [&f, replaced] { f.events.append(replaced); });

        // One pending change per file, neither handed over yet because no pass has run.
        store->setSettings(withCompany(*store, QStringLiteral("Pending studio")));
        store->setCustomerName(QStringLiteral("Pending customer"));
        c.replace(*store, url);
        // Handed to the writer before the session was replaced (its callback
        // came first), without waiting for the disk.
        EXPECT_EQ(f.events, c.events);

        // Nothing of the closing session lands on the new one later.
        store->waitForFolioWrites();
        QCoreApplication::processEvents();
        ASSERT_TRUE(store->waitForSaves());
        EXPECT_EQ(f.events, c.eventsAfter);
        EXPECT_EQ(store->folioDirty(), c.dirtyAfter);
        // The closing session's customer must not survive in the final library file, which matches
        // memory.
        EXPECT_FALSE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Pending customer"));
        EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile()))), store->folioData());
        // The studio change is written; the closing session's file, when it
        // was written at all, never after the new one's.
        const std::vector<RecordingDisk::Write> writes = f.disk.writes();
        // The pending studio change must reach the globals file in at least one write.
        EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const RecordingDisk::Write &w) {
            return w.file == QStringLiteral("globals.json") && w.bytes.contains("Pending studio");
        }));
        bool newSessionWritten = false;
        // Walks the library writes in order. After a write without the closing customer, a later
        // one with it fails; for example [closing, new] passes, while [new, closing] fails at the
        // second write.
        for (const RecordingDisk::Write &w : writes) {
            if (w.file != QStringLiteral("library.json"))
                continue;
            const bool closing = w.bytes.contains("Pending customer");
            EXPECT_FALSE(closing && newSessionWritten);
            newSessionWritten = newSessionWritten || !closing;
        }
        EXPECT_TRUE(newSessionWritten);
    }
}

TEST(StoreSave, SnapshotsHandedWhileTheWriterIsBusyAreWrittenInOrderOnceItIsFree)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    f.settle(*store);
    // The recording disk blocks its next write until released.
    f.disk.hold();
    store->setCustomerName(QStringLiteral("A"));
    QCoreApplication::processEvents();
    // "A" has reached the writer, which now stays blocked on it.
    ASSERT_TRUE(f.disk.waitUntilHeld());
    // A burst over many passes of the event loop: each pass hands a snapshot
    // that takes the place of the one waiting.
    for (const char *name : { "Ab", "Abi", "Abig", "Abiga", "Abigai", "Abigail" }) {
        store->setCustomerName(QString::fromLatin1(name));
        QCoreApplication::processEvents();
    }
    // Seven callbacks, one per pass: "A" and the six burst names, even though far fewer writes
    // follow.
    EXPECT_EQ(f.events.count(QStringLiteral("saved")), 7);
    f.disk.release();
    ASSERT_TRUE(store->waitForSaves());

    const std::vector<RecordingDisk::Write> writes = f.disk.writes();
    // Only two writes happen: "A", then the latest snapshot. The waiting snapshots were replaced,
    // not queued.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(writes[0].bytes)).customerName, QStringLiteral("A"));
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(writes[1].bytes)).customerName, QStringLiteral("Abigail"));
    EXPECT_EQ(FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile()))).customerName,
        QStringLiteral("Abigail"));
}

TEST(StoreSave, AFailedWriteIsReportedAndTheNextChangeWritesAgain)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    store->setItems({ f.makeImage(QStringLiteral("a.jpg")) });
    f.settle(*store);
    const QByteArray before = StoreFixture::readBytes(f.paths.libraryFile());
    const QUuid image = store->items().front().id;

    LogCapture log;
    // The next library write fails with this message, leaving the file as it was.
    f.disk.failNext(QStringLiteral("library.json"), QStringLiteral("No space left on device"));
    store->setDecision(Decision::no, image);
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(
        f.events, (QStringList { QStringLiteral("saved"), QStringLiteral("report:saveLibrary failed|No space left on device") }));
    // The log line uses the same step name and message after a fixed prefix.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Kestova: saveLibrary failed: No space left on device")));
    EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), before); // the file keeps its bytes
    EXPECT_EQ(store->items().front().decision, Decision::no); // memory keeps the change

    // The next change writes the whole session, including the decision whose save had failed.
    store->toggleFavorite(image);
    ASSERT_TRUE(store->waitForSaves());
    const FolioData saved = FolioData::fromJson(jsonkit::parseJson(StoreFixture::readBytes(f.paths.libraryFile())));
    ASSERT_EQ(saved.items.size(), 1u);
    EXPECT_EQ(saved.items.front().decision, Decision::no);
    EXPECT_TRUE(saved.items.front().isFavorite);
    // Only the one report, so the second write succeeded.
    EXPECT_EQ(count(f.events, QStringLiteral("report:")), 1);
}

TEST(StoreSave, LoadingLeavesTheSessionFileAsItWas)
{
    StoreFixture f;
    {
        const auto first = f.makeStore();
        first->setCustomerName(QStringLiteral("Ann"));
        first->setCart({ cartLine(QStringLiteral("Print")) });
        // Writes the pending session before the first store goes away, giving the next store a
        // file to load.
        first->flushPendingSave();
    }
    const FileStamp library = stampOf(f.paths.libraryFile());
    ASSERT_NE(library.inode, ino_t(0));

    const auto store = f.makeObservedStore();
    // Loading the file and passing the event loop must not rewrite it: same stamp, no callback,
    // Folio still clean.
    QCoreApplication::processEvents();
    ASSERT_TRUE(store->waitForSaves());
    EXPECT_EQ(store->customerName(), QStringLiteral("Ann"));
    EXPECT_TRUE(stampOf(f.paths.libraryFile()) == library);
    EXPECT_TRUE(f.events.isEmpty());
    EXPECT_FALSE(store->folioDirty());
}

// The first save of a session just loaded or opened leaves the encoding of its
// photos to the save writer: at thousands of photos it would hold up the main
// thread.
TEST(StoreSave, TheFirstSaveOfALoadedOrOpenedSessionEncodesNoPhotoOnTheMainThread)
{
    struct Case
    {
        const char *name;
        bool fromFolio;
    };
    for (const Case &c : std::vector<Case> { { "loaded at start-up", false }, { "opened from a Folio", true } }) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const QUrl folio = QUrl::fromLocalFile(f.tmp.filePath(QStringLiteral("Client.qfo")));
        {
            const auto earlier = f.makeStore();
            std::vector<ImageItem> photos;
            // Forty photos give the session enough records to encode.
            for (int i = 0; i < 40; ++i)
                photos.push_back(f.makeImage(QStringLiteral("IMG_%1.jpg").arg(i)));
            earlier->setItems(photos);
            earlier->setCustomerName(QStringLiteral("Ann"));
            if (c.fromFolio) {
                ASSERT_TRUE(StoreFixture::saveFolio(*earlier, folio));
            }
        }
        if (c.fromFolio) {
            // Removing the library file makes the new store start empty, so its items come only
            // from the Folio.
            ASSERT_TRUE(QFile::remove(f.paths.libraryFile())); // the Folio is opened into an empty session
        }

        // The per-thread counter is read before the store is created, so the difference covers
        // loading, opening and the first save.
        const quint64 before = LibraryEncoder::recordsEncodedOnThisThread();
        const auto store = f.makeStore();
        if (c.fromFolio) {
            ASSERT_EQ(store->openFolio(folio), FolioOpening::opened);
        } else {
            // A decision change triggers the first save of the loaded session.
            store->setDecision(Decision::no, store->items().front().id);
        }
        ASSERT_TRUE(store->waitForSaves());
        EXPECT_EQ(LibraryEncoder::recordsEncodedOnThisThread() - before, 0u);
        ASSERT_EQ(store->items().size(), 40u);
        // The file must equal the main thread's own dump of the same data, so the writer-side
        // encoding produced identical text.
        EXPECT_EQ(StoreFixture::readBytes(f.paths.libraryFile()), jsonkit::dumpJson(store->folioData().toJson()));
    }
}

TEST(StoreSave, AFolioSaveCountsTheChangesBeforeItAsSaved)
{
    StoreFixture f;
    const auto store = f.makeObservedStore();
    store->setCustomerName(QStringLiteral("Ann"));
    ASSERT_TRUE(StoreFixture::saveFolio(*store, QUrl::fromLocalFile(f.tmp.filePath(QStringLiteral("Ann.qfo")))));
    // The Folio save itself produces the one "saved" callback, counting the earlier name change as
    // saved.
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
    QCoreApplication::processEvents();
    // Flushing after a pass adds no callback and leaves the Folio clean, so nothing was left
    // pending.
    store->flushPendingSave();
    EXPECT_FALSE(store->folioDirty());
    EXPECT_EQ(f.events, QStringList { QStringLiteral("saved") });
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Ann"));
}

TEST(StoreSave, AStoreGoingAwayWritesWhatWasStillPending)
{
    StoreFixture f;
    {
        const auto store = f.makeObservedStore();
        f.settle(*store);
        store->setSettings(withCompany(*store, QStringLiteral("Last studio change")));
        store->setCustomerName(QStringLiteral("Last customer"));
        // Gone before the event loop comes round to hand the changes over.
    }
    // The files are read straight after the scope without waiting, so both pending writes are
    // finished by the time the store is gone.
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.globalsFile()).contains("Last studio change"));
    EXPECT_TRUE(StoreFixture::readBytes(f.paths.libraryFile()).contains("Last customer"));
    EXPECT_TRUE(f.events.isEmpty()); // nobody is left to hear of it
}
